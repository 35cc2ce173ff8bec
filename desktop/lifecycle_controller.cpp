/*
 * Forwards each window, menu and desktop event to a free function of the namespace, handing over
 * only those of the one state, the desktop and the settings that the decision needs.
 */
#include "desktop/lifecycle_controller.h"

#include "desktop/tray.h"

namespace manovo2 {

// Keeps references, not copies, so the desktop and the settings store must outlive this object.
MainWindowLifecycle::MainWindowLifecycle(DesktopPlatform& platform, const SettingsStore& settings)
    : platform_(platform), settings_(settings) {}

// The qualifier is needed: unqualified, the name would find this member, which hides the namespace
// function.
void MainWindowLifecycle::SetUpWindow(CreateHooks& hooks) { manovo2::SetUpWindow(state_, platform_, settings_, hooks); }

void MainWindowLifecycle::OnWindowShown() { manovo2::OnWindowShown(platform_); }

void MainWindowLifecycle::OnWindowPainted() { manovo2::OnWindowPainted(state_, platform_); }

bool MainWindowLifecycle::CloseRequested() { return CloseWindow(state_, platform_, settings_); }

void MainWindowLifecycle::ToggleStayOnTop() { manovo2::ToggleStayOnTop(state_, platform_, settings_); }

// Gets no settings store, unlike the other two toggles, so the switch is not saved from here.
void MainWindowLifecycle::ToggleTrayMode() { manovo2::ToggleTrayMode(state_, platform_); }

void MainWindowLifecycle::ToggleStartInTray() { manovo2::ToggleStartInTray(state_, platform_, settings_); }

void MainWindowLifecycle::ShowAndRestoreWindow() { manovo2::ShowAndRestoreWindow(platform_); }

void MainWindowLifecycle::TrayIconMouse(TrayMouse event) { manovo2::TrayIconMouse(platform_, event); }

// A host that appears is treated like a restarted taskbar.
void MainWindowLifecycle::TrayHostAppeared() { TrayHostRestarted(state_, platform_); }

void MainWindowLifecycle::TrayHostLost() { manovo2::TrayHostLost(state_, platform_); }

bool MainWindowLifecycle::QueryEndSession() { return manovo2::QueryEndSession(state_, platform_, settings_); }

// Receives neither state nor settings, so anything to be saved must be written by QueryEndSession.
void MainWindowLifecycle::EndSession() { manovo2::EndSession(platform_); }

}  // namespace manovo2
