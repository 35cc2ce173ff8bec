// What the X11 tests of the folder-window closer stand on: a private Xvfb,
// child processes that are always ended, and a raw xcb client that makes
// windows with exactly the properties a case needs.
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace manovo2::folder_test {

using namespace std::chrono_literals;

// Whether `program` is an executable file in one of the folders of $PATH.
bool ProgramInstalled(const std::string& program);

// Polls `condition` every 50 ms until it holds or `timeout` passed.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// A folder removed with its contents at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A child in a process group of its own, so stopping it also ends what it
// started (dbus-daemon, helpers). Output goes to `logFile`.
class ChildProcess {
 public:
  // Returns nullptr when the program cannot be started. Descriptors without
  // close-on-exec stay open in the child.
  static std::unique_ptr<ChildProcess> start(const std::vector<std::string>& argv,
                                             const std::vector<std::string>& environment,
                                             const std::filesystem::path& logFile);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool running();
  // SIGTERM to the group, SIGKILL after a grace period; reaps the child.
  void stop();
  // Waits for it to end by itself; false on timeout.
  bool waitForExit(std::chrono::milliseconds timeout);

 private:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  pid_t pid_;
  bool reaped_ = false;
  bool stopped_ = false;
};

// A desktop of our own: Xvfb on a display number it picks itself, plus a
// home and XDG folders that no other program shares.
class TestDesktop {
 public:
  // nullptr when Xvfb cannot be started; `why` says what happened.
  static std::unique_ptr<TestDesktop> start(std::string& why);
  ~TestDesktop();

  const std::string& display() const { return display_; }
  pid_t serverPid() const { return server_->pid(); }
  const std::filesystem::path& folder() const { return home_.path(); }
  // The environment for a program on this desktop.
  std::vector<std::string> environment() const;
  // Starts a program on this desktop; its log goes to <folder>/<logName>.log.
  std::unique_ptr<ChildProcess> run(const std::vector<std::string>& argv,
                                    const std::string& logName) const;

 private:
  TestDesktop() = default;
  TempDir home_;
  std::string display_;
  std::unique_ptr<ChildProcess> server_;
};

// One property to put on a test window.
struct RawProperty {
  enum class Kind { Bytes, Atoms, Cardinals, Windows };
  Kind kind;
  std::string name;
  std::string type;                    // for Bytes: "STRING", "UTF8_STRING", ...
  std::string bytes;                   // Bytes
  std::vector<std::string> atoms;      // Atoms: atom names
  std::vector<std::uint32_t> numbers;  // Cardinals, Windows
  std::uint8_t format = 32;            // Bytes are format 8 unless set

  static RawProperty Text(std::string name, std::string type, std::string bytes);
  static RawProperty AtomList(std::string name, std::vector<std::string> atoms);
  static RawProperty Cardinals(std::string name, std::vector<std::uint32_t> values);
  static RawProperty Window(std::string name, std::uint32_t window);
};

// A client with its own connection that makes windows and notes the close
// requests (WM_DELETE_WINDOW) the window manager passes to them.
class XTestClient {
 public:
  explicit XTestClient(const std::string& display);
  ~XTestClient();
  XTestClient(const XTestClient&) = delete;
  XTestClient& operator=(const XTestClient&) = delete;

  bool connected() const;
  xcb_atom_t atom(const std::string& name);
  // A 300 x 200 window that accepts WM_DELETE_WINDOW, with these properties.
  std::uint32_t createWindow(const std::vector<RawProperty>& properties, bool map);
  void destroyWindow(std::uint32_t window);
  // The windows that were asked to close, oldest first, since the start.
  const std::vector<std::uint32_t>& deleteRequests();
  void sync();

 private:
  void setProperty(std::uint32_t window, const RawProperty& property);
  xcb_connection_t* xcb_;
  xcb_window_t root_ = XCB_NONE;
  std::vector<std::uint32_t> deleteRequests_;
};

}  // namespace manovo2::folder_test
