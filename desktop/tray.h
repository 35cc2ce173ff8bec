// Tray mode and the tray icon: small state changes over TrayIconShown and
// two menu items, issued to the desktop through DesktopPlatform.
#pragma once

#include "desktop/desktop_platform.h"
#include "desktop/lifecycle_state.h"

namespace manovo2 {

// Adds the icon unless it is already shown. Without a tray host nothing is
// added and TrayIconShown stays false, so a close still ends the program
// instead of hiding the window out of reach; TrayHostAppeared adds it later.
void AddTrayIcon(MainWindowState& state, DesktopPlatform& platform);
// Removes the icon when it is shown; otherwise nothing.
void RemoveTrayIcon(MainWindowState& state, DesktopPlatform& platform);

enum class TrayMode { kOn, kOff };

// kOff: mark off, icon removed, exit caption "終了(&E)".
// kOn: mark on, icon added, exit caption "閉じる(&C)"; without a tray host no
// icon comes, a close ends the program and the caption stays "終了(&E)".
// Asking for the mode in force changes nothing.
void SetTrayMode(MainWindowState& state, DesktopPlatform& platform, TrayMode mode);

// Menu item "タスクトレイに常駐(&S)": switches tray mode over; writes no setting.
void ToggleTrayMode(MainWindowState& state, DesktopPlatform& platform);

// Only a left-button press opens the tray menu, at the cursor, after making
// the window the foreground window; every other event does nothing.
void TrayIconMouse(DesktopPlatform& platform, TrayMouse event);

// The notification area (re)appeared: the old icon is gone with the old
// host, so exactly one add follows, whether tray mode is on or off. The
// exit caption becomes "閉じる(&C)", as a close now hides.
void TrayHostRestarted(MainWindowState& state, DesktopPlatform& platform);

// The notification area went away with the icon in it: the icon is dropped
// (so a close ends the program, and the exit caption says "終了(&E)") and the
// window is shown, since nothing else would lead back to it.
void TrayHostLost(MainWindowState& state, DesktopPlatform& platform);

// Tray menu item "開く(&O)" (and a second start of the program): show the
// window, then un-minimize it.
void ShowAndRestoreWindow(DesktopPlatform& platform);

}  // namespace manovo2
