// The real program in a Wayland session (weston, headless, with XWayland)
// that the test starts itself: with no platform chosen it runs on XWayland;
// chosen natively on Wayland, where no client learns its window's place, a
// session end leaves the stored place alone.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "tests/app/offscreen_program.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"
#include "tests/support/weston_session.h"

namespace manovo2 {
namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::CommandOutput;
using testing_support::TempFolder;
using testing_support::WaitFor;
using testing_support::WestonSession;

// Long enough for a sanitizer build on a loaded machine of two cores;
// waited out only on a fault.
constexpr auto kProgramWait = 60s;

constexpr const char* kStored = "[Setup]\r\nStayInTrayAtRun=0\r\nLeft=200\r\nTop=100\r\n";

class WaylandSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    weston_ = WestonSession::Start(folder_.path(), why);
    if (!weston_) GTEST_SKIP() << "no Wayland session to test in: " << why;
    program_ = folder_.path() / "manovo2";
    std::filesystem::copy_file(MANOVO2_PROGRAM_PATH, program_);
    std::ofstream(folder_.path() / "manovo2.ini", std::ios::binary) << kStored;
  }

  std::unique_ptr<ChildProcess> StartProgram(const std::vector<std::string>& extraEnvironment) {
    return ChildProcess::Start({program_.string()}, folder_.path() / "program.log",
                               weston_->Environment(extraEnvironment));
  }

  std::string Settings() const {
    std::ifstream ini(folder_.path() / "manovo2.ini", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(ini)), {});
  }

  // The program answers later starts once its window exists: a listening
  // socket of its own says it is up.
  static bool ProgramListening(pid_t pid) { return program_test::ListensOnUnixSocket(pid); }

  std::string X11(const std::string& command) const {
    return CommandOutput("DISPLAY=" + weston_->x11Display() + " " + command);
  }

  // The program's main window among XWayland's windows: its id, or empty.
  std::string X11MainWindow() const {
    const std::string tree = X11("xwininfo -root -tree");
    const std::size_t title = tree.find("\"Manovo2\": (\"manovo2\"");
    if (title == std::string::npos) return {};
    const std::size_t lineStart = tree.rfind('\n', title) + 1;
    const std::size_t id = tree.find("0x", lineStart);
    return tree.substr(id, tree.find(' ', id) - id);
  }

  void EndSessionAndKeepStoredPlace(ChildProcess& program) {
    kill(program.pid(), SIGTERM);
    ASSERT_TRUE(program.WaitForExit(kProgramWait)) << "a session end ends the program";
    const std::string settings = Settings();
    EXPECT_NE(settings.find("significantdigits_str="), std::string::npos) << "the session end wrote nothing\n"
                                                                          << settings;
    EXPECT_NE(settings.find("Left=200\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Top=100\r\n"), std::string::npos) << settings;
  }

  TempFolder folder_{"manovo2-wayland"};
  std::unique_ptr<WestonSession> weston_;
  std::filesystem::path program_;
};

// Weston places a new X11 window itself and draws its frame inside a
// window that includes a shadow, so the place is not checked here: only that
// the program is an X11 client there and that a session end ends it with its
// settings written.
TEST_F(WaylandSessionTest, WithNoPlatformChosenRunsOnXWayland) {
  std::unique_ptr<ChildProcess> program = StartProgram({});
  ASSERT_TRUE(program);
  ASSERT_TRUE(WaitFor([&] { return !X11MainWindow().empty(); }, kProgramWait))
      << "no X11 window of the program on " << weston_->x11Display() << "\n"
      << X11("xwininfo -root -tree");
  kill(program->pid(), SIGTERM);
  ASSERT_TRUE(program->WaitForExit(kProgramWait)) << "a session end ends the program";
  const std::string settings = Settings();
  EXPECT_NE(settings.find("significantdigits_str="), std::string::npos) << "the session end wrote nothing\n"
                                                                        << settings;
}

TEST_F(WaylandSessionTest, NativelyOnWaylandASessionEndKeepsTheStoredPlace) {
  std::unique_ptr<ChildProcess> program = StartProgram({"QT_QPA_PLATFORM=wayland"});
  ASSERT_TRUE(program);
  ASSERT_TRUE(WaitFor([&] { return ProgramListening(program->pid()); }, kProgramWait)) << "the program did not come up";
  EXPECT_TRUE(X11MainWindow().empty()) << "the window should be a Wayland one";
  ASSERT_NO_FATAL_FAILURE(EndSessionAndKeepStoredPlace(*program));
}

}  // namespace
}  // namespace manovo2
