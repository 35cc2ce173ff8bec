// The real program offscreen (no X server needed), each test in a scratch
// folder of its own: the program and its settings file, a home and a
// runtime folder. Starts are forked children, killed at the end of the test.
#pragma once

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace manovo2::program_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous for sanitizer builds on a busy machine; a pass never waits it out.
inline constexpr auto kGenerous = 120s;

// The socket inodes that some process listens on (/proc/net/unix, flag
// __SO_ACCEPTCON).
inline std::set<std::string> ListeningUnixInodes() {
  std::set<std::string> inodes;
  std::ifstream table("/proc/net/unix");
  std::string line;
  std::getline(table, line);  // the heading
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, refs, protocol, flags, type, state, inode;
    fields >> slot >> refs >> protocol >> flags >> type >> state >> inode;
    if (flags == "00010000") inodes.insert(inode);
  }
  return inodes;
}

// Whether process pid has a listening AF_UNIX socket: a copy that others can
// reach.
inline bool ListensOnUnixSocket(pid_t pid) {
  const std::set<std::string> listening = ListeningUnixInodes();
  const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::error_code ignored;
    const std::string target = fs::read_symlink(entry.path(), ignored).string();
    if (target.starts_with("socket:[") && listening.contains(target.substr(8, target.size() - 9))) return true;
  }
  return false;
}

// Whether process pid has a handler of its own for signalNumber
// (/proc/PID/status, SigCgt).
inline bool CatchesSignal(pid_t pid, int signalNumber) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (!line.starts_with("SigCgt:")) continue;
    const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
    return (caught >> (signalNumber - 1) & 1) != 0;
  }
  return false;
}

class OffscreenProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "manovo2-offscreen-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
    fs::copy_file(MANOVO2_PROGRAM_PATH, base_ / "manovo2");
    fs::create_directory(HomeFolder());
    fs::create_directory(RuntimeFolder());
    ::chmod(RuntimeFolder().c_str(), 0700);
  }
  void TearDown() override {
    for (const pid_t pid : started_) ::kill(pid, SIGKILL);
    for (const pid_t pid : started_) ::waitpid(pid, nullptr, 0);
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }

  fs::path HomeFolder() const { return base_ / "home"; }
  fs::path RuntimeFolder() const { return base_ / "run"; }
  fs::path LockFile() const { return HomeFolder() / ".local/state/manovo2/Manov2_MUTEX.lock"; }

  // A start with the test's home and runtime folder; `environment` runs in
  // the child just before the program, to change them.
  pid_t Start(const std::function<void()>& environment = {}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::unsetenv("DISPLAY");
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::setenv("HOME", HomeFolder().c_str(), 1);
      ::setenv("XDG_RUNTIME_DIR", RuntimeFolder().c_str(), 1);
      // The program's own language, whatever the caller's.
      ::setenv("LANG", "C.UTF-8", 1);
      for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) ::unsetenv(variable);
      if (environment) environment();
      const int log = ::open((base_ / "program.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      ::dup2(log, 1);
      ::dup2(log, 2);
      ::execl((base_ / "manovo2").c_str(), "manovo2", nullptr);
      ::_exit(127);
    }
    started_.push_back(pid);
    return pid;
  }

  // The exit status of pid once it has ended (as waitpid gives it), or
  // nullopt when it still runs after `timeout`.
  std::optional<int> WaitForEnd(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        std::erase(started_, pid);
        return status;
      }
      if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
      std::this_thread::sleep_for(20ms);
    }
  }

  // Waits until pid listens for later starts; false when it ends first.
  bool WaitUntilListening(pid_t pid) {
    return WaitUntil(pid, [pid] { return ListensOnUnixSocket(pid); });
  }
  // Waits until pid's event loop would hear a session end (SIGTERM).
  bool WaitUntilSessionEndsAreHeard(pid_t pid) {
    return WaitUntil(pid, [pid] { return CatchesSignal(pid, SIGTERM); });
  }
  // False when pid ends before `done`.
  bool WaitUntil(pid_t pid, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kGenerous;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline || ::kill(pid, 0) != 0) return false;
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) return false;
      std::this_thread::sleep_for(20ms);
    }
    return true;
  }

  // A later start, run to its end: true when it ended with 0, as a second
  // start does, rather than staying as another copy.
  bool SecondStartEnds(const std::function<void()>& environment = {}) {
    const std::optional<int> status = WaitForEnd(Start(environment), kGenerous);
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
  }

  std::string Log() const {
    std::ifstream in(base_ / "program.log");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path base_;
  std::vector<pid_t> started_;
};

}  // namespace manovo2::program_test
