// What the main window's life-cycle and tray decisions ask of the desktop,
// and what the desktop tells them. The Qt/X11 backend implements
// DesktopPlatform; tests use a recording fake, so every decision and the
// order of its steps runs without a window system.
#pragma once

#include "desktop/window_rect.h"

#include <optional>
#include <string>
#include <string_view>

namespace manovo2 {

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// The menu items whose check marks carry state.
enum class MenuCheck {
  kStayInTray,   // MenuSetupStayInTray: tray mode is on
  kStayOnTop,    // the item of Option::kStayOnTop
  kStartInTray,  // the item of Option::kStartInTray
};

// Mouse events over the tray icon, as far as the desktop reports them (Qt's
// tray icon tells presses and double clicks, no releases or moves).
enum class TrayMouse {
  kLeftPress,
  kLeftDoubleClick,
  kRightPress,
  kMiddlePress,
  kOther,
};

class DesktopPlatform {
 public:
  virtual ~DesktopPlatform() = default;

  // The restored outer rectangle, frame included, of a window that is to
  // go with its outer corner at `corner`; nullopt when it cannot be read
  // (LastErrorText says why). A frame not drawn yet may be left out where
  // no frame could change where the window is kept on the work area.
  virtual std::optional<WindowRect> ReadPlacement(ScreenPoint corner) = 0;
  // Puts the window's outer corner at `normal` and shows or hides it there;
  // false on failure (LastErrorText says why).
  virtual bool WritePlacement(const WindowRect& normal, bool visible) = 0;
  // The window's present outer top-left corner on the screen (frame
  // included), also when hidden: what WritePlacement takes back.
  virtual ScreenPoint WindowPosition() = 0;
  // The work area of the screen the window is restored to (the screen less
  // its panels), in the same coordinates; nullopt when nobody tells.
  virtual std::optional<WindowRect> WorkArea() = 0;
  // The outer rectangle, with the frame the window manager has drawn, once
  // it has framed the shown window; nullopt before, and where nobody tells.
  virtual std::optional<WindowRect> FramedPlacement() = 0;
  // Whether WindowPosition tells where the window really is: not so on a
  // platform that hides it from its own program (Wayland).
  virtual bool KnowsWindowPosition() = 0;
  // The window can neither grow nor shrink from its present size on.
  virtual void SetFixedSizeFromCurrent() = 0;
  // Keeps the window above all others, or lets it go back among them;
  // visibility and position stay as they are.
  virtual void SetTopmost(bool topmost) = 0;

  // Visible and at the top of the window order.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Brings a shown window from another workspace to the user's; nothing
  // when it is on the user's, on all, or hidden. Comes before any
  // activation: a window manager that marks a window on another workspace
  // minimized (mutter) answers an activation by taking the user to the
  // window. Where no workspace can be asked for, it stays as it is.
  virtual void MoveToCurrentWorkspace() = 0;
  // The same move for a window that a show follows (open, a second start).
  // Where no workspace can be asked for, a shown window that is not active
  // is hidden here instead, so that the show opens it on the user's.
  virtual void PrepareShowOnCurrentWorkspace() = 0;
  // Un-minimizes the window; nothing when it is not minimized.
  virtual void Restore() = 0;
  // Makes the window the foreground window where it is (after
  // PrepareShowOnCurrentWorkspace or MoveToCurrentWorkspace, if it is to come
  // along); it may be hidden. A Wayland compositor gives the focus only with
  // the token of the launch that asked for it (empty when there is none); on
  // X11 that launch (a startup id) ends here.
  virtual void Activate(std::string_view activationToken) = 0;

  // Whether a notification area (tray host) is there to take an icon.
  virtual bool TrayAvailable() = 0;
  virtual void AddTrayIcon(std::string_view tip) = 0;
  virtual void RemoveTrayIcon() = 0;
  virtual ScreenPoint CursorPosition() = 0;
  // Whether the host opens the tray menu at the icon itself (a
  // StatusNotifierItem host, natively on Wayland and on X11 alike): the
  // program's own popup would open where the host cannot point it.
  virtual bool TrayMenuAttached() = 0;
  // Opens the tray menu with its top-left corner at `at`.
  virtual void PopupTrayMenu(ScreenPoint at) = 0;

  // Setting a check mark or caption from here runs no menu handler.
  virtual void SetMenuChecked(MenuCheck item, bool checked) = 0;
  virtual void SetExitCaption(std::string_view caption) = 0;

  // The modal box captioned "情報" with the information icon,
  // the text and one OK button; returns when dismissed.
  virtual void ShowInformation(const std::string& text) = 0;
  // Why the last platform operation failed, as the system words it; empty
  // when there is nothing to say. Ask right after the failure.
  virtual std::string LastErrorText() = 0;

  // The launch that started the program ends without a window (a start
  // into the tray): the launcher stops showing it as starting.
  virtual void EndLaunch() = 0;
  // Whether the window is shown when the event loop starts (true at first).
  virtual void SetShowWindowAtStart(bool show) = 0;
  // Ends the event loop and so the program; the decisions call it only
  // after the settings are written.
  virtual void EndProgram() = 0;
};

// What the desktop reports to the window; the backend calls these.
class DesktopEvents {
 public:
  virtual ~DesktopEvents() = default;
  virtual void TrayIconMouse(TrayMouse event) = 0;
  // A notification area appeared, or came back after its host restarted.
  virtual void TrayHostAppeared() = 0;
  // The notification area went away; an icon shown there is lost.
  virtual void TrayHostLost() = 0;
  // The session is about to end: true when the program agrees to end.
  virtual bool QueryEndSession() = 0;
  // The session ends now; the program must end.
  virtual void EndSession() = 0;
};

}  // namespace manovo2
