#include "folder_x11_support.h"

#include "xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace manovo2::folder_test {

bool ProgramInstalled(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::filesystem::path folder(rest.substr(0, colon));
    if (access((folder / program).c_str(), X_OK) == 0) return true;
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  return false;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "manovo2-folder-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// --- ChildProcess ---------------------------------------------------------

std::unique_ptr<ChildProcess> ChildProcess::start(const std::vector<std::string>& argv,
                                                  const std::vector<std::string>& environment,
                                                  const std::filesystem::path& logFile) {
  // Everything the child needs is prepared before fork.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<char*> env;
  for (const std::string& entry : environment) env.push_back(const_cast<char*>(entry.c_str()));
  env.push_back(nullptr);
  const std::string log = logFile.string();
  const pid_t parent = getpid();

  int failurePipe[2];  // carries errno when exec fails; closes on success
  if (pipe2(failurePipe, O_CLOEXEC) != 0) return nullptr;
  const pid_t pid = fork();
  if (pid < 0) {
    close(failurePipe[0]);
    close(failurePipe[1]);
    return nullptr;
  }
  if (pid == 0) {
    setpgid(0, 0);
    // A test that crashes or aborts must not leave its desktop running.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    execvpe(args[0], args.data(), env.data());
    const int error = errno;
    (void)!write(failurePipe[1], &error, sizeof error);
    _exit(127);
  }
  close(failurePipe[1]);
  int error = 0;
  const bool execFailed = read(failurePipe[0], &error, sizeof error) == sizeof error;
  close(failurePipe[0]);
  auto child = std::unique_ptr<ChildProcess>(new ChildProcess(pid));
  if (execFailed) return nullptr;  // the destructor reaps it
  return child;
}

ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::running() {
  if (reaped_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) reaped_ = true;
  return !reaped_;
}

bool ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
  return WaitUntil([this] { return !running(); }, timeout);
}

void ChildProcess::stop() {
  if (stopped_) return;
  stopped_ = true;
  // The group may outlive its leader (a daemon it started), so it is
  // signalled even when the leader has gone.
  kill(-pid_, SIGTERM);
  if (!waitForExit(5s)) kill(-pid_, SIGKILL);
  if (!reaped_) {
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
  }
  kill(-pid_, SIGKILL);
}

// --- TestDesktop ----------------------------------------------------------

std::unique_ptr<TestDesktop> TestDesktop::start(std::string& why) {
  std::unique_ptr<TestDesktop> desktop(new TestDesktop());
  for (const char* sub : {".config", ".local/share", ".cache", "run"})
    std::filesystem::create_directories(desktop->folder() / sub);
  std::filesystem::permissions(desktop->folder() / "run", std::filesystem::perms::owner_all);

  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    why = "pipe failed";
    return nullptr;
  }
  // Only the write end goes to Xvfb.
  fcntl(pipeEnds[1], F_SETFD, 0);
  desktop->server_ = ChildProcess::start(
      {"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-nolisten", "tcp", "-noreset", "-screen",
       "0", "1280x1024x24"},
      {"PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")},
      desktop->folder() / "Xvfb.log");
  close(pipeEnds[1]);
  if (!desktop->server_) {
    close(pipeEnds[0]);
    why = "Xvfb cannot be started";
    return nullptr;
  }
  const std::string number = testing_support::ReadXvfbDisplayNumber(pipeEnds[0], 30s);
  close(pipeEnds[0]);
  if (number.empty()) {
    why = "Xvfb did not report its display";
    return nullptr;
  }
  desktop->display_ = ":" + number;
  return desktop;
}

TestDesktop::~TestDesktop() {
  if (server_) server_->stop();
}

std::vector<std::string> TestDesktop::environment() const {
  const char* path = std::getenv("PATH");
  const std::string home = folder().string();
  return {
      "PATH=" + std::string(path ? path : "/usr/bin:/bin"),
      "DISPLAY=" + display_,
      "HOME=" + home,
      "XDG_CONFIG_HOME=" + home + "/.config",
      "XDG_DATA_HOME=" + home + "/.local/share",
      "XDG_CACHE_HOME=" + home + "/.cache",
      "XDG_RUNTIME_DIR=" + home + "/run",
      "NO_AT_BRIDGE=1",  // no accessibility bus to start and leave behind
      "LANG=C.UTF-8",
  };
}

std::unique_ptr<ChildProcess> TestDesktop::run(const std::vector<std::string>& argv,
                                               const std::string& logName) const {
  return ChildProcess::start(argv, environment(), folder() / (logName + ".log"));
}

// --- RawProperty ----------------------------------------------------------

RawProperty RawProperty::Text(std::string name, std::string type, std::string bytes) {
  RawProperty p{Kind::Bytes, std::move(name), std::move(type), std::move(bytes), {}, {}, 8};
  return p;
}

RawProperty RawProperty::AtomList(std::string name, std::vector<std::string> atoms) {
  return {Kind::Atoms, std::move(name), "ATOM", {}, std::move(atoms), {}, 32};
}

RawProperty RawProperty::Cardinals(std::string name, std::vector<std::uint32_t> values) {
  return {Kind::Cardinals, std::move(name), "CARDINAL", {}, {}, std::move(values), 32};
}

RawProperty RawProperty::Window(std::string name, std::uint32_t window) {
  return {Kind::Windows, std::move(name), "WINDOW", {}, {}, {window}, 32};
}

// --- XTestClient ----------------------------------------------------------

XTestClient::XTestClient(const std::string& display) : xcb_(xcb_connect(display.c_str(), nullptr)) {
  if (connected()) root_ = xcb_setup_roots_iterator(xcb_get_setup(xcb_)).data->root;
}

XTestClient::~XTestClient() { xcb_disconnect(xcb_); }

bool XTestClient::connected() const { return xcb_connection_has_error(xcb_) == 0; }

xcb_atom_t XTestClient::atom(const std::string& name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(xcb_, xcb_intern_atom(xcb_, 0, name.size(), name.c_str()), nullptr);
  const xcb_atom_t result = reply ? reply->atom : XCB_NONE;
  std::free(reply);
  return result;
}

void XTestClient::setProperty(std::uint32_t window, const RawProperty& property) {
  const xcb_atom_t name = atom(property.name);
  const xcb_atom_t type = atom(property.type);
  switch (property.kind) {
    case RawProperty::Kind::Bytes:
      xcb_change_property(xcb_, XCB_PROP_MODE_REPLACE, window, name, type, property.format,
                          property.bytes.size() * 8 / property.format, property.bytes.data());
      break;
    case RawProperty::Kind::Atoms: {
      std::vector<xcb_atom_t> atoms;
      for (const std::string& atomName : property.atoms) atoms.push_back(atom(atomName));
      xcb_change_property(xcb_, XCB_PROP_MODE_REPLACE, window, name, type, 32, atoms.size(),
                          atoms.data());
      break;
    }
    case RawProperty::Kind::Cardinals:
    case RawProperty::Kind::Windows:
      xcb_change_property(xcb_, XCB_PROP_MODE_REPLACE, window, name, type, 32,
                          property.numbers.size(), property.numbers.data());
      break;
  }
}

std::uint32_t XTestClient::createWindow(const std::vector<RawProperty>& properties, bool map) {
  const xcb_window_t window = xcb_generate_id(xcb_);
  const std::uint32_t eventMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_create_window(xcb_, XCB_COPY_FROM_PARENT, window, root_, 10, 10, 300, 200, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                    &eventMask);
  const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
  xcb_change_property(xcb_, XCB_PROP_MODE_REPLACE, window, atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, 32,
                      1, &deleteWindow);
  for (const RawProperty& property : properties) setProperty(window, property);
  if (map) xcb_map_window(xcb_, window);
  sync();
  return window;
}

void XTestClient::destroyWindow(std::uint32_t window) {
  xcb_destroy_window(xcb_, window);
  sync();
}

void XTestClient::sync() {
  std::free(xcb_get_input_focus_reply(xcb_, xcb_get_input_focus(xcb_), nullptr));
}

const std::vector<std::uint32_t>& XTestClient::deleteRequests() {
  const xcb_atom_t protocols = atom("WM_PROTOCOLS");
  const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
  while (xcb_generic_event_t* event = xcb_poll_for_event(xcb_)) {
    if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
      const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
      if (message->type == protocols && message->data.data32[0] == deleteWindow)
        deleteRequests_.push_back(message->window);
    }
    std::free(event);
  }
  return deleteRequests_;
}

}  // namespace manovo2::folder_test
