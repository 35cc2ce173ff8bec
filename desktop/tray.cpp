#include "desktop/tray.h"

#include <string_view>

#include "desktop/lifecycle_texts.h"

namespace manovo2 {

void AddTrayIcon(MainWindowState& state, DesktopPlatform& platform) {
  if (state.TrayIconShown || !platform.TrayAvailable()) return;
  state.TrayIconShown = true;
  platform.AddTrayIcon(kTrayTip);
}

void RemoveTrayIcon(MainWindowState& state, DesktopPlatform& platform) {
  if (!state.TrayIconShown) return;
  state.TrayIconShown = false;
  platform.RemoveTrayIcon();
}

namespace {

// The exit item says what a close will do: "閉じる(&C)" only hides the window,
// which happens exactly while the icon is shown.
std::string_view ExitCaptionFor(const MainWindowState& state) {
  return state.TrayIconShown ? kExitCaptionTrayOn : kExitCaptionTrayOff;
}

// After the icon came or went outside SetTrayMode: the caption follows when
// it has to change.
void FollowExitCaption(MainWindowState& state, DesktopPlatform& platform) {
  if (state.ExitCaption == ExitCaptionFor(state)) return;
  state.ExitCaption = ExitCaptionFor(state);
  platform.SetExitCaption(state.ExitCaption);
}

}  // namespace

void SetTrayMode(MainWindowState& state, DesktopPlatform& platform, TrayMode mode) {
  state.StayInTrayChecked = mode == TrayMode::kOn;
  platform.SetMenuChecked(MenuCheck::kStayInTray, state.StayInTrayChecked);
  if (mode == TrayMode::kOn) {
    AddTrayIcon(state, platform);
  } else {
    RemoveTrayIcon(state, platform);
  }
  // Without a tray host no icon was added, and a close ends the program.
  state.ExitCaption = ExitCaptionFor(state);
  platform.SetExitCaption(state.ExitCaption);
}

void ToggleTrayMode(MainWindowState& state, DesktopPlatform& platform) {
  SetTrayMode(state, platform, state.StayInTrayChecked ? TrayMode::kOff : TrayMode::kOn);
}

void TrayIconMouse(DesktopPlatform& platform, TrayMouse event) {
  if (event != TrayMouse::kLeftPress) return;
  // The cursor is read first: the menu opens where the press happened.
  const ScreenPoint at = platform.CursorPosition();
  // Without the foreground the menu would not close on a click elsewhere.
  platform.Activate();
  platform.PopupTrayMenu(at);
}

void TrayHostRestarted(MainWindowState& state, DesktopPlatform& platform) {
  state.TrayIconShown = false;
  AddTrayIcon(state, platform);
  FollowExitCaption(state, platform);
}

void TrayHostLost(MainWindowState& state, DesktopPlatform& platform) {
  if (!state.TrayIconShown) return;
  RemoveTrayIcon(state, platform);
  FollowExitCaption(state, platform);
  platform.Show();
}

void ShowAndRestoreWindow(DesktopPlatform& platform) {
  platform.Show();
  platform.Restore();
}

}  // namespace manovo2
