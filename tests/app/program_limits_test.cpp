// The real program, offscreen, under limits the system puts on a process:
// a limit must fail a write, never end the program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tests/app/offscreen_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

namespace manovo2 {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::WaitFor;

// Shown at start, and without the close-time keys, so a close must write.
constexpr std::string_view kShownAtStart = "[Setup]\r\nStayInTrayAtRun=0\r\n; kept as it is by a write that fails\r\n";

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string StatusText(int status) {
  return WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                             : "status " + std::to_string(status);
}

// The program in a folder of its own with kShownAtStart beside it; `limit`
// runs in the child just before the program, after its standard streams
// have gone to /dev/null and the signals that the limits raise have their
// default action, whatever the test runner had.
class ProgramUnderLimits : public testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(MANOVO2_PROGRAM_PATH, base() / "manovo2");
    fs::create_directory(base() / "run");
    fs::create_directory(base() / "home");
    ::chmod((base() / "run").c_str(), 0700);
    std::ofstream(base() / "manovo2.ini", std::ios::binary) << kShownAtStart;
  }
  void TearDown() override {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  const fs::path& base() const { return folder_.path(); }

  void Start(const std::function<void()>& limit) {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::unsetenv("DISPLAY");
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::setenv("XDG_RUNTIME_DIR", (base() / "run").c_str(), 1);
      ::setenv("HOME", (base() / "home").c_str(), 1);
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, 1);
      ::dup2(quiet, 2);
      ::signal(SIGXFSZ, SIG_DFL);
      ::signal(SIGPIPE, SIG_DFL);
      limit();
      ::execl((base() / "manovo2").c_str(), "manovo2", nullptr);
      ::_exit(127);
    }
    ASSERT_GT(pid_, 0);
  }
  // Waits until the program would hear a logout, or has ended; whether it
  // runs.
  bool Running() {
    WaitFor([&] { return Ended() || program_test::CatchesSignal(pid_, SIGTERM); }, 60s);
    return !Ended();
  }
  bool Ended() {
    ended_ = ended_ || ::waitpid(pid_, &status_, WNOHANG) == pid_;
    return ended_;
  }
  // Ends the running program as a logout would; its exit status.
  int EndBySigterm() {
    ::kill(pid_, SIGTERM);
    EXPECT_TRUE(WaitFor([&] { return Ended(); }, 20s)) << "the program did not end";
    return status_;
  }

  testing_support::TempFolder folder_{"manovo2-limits"};
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

// A file size limit (`ulimit -f`, prlimit --fsize) below the size of the
// settings file: the session-end write fails as on a full disk, the file
// stays whole, no temporary file is left, and the program ends normally.
TEST_F(ProgramUnderLimits, AFileSizeLimitFailsTheSettingsWriteOnly) {
  constexpr rlim_t kFileSizeLimit = 32;
  Start([] {
    const rlimit limit{kFileSizeLimit, kFileSizeLimit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  });
  ASSERT_TRUE(Running()) << "the program ended at start, " << StatusText(status_);

  const int status = EndBySigterm();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << StatusText(status);
  EXPECT_EQ(FileBytes(base() / "manovo2.ini"), kShownAtStart);
  for (const auto& entry : fs::directory_iterator(base())) {
    EXPECT_EQ(entry.path().filename().string().find(".manovo2.ini.tmp"), std::string::npos) << entry.path();
  }
}

// Standard error a pipe whose reader has gone, and Qt told to log all it
// does: its first message fails to be written, and nothing more happens.
TEST_F(ProgramUnderLimits, AStandardErrorWithoutReaderEndsNothing) {
  Start([] {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) ::_exit(126);
    ::dup2(pipeEnds[1], 2);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    ::setenv("QT_LOGGING_RULES", "*.debug=true", 1);
  });
  ASSERT_TRUE(Running()) << "the program ended at start, " << StatusText(status_);

  const int status = EndBySigterm();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << StatusText(status);
  EXPECT_NE(FileBytes(base() / "manovo2.ini").find("\r\nLeft="), std::string::npos) << "the settings were not written";
}

}  // namespace
}  // namespace manovo2
