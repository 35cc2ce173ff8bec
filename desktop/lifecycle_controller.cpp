#include "desktop/lifecycle_controller.h"

#include "desktop/tray.h"

namespace manovo2 {

MainWindowLifecycle::MainWindowLifecycle(DesktopPlatform& platform, const SettingsStore& settings)
    : platform_(platform), settings_(settings) {}

void MainWindowLifecycle::FormCreate(CreateHooks& hooks) { manovo2::FormCreate(state_, platform_, settings_, hooks); }

void MainWindowLifecycle::FormShow() { manovo2::FormShow(platform_); }

void MainWindowLifecycle::FormPaint() { manovo2::FormPaint(state_, platform_); }

bool MainWindowLifecycle::CloseRequested() { return CloseWindow(state_, platform_, settings_); }

std::uint32_t MainWindowLifecycle::WindowPosChanging(std::uint32_t flags) const {
  return MoveSuppressedFlags(flags, state_.AvoidMaximized);
}

void MainWindowLifecycle::MenuStayOnTopClick() { manovo2::MenuStayOnTopClick(state_, platform_, settings_); }

void MainWindowLifecycle::MenuSetupStayInTrayClick() { manovo2::MenuSetupStayInTrayClick(state_, platform_); }

void MainWindowLifecycle::MenuSetupStayInTrayAtRunClick() {
  manovo2::MenuSetupStayInTrayAtRunClick(state_, platform_, settings_);
}

void MainWindowLifecycle::PupMenuOpenClick() { manovo2::PupMenuOpenClick(platform_); }

void MainWindowLifecycle::TrayIconMouse(TrayMouse event) { manovo2::TrayIconMouse(platform_, event); }

// A host that appears is treated like a restarted taskbar.
void MainWindowLifecycle::TrayHostAppeared() { TaskbarCreated(state_, platform_); }

void MainWindowLifecycle::TrayHostLost() { manovo2::TrayHostLost(state_, platform_); }

bool MainWindowLifecycle::QueryEndSession() { return manovo2::QueryEndSession(state_, platform_, settings_); }

void MainWindowLifecycle::EndSession() { manovo2::EndSession(platform_); }

}  // namespace manovo2
