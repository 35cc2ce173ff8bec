/*
 * Brings up a headless sway in the test's folder and hands tests what they need to run programs in
 * it, query it and command it. Start() settles which user the session belongs to, gives that user
 * the folders, writes sway's config, launches sway and polls until both sockets and the X display
 * are known. The other methods build on what Start() stored: the user prefix, which is empty
 * unless the test is root, the two socket paths and the display name.
 */
#include "tests/support/sway_session.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/support/session_environment.h"
#include "tests/support/wait.h"

namespace manovo2::testing_support {

using namespace std::chrono_literals;

namespace {

// A loaded machine of two cores.
constexpr auto kStartWait = 60s;

// A file that is not there yet reads as empty, which the start-up poll takes as "not ready".
// Trailing newlines and spaces go, so the ":1" and newline that echo writes become ":1".
std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::string text((std::istreambuf_iterator<char>(file)), {});
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// Makes one shell word of any text. A single quote cannot stand inside single quotes, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The first socket sway made in its runtime folder.
std::filesystem::path FirstSocket(const std::filesystem::path& folder, std::string_view prefix) {
  // With an error code, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // The type check matters: libwayland keeps a plain lock file, such as wayland-1.lock, beside
    // its socket, and that name has the same prefix.
    if (name.starts_with(prefix) && entry.is_socket(error)) return entry.path();
  }
  return {};
}

}  // namespace

std::unique_ptr<SwaySession> SwaySession::Start(const std::filesystem::path& folder, std::string& why) {
  if (!ProgramInstalled("sway") || !ProgramInstalled("swaymsg")) {
    why = "sway is not installed";
    return nullptr;
  }
  std::unique_ptr<SwaySession> session(new SwaySession());
  const std::filesystem::path swayFolder = folder / "sway";
  const std::filesystem::path runtime = swayFolder / "run";
  std::filesystem::create_directories(runtime);
  session->home_ = folder / "home";
  session->programRuntime_ = folder / "program-run";
  std::filesystem::create_directories(session->home_);
  std::filesystem::create_directories(session->programRuntime_);
  chmod(session->programRuntime_.c_str(), 0700);
  // XWayland's socket lives here; on a machine that never ran an X server
  // nobody has made the folder yet.
  mkdir("/tmp/.X11-unix", 01777);
  session->uid_ = geteuid();
  session->gid_ = getegid();
  if (session->uid_ == 0) {
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) {
      why = "sway refuses root, and there is no user nobody to run it as";
      return nullptr;
    }
    session->uid_ = nobody->pw_uid;
    session->gid_ = nobody->pw_gid;
    session->asUser_ = {"setpriv", "--reuid=" + std::to_string(session->uid_),
                        "--regid=" + std::to_string(session->gid_), "--clear-groups"};
  }
  // Done before sway starts, because a root test has just created these folders as root and sway,
  // running as nobody, must write in them. Without root this changes nothing.
  for (const std::filesystem::path& path : {folder, swayFolder, runtime, session->home_, session->programRuntime_}) {
    if (!session->GiveToSessionUser(path)) {
      why = "cannot hand " + path.string() + " to the session's user";
      return nullptr;
    }
  }
  chmod(runtime.c_str(), 0700);
  chmod(swayFolder.c_str(), 0755);
  const std::filesystem::path displayFile = swayFolder / "display";
  // sway sets DISPLAY for the programs it executes, so the exec line reports which X display
  // XWayland was given by writing it to a file that Start() polls.
  std::ofstream(swayFolder / "config") << "output HEADLESS-1 mode 1280x1024\n"
                                       << "exec sh -c 'echo $DISPLAY >" << displayFile.string() << "'\n";
  const char* path = std::getenv("PATH");
  session->sway_ = ChildProcess::Start(session->AsSessionUser({"sway", "-c", (swayFolder / "config").string()}),
                                       folder / "sway.log",
                                       {"PATH=" + std::string(path ? path : "/usr/bin:/bin"),
                                        "XDG_RUNTIME_DIR=" + runtime.string(), "HOME=" + swayFolder.string(),
                                        "WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"});
  if (!session->sway_) {
    why = "sway did not start";
    return nullptr;
  }
  // The shell creates the display file before echo fills it, so the text must be non-empty, not
  // merely the file present.
  const bool up = WaitFor(
      [&] {
        session->waylandSocket_ = FirstSocket(runtime, "wayland-");
        session->ipcSocket_ = FirstSocket(runtime, "sway-ipc.");
        session->x11Display_ = FileText(displayFile);
        return !session->waylandSocket_.empty() && !session->ipcSocket_.empty() && !session->x11Display_.empty();
      },
      kStartWait);
  if (!up) {
    why = "sway did not open its sockets (see " + (folder / "sway.log").string() + ")";
    return nullptr;
  }
  return session;
}

std::vector<std::string> SwaySession::Environment(const std::vector<std::string>& extra) const {
  // Programs get a runtime folder other than the one sway put its socket in, so a bare name would
  // not be found; WAYLAND_DISPLAY carries the socket's path instead.
  return SessionEnvironment({waylandSocket_.string(), x11Display_, programRuntime_, home_}, extra);
}

std::vector<std::string> SwaySession::AsSessionUser(std::vector<std::string> argv) const {
  argv.insert(argv.begin(), asUser_.begin(), asUser_.end());
  return argv;
}

bool SwaySession::GiveToSessionUser(const std::filesystem::path& path) const {
  return asUser_.empty() || chown(path.c_str(), uid_, gid_) == 0;
}

std::string SwaySession::X11(const std::string& command) const {
  std::string asUser;
  for (const std::string& word : asUser_) asUser += word + " ";
  // Quoting the whole command keeps its pipes and redirections for the inner sh, which runs as the
  // session's user, rather than for the outer shell.
  return CommandOutput(asUser + "env DISPLAY=" + x11Display_ + " sh -c " + Quoted(command));
}

std::string SwaySession::Tree() const {
  return CommandOutput("swaymsg -s " + Quoted(ipcSocket_.string()) + " -p -t get_tree");
}

bool SwaySession::Command(const std::string& command) const {
  // sway answers with one result for each command in the text. Blanks are dropped so that the
  // match does not depend on JSON spacing, and one failure outweighs successes: a true followed by
  // a false gives false. An empty answer also gives false.
  std::string answer = CommandOutput("swaymsg -r -s " + Quoted(ipcSocket_.string()) + " " + Quoted(command));
  std::erase_if(answer, [](char c) { return c == ' ' || c == '\n'; });
  return answer.find("\"success\":true") != std::string::npos && answer.find("\"success\":false") == std::string::npos;
}

}  // namespace manovo2::testing_support
