// The real program on a private X server with a window manager and a tray
// host, all started by the test: the tray icon, its menu, and one running
// copy per user.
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
#include <set>
#include <sstream>
#include <thread>

#include "tests/app/program_harness.h"

namespace manovo2 {
namespace {

using namespace std::chrono_literals;
using namespace program_test;
using testing_support::CommandOutput;
using testing_support::WaitFor;

TEST_F(ProgramTest, FirstStartLivesInTheTrayAndALeftClickOpensItsMenu) {
  Start();
  ASSERT_TRUE(SettledTrayIcon(kWindowWait)) << "no tray icon";
  const std::string mainWindow = MainWindowId();  // none yet, or one not mapped
  EXPECT_TRUE(mainWindow.empty() || !IsViewable(mainWindow));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "manovo2.ini"));  // nothing written before a real close

  ASSERT_TRUE(ClickTrayIcon(3));
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(OpenPopups(mainWindow), 0) << "the right button opens nothing";

  ASSERT_TRUE(ClickTrayIcon(1));
  EXPECT_TRUE(WaitFor([&] { return OpenPopups(mainWindow) == 1; }, kWindowWait)) << "no tray menu\n"
                                                                                 << ProgramWindowsText();
  CommandOutput("xdotool key Escape");
}

TEST_F(ProgramTest, SecondStartShowsTheHiddenWindowAndEnds) {
  Start();
  ASSERT_TRUE(WaitFor([] { return EmbeddedTrayIcon().has_value(); }, kWindowWait));
  const std::string hidden = MainWindowId();  // none yet, or one not mapped
  ASSERT_TRUE(hidden.empty() || !IsViewable(hidden));
  EXPECT_EQ(RunToEnd(kWindowWait), 0);
  EXPECT_TRUE(WaitFor(MainWindowViewable, kWindowWait));
  EXPECT_EQ(started_.size(), 1u);
}

TEST_F(ProgramTest, AfterKillNineANewStartIsAFirstStart) {
  const pid_t first = Start();
  ASSERT_TRUE(WaitFor([] { return EmbeddedTrayIcon().has_value(); }, kWindowWait));
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  started_.clear();
  ASSERT_TRUE(WaitFor([] { return !EmbeddedTrayIcon().has_value(); }, kWindowWait));

  const pid_t second = Start();
  EXPECT_TRUE(WaitFor([] { return EmbeddedTrayIcon().has_value(); }, kWindowWait)) << "the new start did not come up";
  EXPECT_EQ(waitpid(second, nullptr, WNOHANG), 0) << "the new start ended as if another copy ran";
}

TEST_F(ProgramTest, SigtermEndsTheProgramAndWritesItsSettings) {
  const pid_t pid = Start();
  ASSERT_TRUE(WaitFor([] { return EmbeddedTrayIcon().has_value(); }, kWindowWait));
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_TRUE(WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, kWindowWait));
  started_.clear();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadSettings(),
            "[Setup]\r\nAvoidMaximizedFromShortCut=1\r\nTop=16\r\nLeft=16\r\n"
            "significantdigits_str=%-4.5g\r\nexponentdigits_str=%3.3e\r\n");
}

// What the tray host's comings and goings drive: a window hidden in the
// tray comes back when its host goes, and the icon docks in the next host.
TEST_F(ProgramTest, AWindowInTheTrayShowsWhenTheHostGoesAndItsIconDocksInTheNext) {
  Start();
  ASSERT_TRUE(WaitFor([] { return EmbeddedTrayIcon().has_value(); }, kWindowWait));
  ASSERT_FALSE(MainWindowViewable());
  ASSERT_TRUE(desktop_->StopTrayHost());
  EXPECT_TRUE(WaitFor(MainWindowViewable, kWindowWait)) << "the window stayed out of reach";
  ASSERT_TRUE(desktop_->StartTrayHost());
  EXPECT_TRUE(WaitFor([] { return EmbeddedTrayIcon().has_value(); }, kWindowWait)) << "no icon in the new host";
}

// The font files of the given paths that process `pid` has mapped.
std::set<std::string> MappedFiles(pid_t pid, const std::set<std::string>& candidates) {
  std::set<std::string> mapped;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    const std::size_t path = line.find('/');
    if (path == std::string::npos) continue;
    const std::string file = std::filesystem::weakly_canonical(line.substr(path)).string();
    if (candidates.count(file)) mapped.insert(file);
  }
  return mapped;
}

// One Japanese face serves every glyph the window shows; a second one would
// cost its megabytes for nothing.
TEST_F(ProgramTest, TheShownWindowLoadsOneJapaneseFace) {
  std::set<std::string> japanese;
  std::istringstream list(CommandOutput("fc-list :lang=ja file"));
  for (std::string line; std::getline(list, line);) {
    while (!line.empty() && (line.back() == ' ' || line.back() == ':')) line.pop_back();
    japanese.insert(std::filesystem::weakly_canonical(line).string());
  }
  ASSERT_GE(japanese.size(), 2u) << "needs two Japanese fonts installed to tell";
  const pid_t pid = Start();
  ASSERT_TRUE(WaitFor([] { return EmbeddedTrayIcon().has_value(); }, kWindowWait));
  ASSERT_EQ(RunToEnd(kWindowWait), 0);  // a second start shows the window
  ASSERT_TRUE(WaitFor(MainWindowViewable, kWindowWait));
  // The face is loaded for the first paint.
  std::set<std::string> mapped;
  ASSERT_TRUE(WaitFor([&] { return !(mapped = MappedFiles(pid, japanese)).empty(); }, kWindowWait));
  EXPECT_EQ(mapped.size(), 1u) << testing::PrintToString(mapped);
}

// Without any X server (the offscreen platform stands in for a display
// server the program cannot query): no tray, so the window shows, a second
// start still reaches the running copy, and nothing crashes.
TEST(ProgramWithoutX, RunsAndAnswersASecondStart) {
  char folder[] = "/tmp/manovo2-nox-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::filesystem::path base = folder;
  std::filesystem::copy_file(MANOVO2_PROGRAM_PATH, base / "manovo2");
  std::filesystem::create_directory(base / "run");
  chmod((base / "run").c_str(), 0700);
  auto start = [&] {
    const pid_t pid = fork();
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      unsetenv("DISPLAY");
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      setenv("XDG_RUNTIME_DIR", (base / "run").c_str(), 1);
      setenv("HOME", (base / "run").c_str(), 1);
      const int log = open((base / "program.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      dup2(log, 1);
      dup2(log, 2);
      execl((base / "manovo2").c_str(), "manovo2", nullptr);
      _exit(127);
    }
    return pid;
  };
  auto ended = [](pid_t pid, int& status) { return waitpid(pid, &status, WNOHANG) == pid; };

  const pid_t first = start();
  int status = 0;
  EXPECT_FALSE(WaitFor([&] { return ended(first, status); }, std::chrono::milliseconds(1500)))
      << "the first copy ended (status " << status << ")";
  const pid_t second = start();
  EXPECT_TRUE(WaitFor([&] { return ended(second, status); }, kWindowWait));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  kill(first, SIGTERM);
  EXPECT_TRUE(WaitFor([&] { return ended(first, status); }, kWindowWait));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  kill(first, SIGKILL);
  waitpid(first, nullptr, WNOHANG);
  std::error_code ignored;
  std::filesystem::remove_all(base, ignored);
}

}  // namespace
}  // namespace manovo2
