#include "desktop/lifecycle.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "desktop/lifecycle_texts.h"
#include "desktop/tray.h"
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

// Moves the restored rectangle to the stored corner, keeping its size, and
// shows the window there, or hides it when it starts in the tray and there
// is a tray to come back from.
Placement RestorePlacement(DesktopPlatform& platform, StoredPosition position, bool startInTray) {
  std::optional<WindowRect> placement = platform.ReadPlacement();
  if (!placement) {
    ReportFailure(platform, kReadPlacementFailed);
    return Placement::kFailed;
  }
  WindowRect& normal = *placement;
  normal.right = EndOf(position.left, static_cast<long long>(normal.right) - normal.left);
  normal.bottom = EndOf(position.top, static_cast<long long>(normal.bottom) - normal.top);
  normal.left = position.left;
  normal.top = position.top;
  if (const std::optional<WindowRect> area = platform.WorkArea()) normal = KeepOnScreen(normal, *area);
  const bool hidden = startInTray && platform.TrayAvailable();
  if (!platform.WritePlacement(normal, !hidden)) {
    ReportFailure(platform, kWritePlacementFailed);
    return Placement::kFailed;
  }
  return hidden ? Placement::kHidden : Placement::kShown;
}

}  // namespace

void SetUpWindow(MainWindowState& state, DesktopPlatform& platform, const SettingsStore& settings, CreateHooks& hooks) {
  // The window has its controls, field list and icons by now; what is left
  // is the part that the settings and the desktop decide.
  const std::optional<StoredPosition> position = ApplySettings(state, platform, settings, hooks);
  if (!position) return;

  const Placement placed = RestorePlacement(platform, *position, state.StayInTrayAtRunChecked);
  if (placed == Placement::kFailed) return;

  hooks.ShowExpEnableDisable();
  SetTrayMode(state, platform, state.StayInTrayAtRunChecked ? TrayMode::kOn : TrayMode::kOff);
  if (placed == Placement::kHidden) platform.SetShowWindowAtStart(false);
}

void OnWindowShown(DesktopPlatform& platform) { platform.SetFixedSizeFromCurrent(); }

void OnWindowPainted(const MainWindowState& state, DesktopPlatform& platform) {
  if (state.StayOnTopChecked && !state.VersionBoxShowing) platform.SetTopmost(true);
}

void ToggleStayOnTop(MainWindowState& state, DesktopPlatform& platform, const SettingsStore& settings) {
  state.StayOnTopChecked = !state.StayOnTopChecked;
  platform.SetMenuChecked(MenuCheck::kStayOnTop, state.StayOnTopChecked);
  platform.SetTopmost(state.StayOnTopChecked);
  settings.Write(kStayOnTop, state.StayOnTopChecked);
}

void ToggleStartInTray(MainWindowState& state, DesktopPlatform& platform, const SettingsStore& settings) {
  state.StayInTrayAtRunChecked = !state.StayInTrayAtRunChecked;
  platform.SetMenuChecked(MenuCheck::kStayInTrayAtRun, state.StayInTrayAtRunChecked);
  settings.Write(kStayInTrayAtRun, state.StayInTrayAtRunChecked);
}

bool DecideClose(MainWindowState& state, DesktopPlatform& platform, const SettingsStore& settings) {
  // The icon, not the tray-mode mark, decides: after a tray restart with
  // tray mode off the icon is back and a close hides as well.
  if (state.TrayIconShown && !state.SessionEnding) {
    platform.Hide();
    return false;
  }
  settings.Write(kAvoidMaximizedFromShortCut, state.AvoidMaximized);
  // Where the platform hides the window's place, the stored one stays for
  // the next start on a platform that knows it.
  if (platform.KnowsWindowPosition()) {
    const ScreenPoint position = platform.WindowPosition();
    settings.Write(kTop, position.y);
    settings.Write(kLeft, position.x);
  }
  settings.Write(kSignificantDigitsFormat, state.SignificantFormat);
  settings.Write(kExponentDigitsFormat, state.ExponentFormat);
  return true;
}

void OnWindowClosed(MainWindowState& state, DesktopPlatform& platform) { RemoveTrayIcon(state, platform); }

bool CloseWindow(MainWindowState& state, DesktopPlatform& platform, const SettingsStore& settings) {
  if (!DecideClose(state, platform, settings)) return false;
  OnWindowClosed(state, platform);
  platform.EndProgram();
  return true;
}

bool QueryEndSession(MainWindowState& state, DesktopPlatform& platform, const SettingsStore& settings) {
  state.SessionEnding = true;
  return DecideClose(state, platform, settings);
}

void EndSession(DesktopPlatform& platform) { platform.EndProgram(); }

}  // namespace manovo2
