// The main window's life cycle as plain decisions: creation, the first and
// later shows, stay on top, the close decision and the end of the session.
// They change MainWindowState and issue their steps, in
// order, to DesktopPlatform and to the settings file.
#pragma once

#include <string>
#include <string_view>

#include "desktop/desktop_platform.h"
#include "desktop/lifecycle_state.h"
#include "settings/settings_store.h"

namespace manovo2 {

// The parts of creation that belong to the window's fields and boxes.
class CreateHooks {
 public:
  virtual ~CreateHooks() = default;
  // The display formats, before any box can re-format the fields with them.
  virtual void SetFormats(const std::string& significantFormat, const std::string& exponentFormat) = 0;
  // Sets one of the three display boxes. A box whose state changes runs its
  // click handler before this returns; false when that handler met an error
  // (already reported to the user), which ends creation there.
  virtual bool SetCheckBox(std::string_view name, bool checked) = 0;
  // Enables the two exponent options only in the exponent style.
  virtual void ShowExpEnableDisable() = 0;
};

// Window creation, run once as the last step of building the window:
//   - reads the settings in the order of the key table into the state, the
//     menu marks and the boxes;
//   - puts the window at the stored (Left, Top), hidden when it starts in the
//     tray, shown otherwise; a stored place that would leave the title bar or
//     most of the window off the work area is moved onto it (KeepOnScreen),
//     and the file keeps the stored value until the next real close;
//   - enables the exponent options, sets tray mode from "起動時に常駐(&R)",
//     and keeps the window hidden at the start of the event loop when it
//     starts in the tray.
// Without a tray host the window starts visible, whatever the setting.
// When the placement cannot be read or written, the box "情報" names the
// failed step and creation stops: the options stay enabled, tray mode stays
// off, the exit item keeps "終了(&X)" and the window is shown at the start.
void SetUpWindow(MainWindowState& state, DesktopPlatform& platform, const SettingsStore& settings, CreateHooks& hooks);

// Every show: the window keeps its present size from now on.
void OnWindowShown(DesktopPlatform& platform);

// Every paint: re-asserts topmost while "常に手前に表示(&T)" is checked, except
// while the version dialog is up. A paint never clears topmost.
void OnWindowPainted(const MainWindowState& state, DesktopPlatform& platform);

// Menu item "常に手前に表示(&T)": flips the mark and the topmost state together,
// then writes StayOnTop as "1" or "0".
void ToggleStayOnTop(MainWindowState& state, DesktopPlatform& platform, const SettingsStore& settings);

// Menu item "起動時に常駐(&R)": flips the mark and writes StayInTrayAtRun; the
// running program's tray mode stays as it is.
void ToggleStartInTray(MainWindowState& state, DesktopPlatform& platform, const SettingsStore& settings);

// The close decision. While the tray icon is shown (and the session is not
// ending) the window is only hidden and nothing is written: false. Otherwise
// AvoidMaximizedFromShortCut, Top, Left, significantdigits_str and
// exponentdigits_str are written in this order: true. Top and Left are left
// as stored where the platform does not know the window's place.
bool DecideClose(MainWindowState& state, DesktopPlatform& platform, const SettingsStore& settings);

// After an allowed close: the tray icon goes.
void OnWindowClosed(MainWindowState& state, DesktopPlatform& platform);

// A close request (close box, Alt+F4, "終了"/"閉じる"): the close decision, and
// when it allows, OnWindowClosed and the end of the program. True when closing.
bool CloseWindow(MainWindowState& state, DesktopPlatform& platform, const SettingsStore& settings);

// The session asks whether the program may end: from now on every close is
// real, so the settings are written and the answer is yes.
bool QueryEndSession(MainWindowState& state, DesktopPlatform& platform, const SettingsStore& settings);
// The session ends now: the program ends without further steps.
void EndSession(DesktopPlatform& platform);

}  // namespace manovo2
