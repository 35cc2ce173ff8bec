#include "tests/support/weston_session.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

#include "tests/support/session_environment.h"
#include "tests/support/wait.h"

namespace manovo2::testing_support {

using namespace std::chrono_literals;

namespace {

std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path);
  return std::string((std::istreambuf_iterator<char>(file)), {});
}

}  // namespace

std::unique_ptr<WestonSession> WestonSession::Start(const std::filesystem::path& folder, std::string& why) {
  if (!ProgramInstalled("weston")) {
    why = "weston is not installed";
    return nullptr;
  }
  std::unique_ptr<WestonSession> session(new WestonSession());
  session->runtime_ = folder / "wayland-run";
  session->home_ = folder / "home";
  std::filesystem::create_directories(session->home_);
  std::filesystem::create_directories(session->runtime_);
  chmod(session->runtime_.c_str(), 0700);
  // XWayland's socket lives here; on a machine that never ran an X server
  // nobody has made the folder yet.
  mkdir("/tmp/.X11-unix", 01777);
  session->waylandDisplay_ = "manovo2-test";
  const std::filesystem::path log = folder / "weston.log";
  const char* path = std::getenv("PATH");
  session->weston_ =
      ChildProcess::Start({"weston", "--backend=headless-backend.so", "--xwayland", "--socket=manovo2-test",
                           "--width=1280", "--height=1024", "--idle-time=0", "--log=" + log.string()},
                          folder / "weston.out",
                          {"PATH=" + std::string(path ? path : "/usr/bin:/bin"),
                           "XDG_RUNTIME_DIR=" + session->runtime_.string(), "HOME=" + folder.string()});
  if (!session->weston_) {
    why = "weston did not start";
    return nullptr;
  }
  const std::regex listening("xserver listening on display (:[0-9]+)");
  std::smatch match;
  std::string text;
  const bool up = WaitFor(
      [&] {
        text = FileText(log);
        return std::filesystem::exists(session->runtime_ / session->waylandDisplay_) &&
               std::regex_search(text, match, listening);
      },
      60s);  // a loaded machine of two cores
  if (!up) {
    why = "weston did not open its Wayland and X11 displays (see " + log.string() + ")";
    return nullptr;
  }
  session->x11Display_ = match[1];
  return session;
}

std::vector<std::string> WestonSession::Environment(const std::vector<std::string>& extra) const {
  return SessionEnvironment({waylandDisplay_, x11Display_, runtime_, home_}, extra);
}

}  // namespace manovo2::testing_support
