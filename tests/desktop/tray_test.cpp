// Tray mode, the tray icon and the desktop's tray events, run against the
// recording desktop.
#include "desktop/lifecycle.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/desktop/recording_platform.h"

namespace manovo2 {
namespace {

using testing_support::Log;
using testing_support::RecordingPlatform;

const std::string kAddIcon = "AddTrayIcon(左クリックでメニュー)";

class TrayTest : public ::testing::Test {
 protected:
  bool WritesSomething() const {
    return std::any_of(fake.log.begin(), fake.log.end(), [](auto& step) { return step.starts_with("Write("); });
  }

  RecordingPlatform fake;
  MainWindowLifecycle window{fake, fake.settings};
  MainWindowState& state = window.State();
  DesktopEvents& desktop = window;
};

TEST_F(TrayTest, IconIsAddedAndRemovedOnlyOnce) {
  window.AddTrayIcon();
  window.AddTrayIcon();
  EXPECT_TRUE(state.trayIconShown);
  window.RemoveTrayIcon();
  window.RemoveTrayIcon();
  EXPECT_FALSE(state.trayIconShown);
  EXPECT_EQ(fake.log, (Log{kAddIcon, "RemoveTrayIcon"}));
}

TEST_F(TrayTest, SettingTheModeInForceAgainChangesNothingMore) {
  window.SetTrayMode(TrayMode::kOn);
  window.SetTrayMode(TrayMode::kOn);
  EXPECT_EQ(fake.Take(), (Log{"Check(StayInTray=1)", kAddIcon, "SetExitCaption(閉じる(&C))", "Check(StayInTray=1)",
                              "SetExitCaption(閉じる(&C))"}));
  window.SetTrayMode(TrayMode::kOff);
  window.SetTrayMode(TrayMode::kOff);
  EXPECT_EQ(fake.Take(), (Log{"Check(StayInTray=0)", "RemoveTrayIcon", "SetExitCaption(終了(&E))",
                              "Check(StayInTray=0)", "SetExitCaption(終了(&E))"}));
}

TEST_F(TrayTest, MenuClickSwitchesTrayModeOverAndWritesNoSetting) {
  window.ToggleTrayMode();
  EXPECT_EQ(state.exitCaption, "閉じる(&C)");
  window.ToggleTrayMode();
  EXPECT_EQ(state.exitCaption, "終了(&E)");
  EXPECT_EQ(fake.log, (Log{"Check(StayInTray=1)", kAddIcon, "SetExitCaption(閉じる(&C))", "Check(StayInTray=0)",
                           "RemoveTrayIcon", "SetExitCaption(終了(&E))"}));
  EXPECT_FALSE(WritesSomething());
}

TEST_F(TrayTest, OnlyALeftPressOpensTheMenuAtTheCursorAfterTakingTheForeground) {
  struct MouseCase {
    TrayMouse event;
    Log steps;
  };
  for (const MouseCase& c :
       {MouseCase{TrayMouse::kLeftPress, {"MoveToCurrentWorkspace", "Activate", "PopupTrayMenu(300,700)"}},
        MouseCase{TrayMouse::kRightPress, {}}, MouseCase{TrayMouse::kLeftDoubleClick, {}},
        MouseCase{TrayMouse::kMiddlePress, {}}, MouseCase{TrayMouse::kOther, {}}}) {
    desktop.TrayIconMouse(c.event);
    EXPECT_EQ(fake.Take(), c.steps) << "event " << static_cast<int>(c.event);
  }
}

// A host that opens the attached menu itself does so on its own click (or
// shows no menus at all, as swaybar): a left click, the one every host
// passes on, opens the window, so "開く(&O)" is always within reach.
TEST_F(TrayTest, WhereTheHostOpensTheMenuALeftPressOpensTheWindow) {
  fake.trayMenuAttached = true;
  struct MouseCase {
    TrayMouse event;
    Log steps;
  };
  for (const MouseCase& c :
       {MouseCase{TrayMouse::kLeftPress, {"PrepareShowOnCurrentWorkspace", "Show", "Restore", "Activate"}},
        MouseCase{TrayMouse::kRightPress, {}}, MouseCase{TrayMouse::kMiddlePress, {}},
        MouseCase{TrayMouse::kLeftDoubleClick, {}}, MouseCase{TrayMouse::kOther, {}}}) {
    desktop.TrayIconMouse(c.event);
    EXPECT_EQ(fake.Take(), c.steps) << "event " << static_cast<int>(c.event);
  }
}

TEST_F(TrayTest, TrayRestartAddsExactlyOneIconWhateverTheStateBefore) {
  for (const bool iconShown : {false, true}) {
    for (const bool trayMode : {false, true}) {
      state.trayIconShown = iconShown;
      state.stayInTrayChecked = trayMode;
      state.exitCaption = iconShown ? "閉じる(&C)" : "終了(&E)";
      const Log caption = iconShown ? Log{} : Log{"SetExitCaption(閉じる(&C))"};
      desktop.TrayHostAppeared();
      Log expected{kAddIcon};
      expected.insert(expected.end(), caption.begin(), caption.end());
      EXPECT_EQ(fake.Take(), expected) << "icon " << iconShown << ", mode " << trayMode;
      EXPECT_EQ(state.exitCaption, "閉じる(&C)") << "a close now hides";
      EXPECT_TRUE(state.trayIconShown);
      EXPECT_EQ(state.stayInTrayChecked, trayMode) << "tray mode is not touched";
    }
  }
}

TEST_F(TrayTest, AfterTrayRestartWithModeOffACloseHidesUntilModeIsSwitchedTwice) {
  state.exitCaption = "終了(&E)";  // tray mode off, no icon
  desktop.TrayHostAppeared();
  EXPECT_FALSE(window.CloseRequested());
  window.ToggleTrayMode();
  window.ToggleTrayMode();
  fake.Take();
  EXPECT_TRUE(window.CloseRequested());
  EXPECT_EQ(fake.log.back(), "EndProgram");
}

// "開く(&O)" and a second start show the window the same way, after bringing
// it to the user's workspace; the second start then hands over its
// launcher's token with the foreground request.
TEST_F(TrayTest, OpenShowsThenRestoresAndASecondStartPassesItsTokenOn) {
  RunningCopy& copy = window;
  copy.ShowAndRestoreWindow();
  copy.TakeForeground("launcher-7_x");
  copy.TakeForeground("");
  EXPECT_EQ(fake.log, (Log{"PrepareShowOnCurrentWorkspace", "Show", "Restore", "Activate(launcher-7_x)", "Activate"}));
}

TEST_F(TrayTest, WithoutTrayHostAStartInTrayStaysVisibleAndACloseEnds) {
  fake.trayAvailable = false;
  window.SetUpWindow(fake);
  EXPECT_TRUE(fake.visible);
  EXPECT_TRUE(fake.showWindowAtStart);
  EXPECT_EQ(state.exitCaption, "終了(&E)") << "a close ends the program, so the item says so";
  EXPECT_EQ(std::count(fake.log.begin(), fake.log.end(), "SetExitCaption(閉じる(&C))"), 0);
  fake.Take();
  EXPECT_TRUE(window.CloseRequested());
  EXPECT_EQ(fake.log.back(), "EndProgram");
  EXPECT_TRUE(fake.visible) << "never hidden";
}

TEST_F(TrayTest, ATrayHostAppearingLaterGetsTheIconAndClosesHideAgain) {
  fake.trayAvailable = false;
  window.SetUpWindow(fake);
  fake.trayAvailable = true;
  fake.Take();
  desktop.TrayHostAppeared();
  EXPECT_EQ(fake.Take(), (Log{kAddIcon, "SetExitCaption(閉じる(&C))"}));
  EXPECT_EQ(state.exitCaption, "閉じる(&C)");
  EXPECT_FALSE(window.CloseRequested());
  EXPECT_EQ(fake.log, (Log{"Hide"}));
}

TEST_F(TrayTest, ALostTrayHostBringsTheHiddenWindowBackAndClosesEndAgain) {
  window.SetUpWindow(fake);  // hidden in the tray
  fake.Take();
  desktop.TrayHostLost();
  EXPECT_EQ(fake.Take(), (Log{"RemoveTrayIcon", "SetExitCaption(終了(&E))", "Show"}));
  EXPECT_EQ(state.exitCaption, "終了(&E)");
  EXPECT_TRUE(window.CloseRequested());
  EXPECT_EQ(fake.log.back(), "EndProgram");
  fake.Take();
  desktop.TrayHostLost();
  EXPECT_EQ(fake.log, Log{}) << "no icon, nothing to lose";
}

}  // namespace
}  // namespace manovo2
