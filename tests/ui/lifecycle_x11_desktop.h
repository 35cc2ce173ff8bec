// A private X desktop for the backend's tests: Xvfb on a display number it
// picks itself, a window manager, and a tray host that tests start and stop.
// Its logs go to a temporary folder, removed at the end unless
// MANOVO2_KEEP_TEST_DESKTOP is set.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

namespace manovo2::testing_support {

// Polls `condition` every 50 ms until it holds or `timeout` has passed.
bool WaitFor(const auto& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}


// A program in a process group of its own, ended (SIGTERM, then SIGKILL)
// and reaped when stopped or destroyed.
class ChildProgram {
 public:
  // nullptr when it cannot be started. Output goes to `logFile`.
  static std::unique_ptr<ChildProgram> Start(const std::vector<std::string>& argv, const std::string& logFile);
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;
  void Stop();

 private:
  explicit ChildProgram(pid_t pid) : pid_(pid) {}
  pid_t pid_;
  bool stopped_ = false;
};

// Output of a command run through the shell; empty when it failed.
std::string CommandOutput(const std::string& command);

class PrivateDesktop {
 public:
  // Starts Xvfb and points DISPLAY at it; nullptr (and `why`) on failure.
  static std::unique_ptr<PrivateDesktop> Start(std::string& why);
  ~PrivateDesktop();

  const std::string& Display() const { return display_; }
  // Starts openbox and waits until it manages windows.
  bool StartWindowManager();
  // Starts trayer as the tray host (an XEmbed notification area).
  bool StartTrayHost();
  void StopTrayHost();

 private:
  PrivateDesktop() = default;
  std::string folder_;
  std::string display_;
  std::unique_ptr<ChildProgram> server_;
  std::unique_ptr<ChildProgram> windowManager_;
  std::unique_ptr<ChildProgram> trayHost_;
};

}  // namespace manovo2::testing_support
