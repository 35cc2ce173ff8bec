// The real program in a sway session that the test starts itself
// (headless), natively on Wayland and under XWayland. sway can move no
// window to another workspace on a program's request, and by default only
// marks a window that asks for the focus from another workspace: a second
// start must still bring the window to the workspace the user is on, with
// the focus.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/sway_session.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

namespace manovo2 {
namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::SwaySession;
using testing_support::TempFolder;
using testing_support::WaitFor;

// Long enough for a sanitizer build on a loaded machine of two cores;
// waited out only on a fault.
constexpr auto kProgramWait = 60s;

struct PlatformCase {
  const char* platform;  // QT_QPA_PLATFORM
  const char* window;    // how sway's tree names the program's window
};

void PrintTo(const PlatformCase& c, std::ostream* out) { *out << c.platform; }

// Where sway's tree has the program's window: the workspace that holds it
// and whether it has the focus. sway prints a window's "focused" before its
// names, and every window after the workspace that holds it.
struct WindowPlace {
  std::string workspace;
  bool focused = false;
};

std::optional<WindowPlace> FindWindow(const std::string& tree, const std::string& window) {
  const std::size_t named = tree.find(window);
  if (named == std::string::npos) return std::nullopt;
  const std::string focusedKey = "\"focused\": ";
  const std::size_t focused = tree.rfind(focusedKey, named);
  const std::size_t workspace = tree.rfind("\"type\": \"workspace\"", named);
  if (focused == std::string::npos || workspace == std::string::npos) return std::nullopt;
  const std::string nameKey = "\"name\": \"";
  const std::size_t name = tree.find(nameKey, workspace);
  if (name == std::string::npos || name > named) return std::nullopt;
  const std::size_t nameStart = name + nameKey.size();
  return WindowPlace{tree.substr(nameStart, tree.find('"', nameStart) - nameStart),
                     tree.compare(focused + focusedKey.size(), 4, "true") == 0};
}

class SwaySecondStartTest : public ::testing::TestWithParam<PlatformCase> {
 protected:
  void SetUp() override {
    std::string why;
    sway_ = SwaySession::Start(folder_.path(), why);
    if (!sway_) GTEST_SKIP() << "no sway session to test in: " << why;
    program_ = folder_.path() / "manovo2";
    std::filesystem::copy_file(MANOVO2_PROGRAM_PATH, program_);
    const std::filesystem::path settings = folder_.path() / "manovo2.ini";
    std::ofstream(settings, std::ios::binary) << "[Setup]\r\nStayInTrayAtRun=0\r\n";
    ASSERT_TRUE(sway_->GiveToSessionUser(program_) && sway_->GiveToSessionUser(settings));
  }

  std::unique_ptr<ChildProcess> Run(const std::string& logName) const {
    return ChildProcess::Start(sway_->AsSessionUser({program_.string()}), folder_.path() / (logName + ".log"),
                               sway_->Environment({std::string("QT_QPA_PLATFORM=") + GetParam().platform}));
  }

  // Whether the program's main window is on workspace `workspace` and has
  // the focus.
  bool WindowFocusedOn(const std::string& workspace) const {
    const std::optional<WindowPlace> place = FindWindow(sway_->Tree(), GetParam().window);
    return place && place->workspace == workspace && place->focused;
  }

  TempFolder folder_{"manovo2-sway"};
  std::unique_ptr<SwaySession> sway_;
  std::filesystem::path program_;
};

TEST_P(SwaySecondStartTest, BringsTheWindowToTheUsersWorkspaceWithTheFocus) {
  std::unique_ptr<ChildProcess> first = Run("first");
  ASSERT_TRUE(first);
  ASSERT_TRUE(WaitFor([&] { return WindowFocusedOn("1"); }, kProgramWait)) << "the window did not open on workspace 1";
  ASSERT_TRUE(sway_->Command("workspace 3"));
  ASSERT_TRUE(WaitFor([&] { return !WindowFocusedOn("1"); }, kProgramWait)) << "the user did not leave workspace 1";
  // Under XWayland the focus leaves the window a moment after sway says so.
  if (GetParam().platform == std::string("xcb")) {
    ASSERT_TRUE(WaitFor([&] { return sway_->X11("xprop -root _NET_ACTIVE_WINDOW").find("# 0x0") != std::string::npos; },
                        kProgramWait))
        << sway_->X11("xprop -root _NET_ACTIVE_WINDOW");
  }

  std::unique_ptr<ChildProcess> second = Run("second");
  ASSERT_TRUE(second);
  ASSERT_TRUE(second->WaitForExit(kProgramWait)) << "the second start did not end";
  // Focused on workspace 3: the user is there too.
  EXPECT_TRUE(WaitFor([&] { return WindowFocusedOn("3"); }, 10s))
      << "the window did not come to the user's workspace 3 with the focus\n"
      << sway_->Tree();
  kill(first->pid(), SIGTERM);
  EXPECT_TRUE(first->WaitForExit(kProgramWait));
}

INSTANTIATE_TEST_SUITE_P(Platforms, SwaySecondStartTest,
                         ::testing::Values(PlatformCase{"wayland", "\"app_id\": \"manovo2\""},
                                           PlatformCase{"xcb", "\"class\": \"manovo2\""}),
                         [](const auto& info) { return std::string(info.param.platform); });

}  // namespace
}  // namespace manovo2
