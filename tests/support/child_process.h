// A program the tests start: in a process group of its own, so stopping it
// also ends what it started (dbus-daemon, helpers), and ended when the test
// process dies.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace manovo2::testing_support {

class ChildProcess {
 public:
  // nullptr when the program cannot be started, a failed exec included
  // (a missing program is no running one). Output goes to `logFile`; an
  // empty `environment` passes on the test's own.
  static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv, const std::filesystem::path& logFile,
                                             const std::vector<std::string>& environment = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool Running();
  // Waits for it to end by itself; false on timeout.
  bool WaitForExit(std::chrono::milliseconds timeout);
  // SIGTERM to the group, SIGKILL after a grace period; reaps the child.
  void Stop();

 private:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  pid_t pid_;
  bool reaped_ = false;
  bool stopped_ = false;
};

// Whether `program` is an executable file in one of the folders of $PATH.
bool ProgramInstalled(const std::string& program);

// Output of a command run through the shell; empty when it failed.
std::string CommandOutput(const std::string& command);

}  // namespace manovo2::testing_support
