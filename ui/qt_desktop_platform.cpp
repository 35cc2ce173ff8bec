#include "ui/qt_desktop_platform.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <utility>

#include "desktop/lifecycle_texts.h"
#include "desktop/workspace.h"
#include "platform/termination_signals.h"
#include "platform/x11_startup_notification.h"
#include "platform/x11_window_manager.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/running_session.h"
#include "ui/texts.h"
#include "ui/ui_text.h"

namespace manovo2 {
namespace {

TrayMouse ToTrayMouse(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger: return TrayMouse::kLeftPress;  // raised on the press
    case QSystemTrayIcon::DoubleClick: return TrayMouse::kLeftDoubleClick;
    case QSystemTrayIcon::Context: return TrayMouse::kRightPress;
    case QSystemTrayIcon::MiddleClick: return TrayMouse::kMiddlePress;
    case QSystemTrayIcon::Unknown: break;
  }
  return TrayMouse::kOther;
}

}  // namespace

QtDesktopPlatform::QtDesktopPlatform(QtDesktopParts parts, QObject* parent)
    : QObject(parent),
      parts_(std::move(parts)),
      session_(RunningSession()),
      place_(*parts_.window, session_),
      trayHostWatch_(this, [this] { CheckTrayHost(); }) {
  Q_ASSERT(parts_.window != nullptr);
  QApplication::setQuitOnLastWindowClosed(false);
  for (QAction* action : {parts_.stayInTray, parts_.stayOnTop, parts_.startInTray}) {
    if (action) action->setCheckable(true);
  }

  // A maximize request does not stick: the window keeps its fixed size and
  // its place whatever the window manager offers.
  parts_.window->installEventFilter(this);

  OfferStayOnTop(std::nullopt);
  WatchTerminationSignals();
  ConnectSessionManager();
}

void QtDesktopPlatform::FinishSetUp() {
  if (std::exchange(setUpFinished_, true)) return;
  // The tray host as it is now, unless a start in the tray looked before.
  if (!trayHostSeen_) RememberTrayHost(trayHostWatch_.Ask());
  // Asked after the first paint, which needs no answer: no menu opens before.
  if (session_ == SessionKind::kX11) OfferStayOnTop(X11WindowManager().KeepsWindowsAbove());
  trayIcon_ = new QSystemTrayIcon(parts_.trayIcon, this);
  connect(trayIcon_, &QSystemTrayIcon::activated, this, &QtDesktopPlatform::TrayActivated);
  // A StatusNotifierItem host opens an attached menu at the icon itself; a
  // menu the program pops up would be an ordinary window natively on
  // Wayland, and under XWayland it would open where X last saw the pointer
  // (the middle of the screen), since the host's panel is no X window.
  if (TrayMenuAttached()) trayIcon_->setContextMenu(parts_.trayMenu);
  if (trayTipBeforeSetUp_) AddTrayIcon(*std::exchange(trayTipBeforeSetUp_, std::nullopt));
  trayHostWatch_.StartWatching();
  CheckTrayHost();  // a host may have come or gone since the first look
}

// Where nothing can keep the window above others the item says so by being
// disabled, and its mark still shows the stored choice.
void QtDesktopPlatform::OfferStayOnTop(std::optional<bool> windowManagerKeepsAbove) {
  if (parts_.stayOnTop && !StayOnTopOffered(session_, windowManagerKeepsAbove)) parts_.stayOnTop->setEnabled(false);
}

QtDesktopPlatform::~QtDesktopPlatform() {
  if (!signalNotifier_) return;
  delete signalNotifier_;  // stops watching before the pipe closes
  RemoveTerminationSignals();
}

std::optional<WindowRect> QtDesktopPlatform::ReadPlacement(ScreenPoint corner) {
  lastError_.clear();
  return place_.ReadToPlaceAt(corner);
}

bool QtDesktopPlatform::WritePlacement(const WindowRect& normal, bool visible) {
  lastError_.clear();
  if (place_.Write(normal, visible)) return true;
  Fail("the window's rectangle is empty or too large");
  return false;
}

ScreenPoint QtDesktopPlatform::WindowPosition() { return place_.Corner(); }

std::optional<WindowRect> QtDesktopPlatform::FramedPlacement() { return place_.Framed(); }

std::optional<WindowRect> QtDesktopPlatform::WorkArea() { return place_.WorkArea(); }

bool QtDesktopPlatform::KnowsWindowPosition() { return KnowsWindowPlace(session_); }

bool QtDesktopPlatform::eventFilter(QObject* watched, QEvent* event) {
  // Framing moves the window in X but not always in Qt's coordinates; the
  // first paint comes after it in any case.
  const QEvent::Type type = event->type();
  if (watched == parts_.window && type == QEvent::Paint && !setUpFinished_ && !std::exchange(setUpQueued_, true))
    QTimer::singleShot(0, this, [this] { FinishSetUp(); });
  if (watched == parts_.window && (type == QEvent::Move || type == QEvent::Paint)) place_.WindowMovedOrPainted();
  if (watched == parts_.window && event->type() == QEvent::WindowStateChange) {
    constexpr Qt::WindowStates kLarge = Qt::WindowMaximized | Qt::WindowFullScreen;
    const Qt::WindowStates states = parts_.window->windowState();
    if (states & kLarge) parts_.window->setWindowState(states & ~kLarge);
  }
  return QObject::eventFilter(watched, event);
}

// Not setFixedSize: its resize sends Qt's scaled corner to the window
// manager again, a pixel off the exact one at some scales.
void QtDesktopPlatform::SetFixedSizeFromCurrent() {
  const QSize size = parts_.window->size();
  parts_.window->setMinimumSize(size);
  parts_.window->setMaximumSize(size);
}

void QtDesktopPlatform::SetTopmost(bool topmost) {
  QWidget* window = parts_.window;
  const Qt::WindowFlags flags = window->windowFlags();
  // Every paint asks again; only a change reaches the window manager.
  if (flags.testFlag(Qt::WindowStaysOnTopHint) == topmost) return;
  const Qt::WindowFlags wanted = topmost ? flags | Qt::WindowStaysOnTopHint : flags & ~Qt::WindowStaysOnTopHint;
  // setWindowFlag would unmap and remap a visible window (it loses its
  // place and the focus, and a paint handler must not do that); telling the
  // native window changes the window manager's state in place instead.
  // Either way Qt's xcb plugin makes a new X window at the next show, so
  // QWidget::winId() goes stale: ask windowHandle()->winId() for the X id.
  window->overrideWindowFlags(wanted);
  if (QWindow* native = window->windowHandle()) native->setFlags(wanted);
}

void QtDesktopPlatform::Show() {
  place_.Show();
  parts_.window->raise();
}

void QtDesktopPlatform::Hide() {
  FinishSetUp();  // a window hidden before its first paint still needs its icon
  // Where it stood, for the next show and for a close while it is hidden.
  place_.KeepCornerBeforeHide();
  parts_.window->hide();
}

void QtDesktopPlatform::Restore() {
  QWidget* window = parts_.window;
  if (!window->isMinimized()) return;
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->activateWindow();
}

void QtDesktopPlatform::Activate(std::string_view activationToken) {
  // Qt's Wayland shell hands this token to the compositor with the window's
  // next activation request (and then forgets it).
  if (!activationToken.empty() && session_ == SessionKind::kNativeWayland)
    qputenv("XDG_ACTIVATION_TOKEN", QByteArray(activationToken.data(), static_cast<qsizetype>(activationToken.size())));
  parts_.window->raise();
  parts_.window->activateWindow();
  if (session_ != SessionKind::kX11) return;
  // The request carries a pager's source and the present time, which window
  // managers follow.
  if (QWindow* native = parts_.window->windowHandle(); native && parts_.window->isVisible())
    X11WindowManager().Activate(static_cast<std::uint32_t>(native->winId()));
  // On X11 the second start's token is its startup id: its launch is over.
  EndStartupNotification(activationToken);
}

// A window left on another workspace would be raised and activated out of
// sight (most window managers then only mark it, or do nothing), or mutter
// would take the user to it: it comes to the user's workspace first.
void QtDesktopPlatform::PrepareShowOnCurrentWorkspace() {
  QWidget* window = parts_.window;
  if (session_ != SessionKind::kX11) {
    if (ShowAfreshToReachTheUser(session_ != SessionKind::kNativeWayland, window->isVisible(),
                                 window->isActiveWindow()))
      Hide();
    return;
  }
  const WorkspaceMoveSeen seen = MoveToCurrentWorkspaceOnX11();
  if (!ShowAfreshToReachTheUser(seen.offered, window->isVisible(), seen.active)) return;
  // Where it stood, as at start: hidden and shown with only Qt's idea of
  // its corner, weston maps it some pixels off.
  const WindowRect place = place_.Read();
  Hide();
  WritePlacement(place, false);
}

void QtDesktopPlatform::MoveToCurrentWorkspace() {
  if (session_ == SessionKind::kX11) MoveToCurrentWorkspaceOnX11();
}

// Moves the window to the user's workspace where the window manager offers
// that. Whether the window is active is the window manager's word: under
// XWayland the X focus may stay on a window the user has left (sway).
QtDesktopPlatform::WorkspaceMoveSeen QtDesktopPlatform::MoveToCurrentWorkspaceOnX11() {
  QWindow* native = parts_.window->windowHandle();
  X11WindowManager x11;
  const bool offered = x11.MovesBetweenWorkspaces().value_or(true);
  if (native == nullptr || !parts_.window->isVisible()) return {offered, false};
  const auto window = static_cast<std::uint32_t>(native->winId());
  if (offered) {
    if (const std::optional<std::uint32_t> target =
            WorkspaceToMoveTo(x11.WindowWorkspace(window), x11.CurrentWorkspace()))
      x11.MoveToWorkspace(window, *target);
  }
  return {offered, x11.ActiveWindow() == window};
}

bool QtDesktopPlatform::TrayAvailable() {
  const TrayHost host = trayHostWatch_.Ask();
  if (!trayHostSeen_) RememberTrayHost(host);
  return host.present;
}

// What later looks at the tray host compare with. The first look waits
// until it is needed: a window shown at start needs none before it paints.
void QtDesktopPlatform::RememberTrayHost(const TrayHost& host) {
  trayHostSeen_ = true;
  trayHostPresent_ = host.present;
  trayHostOwner_ = host.owner;
}

void QtDesktopPlatform::AddTrayIcon(std::string_view tip) {
  if (!trayIcon_) {
    trayTipBeforeSetUp_ = std::string(tip);
    return;
  }
  trayIcon_->setToolTip(UiText(tip));
  // An icon still up belongs to a host that has gone: dock it afresh.
  if (trayIcon_->isVisible()) trayIcon_->hide();
  trayIcon_->show();
  NameDockedIcon();
}

// QSystemTrayIcon has no accessible name. On an XEmbed tray Qt docks a
// widget of its own for the icon; naming that widget lets a screen reader
// say which program the icon belongs to. (On a StatusNotifier host Qt
// titles the item with the application's name itself.)
void QtDesktopPlatform::NameDockedIcon() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0) {
      widget->setAccessibleName(QtText(texts::kWindowTitle));
    }
  }
}

void QtDesktopPlatform::RemoveTrayIcon() {
  trayTipBeforeSetUp_.reset();
  if (trayIcon_) trayIcon_->hide();
}

ScreenPoint QtDesktopPlatform::CursorPosition() {
  const QPoint at = QCursor::pos();
  return {at.x(), at.y()};
}

bool QtDesktopPlatform::TrayMenuAttached() {
  return session_ == SessionKind::kNativeWayland || trayHostWatch_.StatusNotifierTray();
}

void QtDesktopPlatform::PopupTrayMenu(ScreenPoint at) {
  // The host opens an attached menu at the icon.
  if (TrayMenuAttached()) return;
  if (parts_.trayMenu) parts_.trayMenu->popup(QPoint(at.x, at.y));
}

void QtDesktopPlatform::SetMenuChecked(MenuCheck item, bool checked) {
  QAction* action = nullptr;
  switch (item) {
    case MenuCheck::kStayInTray: action = parts_.stayInTray; break;
    case MenuCheck::kStayOnTop: action = parts_.stayOnTop; break;
    case MenuCheck::kStartInTray: action = parts_.startInTray; break;
  }
  if (action) action->setChecked(checked);
}

void QtDesktopPlatform::SetExitCaption(std::string_view caption) {
  if (parts_.fileExit) parts_.fileExit->setText(UiText(caption));
}

void QtDesktopPlatform::ShowInformation(const std::string& text) {
  // No parent: the box is centred on the screen, also while the window is
  // still hidden.
  ShowPlainTextBox(QMessageBox::Information, UiText(kInformationCaption), UiMessage(text));
}

// Only the backend's own words: errno is no witness here, since the event
// loop leaves EAGAIN behind all the time.
std::string QtDesktopPlatform::LastErrorText() { return lastError_; }

// Qt ends a launch only when a window maps; natively on Wayland a token
// that no window used is simply dropped.
void QtDesktopPlatform::EndLaunch() {
  if (session_ == SessionKind::kX11) EndStartupNotification(LaunchId());
}

void QtDesktopPlatform::EndProgram() { QCoreApplication::exit(0); }

void QtDesktopPlatform::TrayActivated(QSystemTrayIcon::ActivationReason reason) {
  if (events_) events_->TrayIconMouse(ToTrayMouse(reason));
}

void QtDesktopPlatform::CheckTrayHost() {
  const TrayHost host = trayHostWatch_.Ask();
  // Another owner is another host, even if the old one went and the new one
  // came before this check ran.
  const bool appeared = host.present && (!trayHostPresent_ || host.owner != trayHostOwner_);
  const bool lost = !host.present && trayHostPresent_;
  RememberTrayHost(host);
  if (!events_) return;
  if (appeared) events_->TrayHostAppeared();
  if (lost) events_->TrayHostLost();
}

void QtDesktopPlatform::WatchTerminationSignals() {
  const int signalFd = InstallTerminationSignals();
  if (signalFd == -1) return;  // another backend owns them
  signalNotifier_ = new QSocketNotifier(signalFd, QSocketNotifier::Read, this);
  connect(signalNotifier_, &QSocketNotifier::activated, this, &QtDesktopPlatform::TerminationSignalArrived);
}

// SIGTERM, SIGHUP and SIGINT end the session for this program: a logout, a
// shutdown or Ctrl+C writes the settings instead of losing them.
void QtDesktopPlatform::TerminationSignalArrived() {
  DrainTerminationSignals();
  if (events_ && events_->QueryEndSession()) events_->EndSession();
}

void QtDesktopPlatform::ConnectSessionManager() {
#if QT_CONFIG(sessionmanager)
  // The session manager may still cancel the logout, so the program does not
  // end here; it ends when the session does (the signals above).
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
    if (events_ && !events_->QueryEndSession()) manager.cancel();
  });
#endif
}

}  // namespace manovo2
