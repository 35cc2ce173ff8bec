// The main window's life cycle and its tray icon as plain decisions:
// creation, the first and later shows, stay on top, tray mode, the close
// decision, the end of the session and a second start. Each changes
// MainWindowState and issues its steps, in order, to DesktopPlatform and to
// the settings store, so tests run them against recording fakes.
//
//   QtDesktopPlatform desktop(parts);
//   MainWindowLifecycle lifecycle(desktop, settings);
//   desktop.SetEvents(&lifecycle);
//   lifecycle.SetUpWindow(hooks);        // last step of the window's constructor
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "desktop/desktop_platform.h"
#include "desktop/lifecycle_state.h"
#include "desktop/second_start.h"
#include "settings/settings_store.h"

namespace manovo2 {

// The parts of creation that belong to the window's fields and boxes.
class CreateHooks {
 public:
  virtual ~CreateHooks() = default;
  // The display formats, before any box can re-format the fields with them.
  virtual void SetFormats(const std::string& significantFormat, const std::string& exponentFormat) = 0;
  // Sets the display box of `option`. A box whose state changes runs its
  // click handler before this returns; false when that handler met an error
  // (already reported to the user), which ends creation there.
  virtual bool SetCheckBox(Option option, bool checked) = 0;
  // Enables the two exponent options only in the exponent style.
  virtual void ShowExpEnableDisable() = 0;
};

enum class TrayMode { kOn, kOff };

class MainWindowLifecycle final : public DesktopEvents, public RunningCopy, public OptionListener {
 public:
  // Listens to `settings` for the formats it writes back at a real close.
  MainWindowLifecycle(DesktopPlatform& platform, SettingsStore& settings);
  ~MainWindowLifecycle() override;
  MainWindowLifecycle(const MainWindowLifecycle&) = delete;
  MainWindowLifecycle& operator=(const MainWindowLifecycle&) = delete;

  MainWindowState& State() { return state_; }
  const MainWindowState& State() const { return state_; }

  // Window creation, run once as the last step of building the window:
  //   - reads the options in the order of the option table into the state,
  //     the menu marks and the boxes;
  //   - puts the window at the stored (Left, Top), hidden when it starts in
  //     the tray, shown otherwise; a stored place that would leave the title
  //     bar or most of the window off the work area is moved onto it
  //     (KeepOnScreen), and the file keeps the stored value until the next
  //     real close;
  //   - enables the exponent options, sets tray mode from "起動時に常駐(&R)",
  //     and keeps the window hidden at the start of the event loop when it
  //     starts in the tray.
  // Without a tray host the window starts visible, whatever the setting.
  // When the placement cannot be read or written, the box "情報" names the
  // failed step and creation stops: the options stay enabled, tray mode
  // stays off, the exit item keeps "終了(&X)" and the window is shown at the
  // start.
  void SetUpWindow(CreateHooks& hooks);
  // Every show: the window keeps its present size from now on.
  void OnWindowShown();
  // Every paint: once the window manager has framed the window, a stored
  // place that was kept on the work area with a frame other than the one
  // drawn is kept on it again with the drawn one. Re-asserts topmost while "常に手前に表示(&T)" is checked,
  // except while the version dialog is up. A paint never clears topmost.
  void OnWindowPainted();
  // A close request (close box, Alt+F4, "終了"/"閉じる"). While the tray icon
  // is shown (and the session is not ending) the window is only hidden and
  // nothing is written: false. Otherwise AvoidMaximizedFromShortCut, Top,
  // Left, significantdigits_str and exponentdigits_str are written in this
  // order, the tray icon goes and the program ends: true. Top and Left are
  // left as stored where the platform does not know the window's place.
  bool CloseRequested();

  // Menu item "常に手前に表示(&T)": flips the mark and the topmost state
  // together, then writes StayOnTop as "1" or "0".
  void ToggleStayOnTop();
  // Menu item "タスクトレイに常駐(&S)": switches tray mode over; writes no
  // setting.
  void ToggleTrayMode();
  // Menu item "起動時に常駐(&R)": flips the mark and writes the option; the
  // running program's tray mode stays as it is.
  void ToggleStartInTray();
  // The formats chosen in the display-format dialog are the ones a real
  // close writes back.
  void OptionsChanged(std::span<const OptionChange> changes) override;

  // kOff: mark off, icon removed, exit caption "終了(&E)".
  // kOn: mark on, icon added, exit caption "閉じる(&C)"; without a tray host
  // no icon comes, a close ends the program and the caption stays "終了(&E)".
  // Asking for the mode in force changes nothing.
  void SetTrayMode(TrayMode mode);
  // Adds the icon unless it is already shown. Without a tray host nothing is
  // added and TrayIconShown stays false, so a close still ends the program
  // instead of hiding the window out of reach; TrayHostAppeared adds it
  // later.
  void AddTrayIcon();
  // Removes the icon when it is shown; otherwise nothing.
  void RemoveTrayIcon();

  // Tray menu item "開く(&O)" and a second start: bring the window to the
  // user's workspace, show it, then un-minimize it.
  void ShowAndRestoreWindow() override;
  // A second start hands this copy the foreground, with the activation token
  // its launcher gave it (empty when none).
  void TakeForeground(std::string_view activationToken) override;

  // Only a left-button press acts: it opens the tray menu at the cursor,
  // after making the window the foreground window; where the host opens the
  // attached menu itself, it opens the window as "開く(&O)" does. Every other
  // event does nothing.
  void TrayIconMouse(TrayMouse event) override;
  // The notification area (re)appeared: the old icon is gone with the old
  // host, so exactly one add follows, whether tray mode is on or off. The
  // exit caption becomes "閉じる(&C)", as a close now hides.
  void TrayHostAppeared() override;
  // The notification area went away with the icon in it: the icon is
  // dropped (so a close ends the program, and the exit caption says
  // "終了(&E)") and the window is shown, since nothing else would lead back
  // to it.
  void TrayHostLost() override;
  // The session asks whether the program may end: from now on every close
  // is real, so the settings are written and the answer is yes.
  bool QueryEndSession() override;
  // The session ends now: the program ends without further steps.
  void EndSession() override;

 private:
  bool DecideClose();
  void WriteAtClose(Option option, std::optional<ScreenPoint>& position);
  void FollowExitCaption();
  void KeepOnWorkAreaOnceFramed();

  MainWindowState state_;
  DesktopPlatform& platform_;
  SettingsStore& settings_;
  // The stored place with the size it was given before the window was
  // framed, until the frame is drawn.
  std::optional<WindowRect> storedBeforeFraming_;
};

}  // namespace manovo2
