// The main window's life-cycle and tray decisions bound to one state, one
// desktop and one settings file: the window forwards its events and menu
// commands here, and the desktop backend reports to it as DesktopEvents.
//
//   QtDesktopPlatform desktop(parts);
//   SettingsFile settings(path);
//   MainWindowLifecycle lifecycle(desktop, settings);
//   desktop.SetEvents(&lifecycle);
//   lifecycle.SetUpWindow(hooks);        // last step of the window's constructor
#pragma once

#include "desktop/desktop_platform.h"
#include "desktop/lifecycle.h"
#include "desktop/lifecycle_state.h"

namespace manovo2 {

class MainWindowLifecycle final : public DesktopEvents {
 public:
  MainWindowLifecycle(DesktopPlatform& platform, const SettingsStore& settings);

  MainWindowState& State() { return state_; }
  const MainWindowState& State() const { return state_; }

  // Window events.
  void SetUpWindow(CreateHooks& hooks);
  void OnWindowShown();
  void OnWindowPainted();
  // Close box, Alt+F4 and the exit item: true when the window really closes
  // (settings written, program ending); false when it was only hidden.
  bool CloseRequested();

  // Menu commands.
  void ToggleStayOnTop();
  void ToggleTrayMode();
  void ToggleStartInTray();
  void ShowAndRestoreWindow();

  // DesktopEvents.
  void TrayIconMouse(TrayMouse event) override;
  void TrayHostAppeared() override;
  void TrayHostLost() override;
  bool QueryEndSession() override;
  void EndSession() override;

 private:
  MainWindowState state_;
  DesktopPlatform& platform_;
  const SettingsStore& settings_;
};

}  // namespace manovo2
