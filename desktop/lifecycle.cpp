#include "desktop/lifecycle.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <optional>
#include <utility>

#include "desktop/lifecycle_texts.h"
#include "desktop/startup_trace.h"
#include "desktop/window_placement.h"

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

// The check mark of a menu item that shows an option, and its item.
struct OptionMark {
  bool& checked;
  MenuCheck item;
};

OptionMark MarkOf(MainWindowState& state, Option option) {
  if (option == Option::kStayOnTop) return {state.stayOnTopChecked, MenuCheck::kStayOnTop};
  assert(option == Option::kStartInTray);
  return {state.startInTrayChecked, MenuCheck::kStartInTray};
}

// The options the window keeps itself, read into the state or the place.
void ReadKeptOption(Option option, MainWindowState& state, const SettingsStore& settings, StoredPosition& position) {
  switch (option) {
    case Option::kAvoidMaximized: state.avoidMaximized = SettingByte(settings.ReadNumber(option)); break;
    case Option::kSignificantFormat: state.significantFormat = settings.ReadText(option); break;
    case Option::kExponentFormat: state.exponentFormat = settings.ReadText(option); break;
    case Option::kLeft: position.left = settings.ReadNumber(option); break;
    case Option::kTop: position.top = settings.ReadNumber(option); break;
    default: break;
  }
}

// Reads the options in the order of the table, each into the control or
// the state that holds it. nullopt when a box's click handler failed.
std::optional<StoredPosition> ApplySettings(MainWindowState& state, DesktopPlatform& platform,
                                            const SettingsStore& settings, CreateHooks& hooks) {
  StoredPosition position;
  for (const OptionRow& row : kOptionTable) {
    switch (row.control) {
      case OptionControl::kCheckBox:
        if (!hooks.SetCheckBox(row.option, settings.ReadFlag(row.option))) return std::nullopt;
        break;
      case OptionControl::kMenuItem: {
        // Only the mark: topmost itself waits for the first paint.
        const OptionMark mark = MarkOf(state, row.option);
        mark.checked = settings.ReadFlag(row.option);
        platform.SetMenuChecked(mark.item, mark.checked);
        break;
      }
      case OptionControl::kNone:
      case OptionControl::kFormatDialog: ReadKeptOption(row.option, state, settings, position); break;
    }
    // The fields take both formats before any box can re-format with them.
    if (row.option == Option::kExponentFormat) hooks.SetFormats(state.significantFormat, state.exponentFormat);
  }
  return position;
}

enum class Placement { kFailed, kShown, kHidden };

// A rectangle of the size of `size` with its corner at the stored one.
WindowRect AtStoredCorner(const WindowRect& size, StoredPosition position) {
  return SizedRectAt(position.left, position.top, size.width(), size.height());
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
  const std::optional<WindowRect> placement = platform.ReadPlacement({position.left, position.top});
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

MainWindowLifecycle::MainWindowLifecycle(DesktopPlatform& platform, SettingsStore& settings)
    : platform_(platform), settings_(settings) {
  settings_.Listen(*this);
}

MainWindowLifecycle::~MainWindowLifecycle() { settings_.StopListening(*this); }

void MainWindowLifecycle::OptionsChanged(std::span<const OptionChange> changes) {
  for (const OptionChange& change : changes) {
    if (change.option == Option::kSignificantFormat) state_.significantFormat = change.text;
    if (change.option == Option::kExponentFormat) state_.exponentFormat = change.text;
  }
}

void MainWindowLifecycle::SetUpWindow(CreateHooks& hooks) {
  // The window has its controls, field list and icons by now; what is left
  // is the part that the settings and the desktop decide.
  const std::optional<StoredPosition> position = ApplySettings(state_, platform_, settings_, hooks);
  MarkStartupPhase("settings read and applied");
  if (!position) return;

  std::optional<WindowRect> stored;
  const Placement placed = RestorePlacement(platform_, *position, state_.startInTrayChecked, stored);
  MarkStartupPhase("window placed (shown or hidden)");
  if (placed == Placement::kFailed) return;
  if (platform_.KnowsWindowPosition()) storedBeforeFraming_ = stored;

  hooks.ShowExpEnableDisable();
  SetTrayMode(state_.startInTrayChecked ? TrayMode::kOn : TrayMode::kOff);
  if (placed == Placement::kHidden) {
    platform_.SetShowWindowAtStart(false);
    // No window maps to tell the launcher that the start is done.
    platform_.EndLaunch();
  }
}

void MainWindowLifecycle::OnWindowShown() { platform_.SetFixedSizeFromCurrent(); }

void MainWindowLifecycle::OnWindowPainted() {
  if (storedBeforeFraming_) KeepOnWorkAreaOnceFramed();
  if (state_.stayOnTopChecked && !state_.versionBoxShowing) platform_.SetTopmost(true);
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

// The mark and what follows it here come first; the store then writes the
// option and tells the other parts.
void MainWindowLifecycle::ToggleStayOnTop() {
  state_.stayOnTopChecked = !state_.stayOnTopChecked;
  platform_.SetMenuChecked(MenuCheck::kStayOnTop, state_.stayOnTopChecked);
  platform_.SetTopmost(state_.stayOnTopChecked);
  settings_.Change({Option::kStayOnTop, state_.stayOnTopChecked});
}

void MainWindowLifecycle::ToggleStartInTray() {
  state_.startInTrayChecked = !state_.startInTrayChecked;
  platform_.SetMenuChecked(MenuCheck::kStartInTray, state_.startInTrayChecked);
  settings_.Change({Option::kStartInTray, state_.startInTrayChecked});
}

bool MainWindowLifecycle::DecideClose() {
  // The icon, not the tray-mode mark, decides: after a tray restart with
  // tray mode off the icon is back and a close hides as well.
  if (state_.trayIconShown && !state_.sessionEnding) {
    platform_.Hide();
    return false;
  }
  std::optional<ScreenPoint> position;
  for (const Option option : kCloseTimeOptions) WriteAtClose(option, position);
  return true;
}

// `position` is asked for once, at the first of Top and Left.
void MainWindowLifecycle::WriteAtClose(Option option, std::optional<ScreenPoint>& position) {
  switch (option) {
    case Option::kAvoidMaximized: settings_.Write(option, state_.avoidMaximized); break;
    case Option::kSignificantFormat: settings_.Write(option, state_.significantFormat); break;
    case Option::kExponentFormat: settings_.Write(option, state_.exponentFormat); break;
    case Option::kLeft:
    case Option::kTop:
      // Where the platform hides the window's place, the stored one stays
      // for the next start on a platform that knows it.
      if (!platform_.KnowsWindowPosition()) break;
      if (!position) position = platform_.WindowPosition();
      settings_.Write(option, option == Option::kLeft ? position->x : position->y);
      break;
    default: break;
  }
}

bool MainWindowLifecycle::CloseRequested() {
  if (!DecideClose()) return false;
  RemoveTrayIcon();
  platform_.EndProgram();
  return true;
}

bool MainWindowLifecycle::QueryEndSession() {
  state_.sessionEnding = true;
  return DecideClose();
}

void MainWindowLifecycle::EndSession() { platform_.EndProgram(); }

void MainWindowLifecycle::ShowAndRestoreWindow() {
  platform_.PrepareShowOnCurrentWorkspace();
  platform_.Show();
  platform_.Restore();
}

void MainWindowLifecycle::TakeForeground(std::string_view activationToken) { platform_.Activate(activationToken); }

}  // namespace manovo2
