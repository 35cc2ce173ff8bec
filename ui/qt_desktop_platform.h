// The desktop on Linux/X11 through Qt: the main window, its menus, a
// QSystemTrayIcon, the session manager and the termination signals.
//
// After a change of topmost and a later show, the main window has a new X
// window (Qt's doing) and QWidget::winId() still names the old one: take the
// X id from windowHandle()->winId().
//
// The program ends only through EndProgram (after the close decision wrote
// the settings), never because a last window closed: closing an information
// box while the main window is hidden in the tray must not end it.
#pragma once

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "desktop/desktop_platform.h"
#include "desktop/session_platform.h"
#include "platform/x11_tray_host.h"
#include "platform/x11_window_manager.h"
#include "ui/window_place.h"

class QAction;
class QMenu;
class QSocketNotifier;
class QWidget;

namespace manovo2 {

// The window's parts the backend acts on; the window owns them and outlives
// the backend. The three menu actions are made checkable; connect their
// `triggered` signal (not `toggled`) to the menu commands, since setting a
// mark from here must run no command.
struct QtDesktopParts {
  QWidget* window = nullptr;  // required
  QMenu* trayMenu = nullptr;
  QAction* stayInTray = nullptr;
  QAction* stayOnTop = nullptr;
  QAction* startInTray = nullptr;
  QAction* fileExit = nullptr;
  QIcon trayIcon;  // the small image of the program's icon
};

class QtDesktopPlatform final : public QObject, public DesktopPlatform {
 public:
  // Installs the SIGTERM, SIGHUP and SIGINT handlers (one backend per
  // process) and looks once for a tray host. The rest waits for FinishSetUp.
  explicit QtDesktopPlatform(QtDesktopParts parts, QObject* parent = nullptr);
  ~QtDesktopPlatform() override;
  QtDesktopPlatform(const QtDesktopPlatform&) = delete;
  QtDesktopPlatform& operator=(const QtDesktopPlatform&) = delete;

  // What the window's first paint does not need: the tray icon (docked now
  // if it was asked for before) and watching for a tray host (by X events;
  // no timer). Runs by itself once the window has painted, and on demand
  // before the window hides; call it when the program starts hidden.
  // Running it again does nothing.
  void FinishSetUp();
  // A connection that has already asked the window manager for a new
  // window's frame (X11WindowManager::AskFrameForNewWindow): the first
  // placement reads the answer there instead of asking and waiting itself.
  void TakeFrameQuestion(std::shared_ptr<X11WindowManager> asked) { place_.TakeFrameQuestion(std::move(asked)); }
  // Where tray, tray-host and session events go; nullptr drops them.
  void SetEvents(DesktopEvents* events) { events_ = events; }
  // Whether main() shows the window when the event loop starts.
  bool ShowWindowAtStart() const { return showWindowAtStart_; }

  std::optional<WindowRect> ReadPlacement(ScreenPoint corner) override;
  bool WritePlacement(const WindowRect& normal, bool visible) override;
  ScreenPoint WindowPosition() override;
  std::optional<WindowRect> WorkArea() override;
  std::optional<WindowRect> FramedPlacement() override;
  bool KnowsWindowPosition() override;
  void SetFixedSizeFromCurrent() override;
  void SetTopmost(bool topmost) override;
  void Show() override;
  void Hide() override;
  void PrepareShowOnCurrentWorkspace() override;
  void MoveToCurrentWorkspace() override;
  void Restore() override;
  void Activate(std::string_view activationToken) override;
  bool TrayAvailable() override;
  void AddTrayIcon(std::string_view tip) override;
  void RemoveTrayIcon() override;
  ScreenPoint CursorPosition() override;
  bool TrayMenuAttached() override;
  void PopupTrayMenu(ScreenPoint at) override;
  void SetMenuChecked(MenuCheck item, bool checked) override;
  void SetExitCaption(std::string_view caption) override;
  void ShowInformation(const std::string& text) override;
  std::string LastErrorText() override;
  void SetShowWindowAtStart(bool show) override { showWindowAtStart_ = show; }
  void EndLaunch() override;
  void EndProgram() override;

 private:
  struct WorkspaceMoveSeen {
    bool offered = true;  // the window manager moves windows between workspaces
    bool active = false;  // it has given this window the focus
  };
  WorkspaceMoveSeen MoveToCurrentWorkspaceOnX11();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void OfferStayOnTop(std::optional<bool> windowManagerKeepsAbove);
  void NameDockedIcon();
  void TrayActivated(QSystemTrayIcon::ActivationReason reason);
  void RememberTrayHost(const TrayHost& host);
  void CheckTrayHost();
  void WatchTerminationSignals();
  void TerminationSignalArrived();
  void ConnectSessionManager();
  void Fail(std::string why) { lastError_ = std::move(why); }

  QtDesktopParts parts_;
  const SessionKind session_;
  WindowPlace place_;
  DesktopEvents* events_ = nullptr;
  QSystemTrayIcon* trayIcon_ = nullptr;            // made by FinishSetUp
  std::optional<std::string> trayTipBeforeSetUp_;  // an icon asked for before it
  bool setUpFinished_ = false;
  bool setUpQueued_ = false;
  TrayHostWatch trayHostWatch_;
  std::uint32_t trayHostOwner_ = 0;
  QSocketNotifier* signalNotifier_ = nullptr;
  bool trayHostPresent_ = false;
  bool trayHostSeen_ = false;  // trayHostPresent_ and trayHostOwner_ hold a look
  bool showWindowAtStart_ = true;
  std::string lastError_;
};

}  // namespace manovo2
