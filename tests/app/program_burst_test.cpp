// Twenty copies of the real program started at the same moment, offscreen:
// exactly one stays, every other one ends with 0.
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "tests/app/offscreen_program.h"

namespace manovo2::program_test {
namespace {

constexpr int kCopies = 20;

class ProgramBurstTest : public OffscreenProgramTest {
 protected:
  // Starts kCopies at once and waits until all but `left` have ended. The
  // copies still running, and the exit codes of those that ended.
  void Burst(std::vector<pid_t>& running, std::vector<int>& exitCodes, std::size_t left = 1) {
    std::vector<pid_t> pids;
    for (int i = 0; i < kCopies; ++i) pids.push_back(Start());
    running = pids;
    const auto deadline = std::chrono::steady_clock::now() + kGenerous;
    while (running.size() > left && std::chrono::steady_clock::now() < deadline) {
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
};

TEST_F(ProgramBurstTest, TwentySimultaneousStartsLeaveExactlyOneCopy) {
  struct Case {
    const char* name;
    bool emptyLockOfACrash;  // a copy crashed right after making its lock
  };
  for (const Case& c : {Case{"FreshFolder", false}, Case{"EmptyLockOfACrash", true}}) {
    SCOPED_TRACE(c.name);
    if (c.emptyLockOfACrash) {
      fs::create_directories(LockFile().parent_path());
      fs::permissions(HomeFolder() / ".local", fs::perms::owner_all);
      fs::permissions(HomeFolder() / ".local/state", fs::perms::owner_all);
      fs::permissions(LockFile().parent_path(), fs::perms::owner_all);
      std::ofstream emptyLock(LockFile());
    }
    std::vector<pid_t> running;
    std::vector<int> exitCodes;
    Burst(running, exitCodes);
    EXPECT_EQ(running.size(), 1u) << Log();
    EXPECT_EQ(exitCodes, std::vector<int>(kCopies - running.size(), 0)) << Log();
    for (const pid_t pid : running) ::kill(pid, SIGKILL);
    for (const pid_t pid : running) ::waitpid(pid, nullptr, 0);
    started_.clear();
  }
}

// Starts beside a copy that already runs all hand over to it and end.
TEST_F(ProgramBurstTest, TwentyStartsBesideARunningCopyAllEnd) {
  std::vector<pid_t> first;
  std::vector<int> firstCodes;
  Burst(first, firstCodes, 1);
  ASSERT_EQ(first.size(), 1u) << Log();
  ASSERT_TRUE(WaitUntilListening(first.front())) << Log();

  std::vector<pid_t> second;
  std::vector<int> secondCodes;
  Burst(second, secondCodes, 0);
  EXPECT_TRUE(second.empty()) << Log();
  EXPECT_EQ(secondCodes, std::vector<int>(kCopies, 0)) << Log();
  int status = 0;
  EXPECT_EQ(::waitpid(first.front(), &status, WNOHANG), 0) << "the running copy ended\n" << Log();
}

}  // namespace
}  // namespace manovo2::program_test
