#include "desktop/tray.h"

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

void SetTrayMode(MainWindowState& state, DesktopPlatform& platform, bool leave) {
  state.StayInTrayChecked = !leave;
  platform.SetMenuChecked(MenuCheck::kStayInTray, state.StayInTrayChecked);
  state.ExitCaption = leave ? kExitCaptionTrayOff : kExitCaptionTrayOn;
  platform.SetExitCaption(state.ExitCaption);
  if (leave) {
    RemoveTrayIcon(state, platform);
  } else {
    AddTrayIcon(state, platform);
  }
}

void MenuSetupStayInTrayClick(MainWindowState& state, DesktopPlatform& platform) {
  SetTrayMode(state, platform, state.StayInTrayChecked);
}

void TrayIconMouse(DesktopPlatform& platform, TrayMouse event) {
  if (event != TrayMouse::kLeftPress) return;
  // The cursor is read first: the menu opens where the press happened.
  const ScreenPoint at = platform.CursorPosition();
  // Without the foreground the menu would not close on a click elsewhere.
  platform.Activate();
  platform.PopupTrayMenu(at);
}

void TaskbarCreated(MainWindowState& state, DesktopPlatform& platform) {
  state.TrayIconShown = false;
  AddTrayIcon(state, platform);
}

void TrayHostLost(MainWindowState& state, DesktopPlatform& platform) {
  if (!state.TrayIconShown) return;
  RemoveTrayIcon(state, platform);
  platform.Show();
}

void PupMenuOpenClick(DesktopPlatform& platform) {
  platform.Show();
  platform.Restore();
}

}  // namespace manovo2
