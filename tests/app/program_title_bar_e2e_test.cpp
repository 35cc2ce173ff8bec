// The real program's title bars as the window manager is told of them: the
// main window offers move, minimize and close, the version dialog move and
// close, neither a resize or a maximize, also after Qt has written the
// window's hints again (a stay-on-top change, a new X window); and what
// openbox and icewm then allow.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "tests/app/program_harness.h"

namespace manovo2 {
namespace {

using namespace program_test;
using testing_support::CommandOutput;
using testing_support::WaitFor;

// The Motif hint bits (functions, decorations) the window managers read.
constexpr std::uint32_t kMove = 1U << 2;
constexpr std::uint32_t kMinimize = 1U << 3;
constexpr std::uint32_t kClose = 1U << 5;
constexpr std::uint32_t kBorder = 1U << 1;
constexpr std::uint32_t kTitle = 1U << 3;
constexpr std::uint32_t kMenu = 1U << 4;
constexpr std::uint32_t kMinimizeButton = 1U << 5;

struct TitleBar {
  std::uint32_t functions = 0;
  std::uint32_t decorations = 0;
  bool operator==(const TitleBar&) const = default;
};

constexpr TitleBar kMainWindow{kMove | kMinimize | kClose, kBorder | kTitle | kMenu | kMinimizeButton};
constexpr TitleBar kVersionDialog{kMove | kClose, kBorder | kTitle | kMenu};

// Both parts of _MOTIF_WM_HINTS as xprop prints them
// ("... = 0x3, 0x2c, 0x3a, 0x0, 0x0"); nullopt without both.
std::optional<TitleBar> MotifTitleBar(const std::string& window) {
  const std::string text = CommandOutput("xprop -id " + window + " _MOTIF_WM_HINTS");
  const std::size_t equals = text.find(" = ");
  if (equals == std::string::npos) return std::nullopt;
  char* end = nullptr;
  const unsigned long flags = std::strtoul(text.c_str() + equals + 3, &end, 0);
  const unsigned long functions = std::strtoul(end + 1, &end, 0);
  const unsigned long decorations = std::strtoul(end + 1, &end, 0);
  if ((flags & 3) != 3) return std::nullopt;
  return TitleBar{static_cast<std::uint32_t>(functions), static_cast<std::uint32_t>(decorations)};
}

std::string Text(const std::optional<TitleBar>& bar) {
  if (!bar) return "no functions and decorations";
  return "functions " + std::to_string(bar->functions) + ", decorations " + std::to_string(bar->decorations);
}

// Qt writes the hints before the window manager hears of them, and the
// program puts them right at once after: waited for, not taken as read.
void ExpectTitleBar(const std::string& window, const TitleBar& wanted) {
  std::optional<TitleBar> seen;
  EXPECT_TRUE(WaitFor([&] { return (seen = MotifTitleBar(window)) == wanted; }, kWindowWait))
      << window << ": " << Text(seen) << "; wanted " << Text(wanted);
}

// What the window manager then allows (_NET_WM_ALLOWED_ACTIONS), which is
// what a click does: openbox draws a disabled maximize button where a
// minimize button stands between it and the title, and keeps minimize on a
// dialog whatever the hints say. Every window here can be closed: the list
// is there once close is in it.
std::string AllowedActions(const std::string& window) {
  std::string allowed;
  EXPECT_TRUE(WaitFor(
      [&] {
        allowed = CommandOutput("xprop -id " + window + " _NET_WM_ALLOWED_ACTIONS");
        return allowed.find("_NET_WM_ACTION_CLOSE") != std::string::npos;
      },
      kWindowWait))
      << allowed;
  return allowed;
}

void ExpectNoResizeOrMaximize(const std::string& window) {
  const std::string allowed = AllowedActions(window);
  for (const char* action : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
    EXPECT_EQ(allowed.find(action), std::string::npos) << action << " in " << allowed;
}

bool Above(const std::string& window) {
  return CommandOutput("xprop -id " + window + " _NET_WM_STATE").find("_NET_WM_STATE_ABOVE") != std::string::npos;
}

std::string VisibleWindowNamed(const std::string& name) {
  const std::string found = CommandOutput("xdotool search --onlyvisible --name '^" + name + "$'");
  return found.substr(0, found.find('\n'));
}

TEST_F(ProgramTest, TitleBarsOfferTheDesignedButtonsAfterEveryRewriteOfTheHints) {
  // No settings file: the program starts in the tray, and a close hides it.
  Start();
  ASSERT_TRUE(WaitFor([] { return EmbeddedTrayIcon().has_value(); }, kWindowWait));
  ASSERT_EQ(RunToEnd(kWindowWait), 0);
  std::string window;
  ASSERT_TRUE(WaitFor([&] { return !(window = MainWindowId()).empty() && IsViewable(window); }, kWindowWait));
  {
    SCOPED_TRACE("first shown");
    ExpectTitleBar(window, kMainWindow);
    ExpectNoResizeOrMaximize(window);
    const std::string allowed = AllowedActions(window);
    EXPECT_NE(allowed.find("_NET_WM_ACTION_MINIMIZE"), std::string::npos) << allowed;
  }
  for (const bool above : {true, false}) {
    SCOPED_TRACE(above ? "stay on top turned on" : "stay on top turned off");
    CommandOutput("xdotool windowactivate --sync " + window + " key --delay 100 alt+s t");
    ASSERT_TRUE(WaitFor([&] { return Above(window) == above; }, kWindowWait));
    ExpectTitleBar(window, kMainWindow);
    ExpectNoResizeOrMaximize(window);
  }

  // Qt makes a new X window at the next showing, after the flags changed.
  CommandOutput("xdotool windowactivate --sync " + window + " key alt+F4");
  ASSERT_TRUE(WaitFor([&] { return !IsViewable(window); }, kWindowWait));
  ASSERT_EQ(RunToEnd(kWindowWait), 0);
  const std::string before = window;
  ASSERT_TRUE(WaitFor([&] { return !(window = MainWindowId()).empty() && IsViewable(window); }, kWindowWait));
  {
    SCOPED_TRACE(window == before ? "shown again" : "shown again in a new X window");
    ExpectTitleBar(window, kMainWindow);
    ExpectNoResizeOrMaximize(window);
  }

  CommandOutput("xdotool windowactivate --sync " + window + " key --delay 100 alt+a v");
  std::string dialog;
  ASSERT_TRUE(WaitFor([&] { return !(dialog = VisibleWindowNamed("バージョン表示")).empty(); }, kWindowWait));
  {
    SCOPED_TRACE("version dialog");
    ExpectTitleBar(dialog, kVersionDialog);
    ExpectNoResizeOrMaximize(dialog);
  }
  CommandOutput("xdotool windowactivate --sync " + dialog + " key Return");
  EXPECT_TRUE(WaitFor([] { return VisibleWindowNamed("バージョン表示").empty(); }, kWindowWait));
}

// icewm takes the Motif hints as they stand: a resize it offers (with
// handles around the window) is one the program left in them. Its hide and
// rollup buttons come with minimize, whatever the hints say.
TEST_F(ProgramTest, OnIcewmTheFixedWindowsOfferNoResize) {
  const std::unique_ptr<testing_support::ChildProcess> icewm = Run({"icewm", "--replace"}, "icewm");
  ASSERT_TRUE(WaitFor(
      [] {
        const std::string check = CommandOutput("xprop -root _NET_SUPPORTING_WM_CHECK");
        const std::size_t id = check.find("# ");
        if (id == std::string::npos) return false;
        const std::string owner = check.substr(id + 2, check.find_first_of(" \n", id + 2) - (id + 2));
        return CommandOutput("xprop -id " + owner + " _NET_WM_NAME").find("IceWM") != std::string::npos;
      },
      kWindowWait));
  ASSERT_TRUE(desktop_->WindowManagerAnswered());
  WriteSettings("[Setup]\r\nStayInTrayAtRun=0\r\nLeft=200\r\nTop=100\r\n");
  Start();
  std::string window;
  ASSERT_TRUE(WaitFor([&] { return !(window = MainWindowId()).empty() && IsViewable(window); }, kWindowWait));
  ExpectTitleBar(window, kMainWindow);
  std::string allowed = AllowedActions(window);
  EXPECT_NE(allowed.find("_NET_WM_ACTION_MINIMIZE"), std::string::npos) << allowed;
  for (const char* action : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ"})
    EXPECT_EQ(allowed.find(action), std::string::npos) << action << " in " << allowed;

  CommandOutput("xdotool windowactivate --sync " + window + " key --delay 100 alt+a v");
  std::string dialog;
  ASSERT_TRUE(WaitFor([&] { return !(dialog = VisibleWindowNamed("バージョン表示")).empty(); }, kWindowWait));
  ExpectTitleBar(dialog, kVersionDialog);
  allowed = AllowedActions(dialog);
  for (const char* action : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MINIMIZE"})
    EXPECT_EQ(allowed.find(action), std::string::npos) << action << " in " << allowed;
  CommandOutput("xdotool windowactivate --sync " + dialog + " key Return");
}

}  // namespace
}  // namespace manovo2
