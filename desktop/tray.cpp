// The tray icon and tray mode: small state changes over TrayIconShown and
// two menu items.
#include <string_view>

#include "desktop/lifecycle.h"
#include "desktop/lifecycle_texts.h"

namespace manovo2 {
namespace {

// The exit item says what a close will do: "閉じる(&C)" only hides the window,
// which happens exactly while the icon is shown.
std::string_view ExitCaptionFor(const MainWindowState& state) {
  return state.trayIconShown ? kExitCaptionTrayOn : kExitCaptionTrayOff;
}

}  // namespace

void MainWindowLifecycle::AddTrayIcon() {
  if (state_.trayIconShown || !platform_.TrayAvailable()) return;
  state_.trayIconShown = true;
  platform_.AddTrayIcon(kTrayTip);
}

void MainWindowLifecycle::RemoveTrayIcon() {
  if (!state_.trayIconShown) return;
  state_.trayIconShown = false;
  platform_.RemoveTrayIcon();
}

// After the icon came or went outside SetTrayMode: the caption follows when
// it has to change.
void MainWindowLifecycle::FollowExitCaption() {
  if (state_.exitCaption == ExitCaptionFor(state_)) return;
  state_.exitCaption = ExitCaptionFor(state_);
  platform_.SetExitCaption(state_.exitCaption);
}

void MainWindowLifecycle::SetTrayMode(TrayMode mode) {
  state_.stayInTrayChecked = mode == TrayMode::kOn;
  platform_.SetMenuChecked(MenuCheck::kStayInTray, state_.stayInTrayChecked);
  if (mode == TrayMode::kOn) {
    AddTrayIcon();
  } else {
    RemoveTrayIcon();
  }
  // Without a tray host no icon was added, and a close ends the program.
  state_.exitCaption = ExitCaptionFor(state_);
  platform_.SetExitCaption(state_.exitCaption);
}

void MainWindowLifecycle::ToggleTrayMode() { SetTrayMode(state_.stayInTrayChecked ? TrayMode::kOff : TrayMode::kOn); }

void MainWindowLifecycle::TrayIconMouse(TrayMouse event) {
  if (event != TrayMouse::kLeftPress) return;
  // Where the host opens the menu (or shows none, as swaybar), the left
  // click that every host passes on opens the window.
  if (platform_.TrayMenuAttached()) {
    ShowAndRestoreWindow();
    platform_.Activate({});
    return;
  }
  // The cursor is read first: the menu opens where the press happened.
  const ScreenPoint at = platform_.CursorPosition();
  // Without the foreground the menu would not close on a click elsewhere;
  // a window shown on another workspace comes along rather than be
  // activated out of sight.
  platform_.MoveToCurrentWorkspace();
  platform_.Activate({});
  platform_.PopupTrayMenu(at);
}

// A host that appears is treated like a restarted taskbar.
void MainWindowLifecycle::TrayHostAppeared() {
  state_.trayIconShown = false;
  AddTrayIcon();
  FollowExitCaption();
}

void MainWindowLifecycle::TrayHostLost() {
  if (!state_.trayIconShown) return;
  RemoveTrayIcon();
  FollowExitCaption();
  platform_.Show();
}

}  // namespace manovo2
