#include "desktop/lifecycle.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include "desktop/lifecycle_texts.h"
#include "desktop/startup_trace.h"
#include "desktop/window_placement.h"
#include "settings/settings_keys.h"

namespace manovo2 {
namespace {

struct StoredPosition {
  int left = 0;
  int top = 0;
};

// The failure box: the failed step and the system's words, asked for at
// once, before anything else can overwrite them.
void ReportFailure(DesktopPlatform& platform, std::string_view step) {
  std::string text(step);
  text += platform.LastErrorText();
  platform.ShowInformation(text);
}

// Reads the settings in the order of the key table. The formats come before
// the boxes because a box that changes re-formats every field with them.
// nullopt when a box's click handler failed.
std::optional<StoredPosition> ApplySettings(MainWindowState& state, DesktopPlatform& platform,
                                            const SettingsStore& settings, CreateHooks& hooks) {
  state.AvoidMaximized = SettingByte(settings.Read(kAvoidMaximizedFromShortCut));
  state.SignificantFormat = settings.Read(kSignificantDigitsFormat);
  state.ExponentFormat = settings.Read(kExponentDigitsFormat);
  hooks.SetFormats(state.SignificantFormat, state.ExponentFormat);

  state.StayInTrayAtRunChecked = SettingFlag(settings.Read(kStayInTrayAtRun));
  platform.SetMenuChecked(MenuCheck::kStayInTrayAtRun, state.StayInTrayAtRunChecked);
  // Topmost itself waits for the first paint.
  state.StayOnTopChecked = SettingFlag(settings.Read(kStayOnTop));
  platform.SetMenuChecked(MenuCheck::kStayOnTop, state.StayOnTopChecked);

  for (const IntSetting& box : {kShowExpFormat, kShowExpPlusSign, kShowExpZeroSuppress}) {
    if (!hooks.SetCheckBox(box.key, SettingFlag(settings.Read(box)))) return std::nullopt;
  }
  StoredPosition position;
  position.left = settings.Read(kLeft);
  position.top = settings.Read(kTop);
  return position;
}

enum class Placement { kFailed, kShown, kHidden };

// start + length, held within int: a stored corner near the end of the int
// range (a damaged settings file) must not overflow.
int EndOf(int start, long long length) {
  return static_cast<int>(std::clamp<long long>(start + length, INT_MIN, INT_MAX));
}

// A rectangle of the size of `size` with its corner at the stored one.
WindowRect AtStoredCorner(const WindowRect& size, StoredPosition position) {
  return WindowRect{position.left, position.top, EndOf(position.left, size.width()), EndOf(position.top, size.height())};
}

WindowRect KeptOnWorkArea(DesktopPlatform& platform, const WindowRect& wanted) {
  const std::optional<WindowRect> area = platform.WorkArea();
  return area ? KeepOnScreen(wanted, *area) : wanted;
}

// Moves the restored rectangle to the stored corner, keeping its size, and
// shows the window there, or hides it when it starts in the tray and there
// is a tray to come back from. `stored` gets the rectangle before it was
// kept on the work area.
Placement RestorePlacement(DesktopPlatform& platform, StoredPosition position, bool startInTray,
                           std::optional<WindowRect>& stored) {
  const std::optional<WindowRect> placement = platform.ReadPlacement();
  if (!placement) {
    ReportFailure(platform, kReadPlacementFailed);
    return Placement::kFailed;
  }
  stored = AtStoredCorner(*placement, position);
  const WindowRect normal = KeptOnWorkArea(platform, *stored);
  const bool hidden = startInTray && platform.TrayAvailable();
  if (!platform.WritePlacement(normal, !hidden)) {
    ReportFailure(platform, kWritePlacementFailed);
    return Placement::kFailed;
  }
  return hidden ? Placement::kHidden : Placement::kShown;
}

}  // namespace

MainWindowLifecycle::MainWindowLifecycle(DesktopPlatform& platform, const SettingsStore& settings)
    : platform_(platform), settings_(settings) {}

void MainWindowLifecycle::SetUpWindow(CreateHooks& hooks) {
  // The window has its controls, field list and icons by now; what is left
  // is the part that the settings and the desktop decide.
  const std::optional<StoredPosition> position = ApplySettings(state_, platform_, settings_, hooks);
  MarkStartupPhase("settings read and applied");
  if (!position) return;

  std::optional<WindowRect> stored;
  const Placement placed = RestorePlacement(platform_, *position, state_.StayInTrayAtRunChecked, stored);
  MarkStartupPhase("window placed (shown or hidden)");
  if (placed == Placement::kFailed) return;
  if (platform_.KnowsWindowPosition()) storedBeforeFraming_ = stored;

  hooks.ShowExpEnableDisable();
  SetTrayMode(state_.StayInTrayAtRunChecked ? TrayMode::kOn : TrayMode::kOff);
  if (placed == Placement::kHidden) {
    platform_.SetShowWindowAtStart(false);
    // No window maps to tell the launcher that the start is done.
    platform_.EndLaunch();
  }
}

void MainWindowLifecycle::OnWindowShown() { platform_.SetFixedSizeFromCurrent(); }

void MainWindowLifecycle::OnWindowPainted() {
  if (storedBeforeFraming_) KeepOnWorkAreaOnceFramed();
  if (state_.StayOnTopChecked && !state_.VersionBoxShowing) platform_.SetTopmost(true);
}

// The stored place was kept on the work area with the frame the window
// manager announced, or none where it announces nothing (kwin_x11) or does
// not answer in time (fluxbox): with the frame it drew, the place is kept
// on the work area again, from the stored corner.
void MainWindowLifecycle::KeepOnWorkAreaOnceFramed() {
  const std::optional<WindowRect> framed = platform_.FramedPlacement();
  if (!framed) return;  // the next paint looks again
  const WindowRect stored = *std::exchange(storedBeforeFraming_, std::nullopt);
  if (framed->width() == stored.width() && framed->height() == stored.height()) return;
  const WindowRect normal = KeptOnWorkArea(platform_, AtStoredCorner(*framed, {stored.left, stored.top}));
  if (normal.left == framed->left && normal.top == framed->top) return;
  if (!platform_.WritePlacement(normal, true)) ReportFailure(platform_, kWritePlacementFailed);
}

void MainWindowLifecycle::ToggleStayOnTop() {
  state_.StayOnTopChecked = !state_.StayOnTopChecked;
  platform_.SetMenuChecked(MenuCheck::kStayOnTop, state_.StayOnTopChecked);
  platform_.SetTopmost(state_.StayOnTopChecked);
  settings_.Write(kStayOnTop, state_.StayOnTopChecked);
}

void MainWindowLifecycle::ToggleStartInTray() {
  state_.StayInTrayAtRunChecked = !state_.StayInTrayAtRunChecked;
  platform_.SetMenuChecked(MenuCheck::kStayInTrayAtRun, state_.StayInTrayAtRunChecked);
  settings_.Write(kStayInTrayAtRun, state_.StayInTrayAtRunChecked);
}

bool MainWindowLifecycle::DecideClose() {
  // The icon, not the tray-mode mark, decides: after a tray restart with
  // tray mode off the icon is back and a close hides as well.
  if (state_.TrayIconShown && !state_.SessionEnding) {
    platform_.Hide();
    return false;
  }
  settings_.Write(kAvoidMaximizedFromShortCut, state_.AvoidMaximized);
  // Where the platform hides the window's place, the stored one stays for
  // the next start on a platform that knows it.
  if (platform_.KnowsWindowPosition()) {
    const ScreenPoint position = platform_.WindowPosition();
    settings_.Write(kTop, position.y);
    settings_.Write(kLeft, position.x);
  }
  settings_.Write(kSignificantDigitsFormat, state_.SignificantFormat);
  settings_.Write(kExponentDigitsFormat, state_.ExponentFormat);
  return true;
}

bool MainWindowLifecycle::CloseRequested() {
  if (!DecideClose()) return false;
  RemoveTrayIcon();
  platform_.EndProgram();
  return true;
}

bool MainWindowLifecycle::QueryEndSession() {
  state_.SessionEnding = true;
  return DecideClose();
}

void MainWindowLifecycle::EndSession() { platform_.EndProgram(); }

void MainWindowLifecycle::ShowAndRestoreWindow() {
  platform_.MoveToCurrentWorkspace();
  platform_.Show();
  platform_.Restore();
}

void MainWindowLifecycle::TakeForeground(std::string_view activationToken) { platform_.Activate(activationToken); }

}  // namespace manovo2
