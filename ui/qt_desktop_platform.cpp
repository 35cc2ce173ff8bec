#include "ui/qt_desktop_platform.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <utility>

#include "desktop/lifecycle_texts.h"
#include "desktop/session_platform.h"
#include "desktop/workspace.h"
#include "platform/termination_signals.h"
#include "platform/x11_startup_notification.h"
#include "platform/x11_window_manager.h"
#include "platform/x11_window_place.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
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

int SaturatingSum(int a, int b) {
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, INT_MIN, INT_MAX));
}

// How long a window manager may take to announce the frame of a new window.
constexpr std::chrono::milliseconds kFrameAnswerWait{250};
// How often the exact pixel is asked for before the window manager's word
// is taken, and how long the window must stay on it: Qt itself may move the
// window back to its scaled corner while it finishes showing it (fixing the
// size sends the whole geometry again).
constexpr int kMaxExactPlaceRequests = 10;
constexpr std::chrono::milliseconds kExactPlaceRecheck{150};
constexpr std::chrono::milliseconds kExactPlaceSettled{600};

bool OnX11() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

qreal PixelRatio(const QWidget& window) {
  const QScreen* screen = window.screen();
  return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

QPoint ScreenOrigin(const QWidget& window) {
  const QScreen* screen = window.screen();
  return screen != nullptr ? screen->geometry().topLeft() : QPoint();
}

int ClampToInt(double value) {
  return static_cast<int>(
      std::clamp<double>(std::round(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Scaled coordinate to screen pixel, and back, counting from the screen's
// corner.
int ToPixels(int logical, int origin, qreal ratio) {
  return ClampToInt(origin + (static_cast<double>(logical) - origin) * ratio);
}
int ToLogical(int pixels, int origin, qreal ratio) {
  return ClampToInt(origin + (static_cast<double>(pixels) - origin) / ratio);
}

// The outer rectangle of `window` in pixels, frame included, from its
// outer corner.
WindowRect OuterRect(const QWidget& window, ScreenPoint corner, const FrameExtents& frame) {
  const qreal ratio = PixelRatio(window);
  const int width = qRound(window.width() * ratio) + frame.left + frame.right;
  const int height = qRound(window.height() * ratio) + frame.top + frame.bottom;
  return WindowRect{corner.x, corner.y, SaturatingSum(corner.x, width), SaturatingSum(corner.y, height)};
}

}  // namespace

QtDesktopPlatform::QtDesktopPlatform(QtDesktopParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)), trayHostWatch_(this, [this] { CheckTrayHost(); }) {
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
  if (OnX11()) OfferStayOnTop(X11WindowManager().KeepsWindowsAbove());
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
  if (parts_.stayOnTop && !StayOnTopOffered(QGuiApplication::platformName().toStdString(), windowManagerKeepsAbove))
    parts_.stayOnTop->setEnabled(false);
}

QtDesktopPlatform::~QtDesktopPlatform() {
  if (!signalNotifier_) return;
  delete signalNotifier_;  // stops watching before the pipe closes
  RemoveTerminationSignals();
}

// Left and Top are screen pixels at any scale: the backend turns Qt's
// scaled coordinates into pixels of the screen and back, counting from the
// screen's corner, which Qt keeps in pixels.
std::optional<WindowRect> QtDesktopPlatform::ReadPlacement() {
  lastError_.clear();
  return OuterRect(*parts_.window, WindowPosition(), Frame());
}

bool QtDesktopPlatform::WritePlacement(const WindowRect& normal, bool visible) {
  lastError_.clear();
  QWidget* window = parts_.window;
  const qreal ratio = PixelRatio(*window);
  const FrameExtents frame = Frame();
  const long long width = static_cast<long long>(normal.right) - normal.left - frame.left - frame.right;
  const long long height = static_cast<long long>(normal.bottom) - normal.top - frame.top - frame.bottom;
  if (width <= 0 || height <= 0 || width > QWIDGETSIZE_MAX || height > QWIDGETSIZE_MAX) {
    Fail("the window's rectangle is empty or too large");
    return false;
  }
  // (left, top) is the outer corner, frame included, as WindowPosition
  // reports it. Only the window manager knows the frame, and only once it has
  // framed the window: a move before the native window exists asks it to put
  // the frame's corner there (north-west gravity); a move after would place
  // the client area instead. So nothing here may create the native window.
  const QPoint origin = ScreenOrigin(*window);
  window->resize(qRound(static_cast<double>(width) / ratio), qRound(static_cast<double>(height) / ratio));
  if (PixelsOutOfQtsReach() && window->isVisible() && visible) {
    // Framed already: Qt would move the frame to its own rounding of the
    // scaled corner; the window manager is asked for the pixel instead.
    knownCorner_ = ScreenPoint{normal.left, normal.top};
    AskForTheKnownPixelOnceFramed();
    PlaceExactlyOnceFramed();
    return true;
  }
  window->move(ToLogical(normal.left, origin.x(), ratio), ToLogical(normal.top, origin.y(), ratio));
  // At a scale other than 1 Qt's coordinates miss pixels: the window is
  // put on the exact pixel before it is first mapped.
  wantedCorner_.reset();
  knownCorner_.reset();
  if (PixelsOutOfQtsReach()) knownCorner_ = ScreenPoint{normal.left, normal.top};
  if (visible) {
    ShowOnKnownPixel();
  } else {
    window->hide();
  }
  return true;
}

bool QtDesktopPlatform::PixelsOutOfQtsReach() const { return PixelRatio(*parts_.window) != 1.0 && OnX11(); }

// Qt would map the window on its own rounding of the scaled corner; the X
// window is moved to the pixel first, on Qt's connection so that the move
// comes before the map. Qt makes a new X window at a show after a change of
// its flags (stay on top), too late to place: then the window manager is
// asked to move it once it is framed.
void QtDesktopPlatform::ShowOnKnownPixel() {
  QWidget* window = parts_.window;
  if (!knownCorner_ || !PixelsOutOfQtsReach() || window->isVisible()) {
    window->show();
    return;
  }
  window->winId();  // the native window, not yet mapped
  const WId before = window->windowHandle()->winId();
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  PlaceBeforeMapping(x11 ? x11->connection() : nullptr, static_cast<std::uint32_t>(before),
                     RootPoint{knownCorner_->x, knownCorner_->y});
  window->show();
  if (window->windowHandle()->winId() != before) AskForTheKnownPixelOnceFramed();
}

// Starts the requests of PlaceExactlyOnceFramed afresh for the known pixel.
void QtDesktopPlatform::AskForTheKnownPixelOnceFramed() {
  wantedCorner_ = knownCorner_;
  exactPlaceRequests_ = 0;
  exactPlaceHeld_.invalidate();
}

ScreenPoint QtDesktopPlatform::WindowPosition() {
  QWidget* window = parts_.window;
  const qreal ratio = PixelRatio(*window);
  // Qt's own idea of the corner leaves out a frame it was not told of
  // (kwin_x11); the X server knows it.
  if (OnX11() && window->isVisible() && window->windowHandle()) {
    X11WindowManager x11;
    if (const std::optional<RootPoint> corner =
            x11.FrameCorner(static_cast<std::uint32_t>(window->windowHandle()->winId())))
      return {corner->x, corner->y};
  }
  if (knownCorner_ && PixelsOutOfQtsReach()) return *knownCorner_;  // hidden, or not framed yet
  const QPoint corner = window->pos();
  const QPoint origin = ScreenOrigin(*window);
  return {ToPixels(corner.x(), origin.x(), ratio), ToPixels(corner.y(), origin.y(), ratio)};
}

std::optional<WindowRect> QtDesktopPlatform::FramedPlacement() {
  QWidget* window = parts_.window;
  if (!OnX11() || !window->isVisible() || !window->windowHandle()) return std::nullopt;
  const auto id = static_cast<std::uint32_t>(window->windowHandle()->winId());
  X11WindowManager x11;
  const std::optional<FrameExtents> frame = x11.FrameOf(id);
  const std::optional<RootPoint> corner = x11.FrameCorner(id);
  if (!frame || !corner) return std::nullopt;
  return OuterRect(*window, ScreenPoint{corner->x, corner->y}, *frame);
}

// The frame the window manager draws, in pixels: the window's own once it is
// framed, else the one it announces for a new window (asked once).
FrameExtents QtDesktopPlatform::Frame() {
  if (!OnX11()) return {};
  QWidget* window = parts_.window;
  if (window->isVisible() && window->windowHandle()) {
    X11WindowManager x11;
    if (const std::optional<FrameExtents> own =
            x11.FrameOf(static_cast<std::uint32_t>(window->windowHandle()->winId())))
      return *own;
  }
  if (!newWindowFrame_) {
    // The question asked early has its answer waiting; its connection closes
    // with the last use.
    std::shared_ptr<X11WindowManager> x11 = std::exchange(frameQuestion_, nullptr);
    if (!x11) x11 = std::make_shared<X11WindowManager>();
    newWindowFrame_ = x11->FrameForNewWindow(kFrameAnswerWait).value_or(FrameExtents{});
  }
  return *newWindowFrame_;
}

// Asks the window manager for the exact pixel once the window is framed. A
// window manager may still be placing a window it has just framed, and Qt
// may send its own scaled corner again: the request is repeated, a few times
// at most, until the window has stood on the pixel for a while.
void QtDesktopPlatform::PlaceExactlyOnceFramed() {
  QWidget* window = parts_.window;
  if (!wantedCorner_ || !window->isVisible() || !window->windowHandle()) return;
  const auto id = static_cast<std::uint32_t>(window->windowHandle()->winId());
  X11WindowManager x11;
  const std::optional<RootPoint> corner = x11.FrameCorner(id);
  if (!corner) return;  // not framed yet: the next move or paint tells
  const ScreenPoint wanted = *wantedCorner_;
  if (corner->x == wanted.x && corner->y == wanted.y) {
    if (!exactPlaceHeld_.isValid()) exactPlaceHeld_.start();
    if (exactPlaceHeld_.hasExpired(kExactPlaceSettled.count())) {
      wantedCorner_.reset();
      return;
    }
  } else {
    exactPlaceHeld_.invalidate();
    if (exactPlaceRequests_ >= kMaxExactPlaceRequests) {
      wantedCorner_.reset();
      return;
    }
    ++exactPlaceRequests_;
    x11.MoveFrameTo(id, RootPoint{wanted.x, wanted.y});
  }
  // A move of less than one of Qt's units may bring no event to look again.
  if (exactPlaceCheckDue_) return;
  exactPlaceCheckDue_ = true;
  QTimer::singleShot(kExactPlaceRecheck, this, [this] {
    exactPlaceCheckDue_ = false;
    PlaceExactlyOnceFramed();
  });
}

std::optional<WindowRect> QtDesktopPlatform::WorkArea() {
  if (NativeWayland()) return std::nullopt;
  const QScreen* screen = parts_.window->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return std::nullopt;
  const QRect area = screen->availableGeometry();
  const QPoint origin = screen->geometry().topLeft();
  const qreal ratio = screen->devicePixelRatio();
  return WindowRect{ToPixels(area.left(), origin.x(), ratio), ToPixels(area.top(), origin.y(), ratio),
                    ToPixels(area.left() + area.width(), origin.x(), ratio),
                    ToPixels(area.top() + area.height(), origin.y(), ratio)};
}

bool QtDesktopPlatform::KnowsWindowPosition() { return !NativeWayland(); }

bool QtDesktopPlatform::NativeWayland() {
  return !PlatformKnowsWindowPlace(QGuiApplication::platformName().toStdString());
}

bool QtDesktopPlatform::eventFilter(QObject* watched, QEvent* event) {
  // Framing moves the window in X but not always in Qt's coordinates; the
  // first paint comes after it in any case.
  const QEvent::Type type = event->type();
  if (watched == parts_.window && type == QEvent::Paint && !setUpFinished_ && !std::exchange(setUpQueued_, true))
    QTimer::singleShot(0, this, [this] { FinishSetUp(); });
  if (watched == parts_.window && wantedCorner_ && (type == QEvent::Move || type == QEvent::Paint))
    PlaceExactlyOnceFramed();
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
  ShowOnKnownPixel();
  parts_.window->raise();
}

void QtDesktopPlatform::Hide() {
  FinishSetUp();  // a window hidden before its first paint still needs its icon
  // Where it stood, for the next show and for a close while it is hidden.
  if (PixelsOutOfQtsReach() && parts_.window->isVisible()) knownCorner_ = WindowPosition();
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
  if (!activationToken.empty() && NativeWayland())
    qputenv("XDG_ACTIVATION_TOKEN", QByteArray(activationToken.data(), static_cast<qsizetype>(activationToken.size())));
  if (OnX11()) MoveToCurrentWorkspaceOnX11();
  parts_.window->raise();
  parts_.window->activateWindow();
  // The request carries a pager's source and the present time, which window
  // managers follow.
  if (QWindow* native = parts_.window->windowHandle(); native && OnX11() && parts_.window->isVisible())
    X11WindowManager().Activate(static_cast<std::uint32_t>(native->winId()));
  // On X11 the second start's token is its startup id: its launch is over.
  if (OnX11()) EndStartupNotification(activationToken);
}

// A window left on another workspace would be raised and activated out of
// sight (most window managers then only mark it, or do nothing), or mutter
// would take the user to it: it comes to the user's workspace first.
void QtDesktopPlatform::MoveToCurrentWorkspace() {
  QWidget* window = parts_.window;
  if (!OnX11()) {
    if (ShowAfreshToReachTheUser(!NativeWayland(), window->isVisible(), window->isActiveWindow())) Hide();
    return;
  }
  const WorkspaceMoveSeen seen = MoveToCurrentWorkspaceOnX11();
  if (!ShowAfreshToReachTheUser(seen.offered, window->isVisible(), seen.active)) return;
  // Where it stood, as at start: hidden and shown with only Qt's idea of
  // its corner, weston maps it some pixels off.
  const std::optional<WindowRect> place = ReadPlacement();
  Hide();
  if (place) WritePlacement(*place, false);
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

bool QtDesktopPlatform::TrayMenuAttached() { return NativeWayland() || trayHostWatch_.StatusNotifierTray(); }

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
  if (OnX11()) EndStartupNotification(LaunchId());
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
