// Twenty copies of the real program started at the same moment, offscreen:
// exactly one stays, every other one ends with 0.
#include <gtest/gtest.h>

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
#include <string>
#include <thread>
#include <vector>

namespace manovo2 {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kCopies = 20;
// Generous for sanitizer builds on a busy machine; a pass never waits it out.
constexpr auto kGenerous = 120s;

// A copy of the program in a scratch folder (its settings file lives beside
// it) with a runtime folder of its own.
class ProgramBurstTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "manovo2-burst-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
    fs::copy_file(MANOVO2_PROGRAM_PATH, base_ / "manovo2");
    fs::create_directory(run());
    ::chmod(run().c_str(), 0700);
  }
  void TearDown() override {
    for (const pid_t pid : started_) ::kill(pid, SIGKILL);
    for (const pid_t pid : started_) ::waitpid(pid, nullptr, 0);
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }

  fs::path run() const { return base_ / "run"; }

  pid_t Start() {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::unsetenv("DISPLAY");
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::setenv("XDG_RUNTIME_DIR", run().c_str(), 1);
      const int log = ::open((base_ / "program.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      ::dup2(log, 1);
      ::dup2(log, 2);
      ::execl((base_ / "manovo2").c_str(), "manovo2", nullptr);
      ::_exit(127);
    }
    started_.push_back(pid);
    return pid;
  }

  // Starts kCopies at once and waits until all but `staying` have ended.
  // The copies still running, and the exit codes of those that ended.
  void Burst(std::vector<pid_t>& running, std::vector<int>& exitCodes, std::size_t staying) {
    std::vector<pid_t> pids;
    for (int i = 0; i < kCopies; ++i) pids.push_back(Start());
    running = pids;
    const auto deadline = std::chrono::steady_clock::now() + kGenerous;
    while (running.size() > staying && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
      std::erase_if(running, [&](pid_t pid) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) != pid) return false;
        exitCodes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -status);
        std::erase(started_, pid);
        return true;
      });
    }
  }

  std::string Log() const {
    std::ifstream in(base_ / "program.log");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path base_;
  std::vector<pid_t> started_;
};

TEST_F(ProgramBurstTest, TwentySimultaneousStartsLeaveExactlyOneCopy) {
  struct Case {
    const char* name;
    bool emptyLockOfACrash;  // a copy crashed right after making its lock
  };
  for (const Case& c : {Case{"FreshFolder", false}, Case{"EmptyLockOfACrash", true}}) {
    SCOPED_TRACE(c.name);
    if (c.emptyLockOfACrash) std::ofstream(run() / "Manov2_MUTEX.lock");
    std::vector<pid_t> running;
    std::vector<int> exitCodes;
    Burst(running, exitCodes, 1);
    EXPECT_EQ(running.size(), 1u) << Log();
    EXPECT_EQ(exitCodes, std::vector<int>(kCopies - running.size(), 0)) << Log();
    for (const pid_t pid : running) ::kill(pid, SIGKILL);
    for (const pid_t pid : running) ::waitpid(pid, nullptr, 0);
    started_.clear();
  }
}

// The copy of a first burst keeps running: every copy of a second burst
// meets it and ends.
TEST_F(ProgramBurstTest, TwentyStartsBesideARunningCopyAllEnd) {
  std::vector<pid_t> first;
  std::vector<int> firstCodes;
  Burst(first, firstCodes, 1);
  ASSERT_EQ(first.size(), 1u) << Log();

  std::vector<pid_t> second;
  std::vector<int> secondCodes;
  Burst(second, secondCodes, 0);
  EXPECT_TRUE(second.empty()) << Log();
  EXPECT_EQ(secondCodes, std::vector<int>(kCopies, 0)) << Log();
  int status = 0;
  EXPECT_EQ(::waitpid(first.front(), &status, WNOHANG), 0) << "the running copy ended\n" << Log();
}

}  // namespace
}  // namespace manovo2
