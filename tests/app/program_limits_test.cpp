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
#include <iterator>
#include <string>

#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

namespace manovo2 {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::WaitFor;

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file size limit (`ulimit -f`, prlimit --fsize) below the size of the
// settings file: the session-end write fails as on a full disk, the file
// stays whole, no temporary file is left, and the program ends normally.
TEST(ProgramUnderLimits, AFileSizeLimitFailsTheSettingsWriteOnly) {
  const testing_support::TempFolder folder("manovo2-limits");
  const fs::path base = folder.path();
  fs::copy_file(MANOVO2_PROGRAM_PATH, base / "manovo2");
  fs::create_directory(base / "run");
  fs::create_directory(base / "home");
  ::chmod((base / "run").c_str(), 0700);
  // Shown at start, and without the close-time keys, so a close must write.
  const std::string settings = "[Setup]\r\nStayInTrayAtRun=0\r\n; kept as it is by a write that fails\r\n";
  std::ofstream(base / "manovo2.ini", std::ios::binary) << settings;
  constexpr rlim_t kFileSizeLimit = 32;

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::unsetenv("DISPLAY");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("XDG_RUNTIME_DIR", (base / "run").c_str(), 1);
    ::setenv("HOME", (base / "home").c_str(), 1);
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 1);
    ::dup2(quiet, 2);
    // The default action of the signal, whatever the test runner had.
    ::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{kFileSizeLimit, kFileSizeLimit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::execl((base / "manovo2").c_str(), "manovo2", nullptr);
    ::_exit(127);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  const auto ended = [&] { return ::waitpid(pid, &status, WNOHANG) == pid; };
  ASSERT_FALSE(WaitFor(ended, 1500ms)) << "the program ended at start, status " << status;

  ::kill(pid, SIGTERM);
  const bool endedInTime = WaitFor(ended, 20s);
  if (!endedInTime) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  ASSERT_TRUE(endedInTime);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << (WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                              : "status " + std::to_string(status));
  EXPECT_EQ(FileBytes(base / "manovo2.ini"), settings);
  for (const auto& entry : fs::directory_iterator(base)) {
    EXPECT_EQ(entry.path().filename().string().find(".manovo2.ini.tmp"), std::string::npos) << entry.path();
  }
}

}  // namespace
}  // namespace manovo2
