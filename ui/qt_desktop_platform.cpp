#include "ui/qt_desktop_platform.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <algorithm>
#include <climits>

#include "desktop/lifecycle_texts.h"
#include "platform/termination_signals.h"
#include "ui/texts.h"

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

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

QtDesktopPlatform::QtDesktopPlatform(QtDesktopParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)), trayHostWatch_(this, [this] { CheckTrayHost(); }) {
  Q_ASSERT(parts_.window != nullptr);
  QApplication::setQuitOnLastWindowClosed(false);
  for (QAction* action : {parts_.stayInTray, parts_.stayOnTop, parts_.stayInTrayAtRun}) {
    if (action) action->setCheckable(true);
  }

  trayIcon_ = new QSystemTrayIcon(parts_.trayIcon, this);
  connect(trayIcon_, &QSystemTrayIcon::activated, this, &QtDesktopPlatform::TrayActivated);
  const TrayHost host = trayHostWatch_.Ask();
  trayHostPresent_ = host.present;
  trayHostOwner_ = host.owner;

  WatchTerminationSignals();
  ConnectSessionManager();
}

QtDesktopPlatform::~QtDesktopPlatform() {
  if (!signalNotifier_) return;
  delete signalNotifier_;  // stops watching before the pipe closes
  RemoveTerminationSignals();
}

std::optional<WindowRect> QtDesktopPlatform::ReadPlacement() {
  lastError_.clear();
  QWidget* window = parts_.window;
  const QPoint corner = window->pos();
  const QSize size = window->size();
  return WindowRect{corner.x(), corner.y(), SaturatingSum(corner.x(), size.width()),
                    SaturatingSum(corner.y(), size.height())};
}

bool QtDesktopPlatform::WritePlacement(const WindowRect& normal, bool visible) {
  lastError_.clear();
  const long long width = static_cast<long long>(normal.right) - normal.left;
  const long long height = static_cast<long long>(normal.bottom) - normal.top;
  if (width <= 0 || height <= 0 || width > QWIDGETSIZE_MAX || height > QWIDGETSIZE_MAX) {
    Fail("the window's rectangle is empty or too large");
    return false;
  }
  QWidget* window = parts_.window;
  // (left, top) is the outer corner, frame included, as WindowPosition
  // reports it. Only the window manager knows the frame, and only once it has
  // framed the window: a move before the native window exists asks it to put
  // the frame's corner there (north-west gravity); a move after would place
  // the client area instead. So nothing here may create the native window.
  window->move(normal.left, normal.top);
  window->resize(static_cast<int>(width), static_cast<int>(height));
  window->setVisible(visible);
  return true;
}

ScreenPoint QtDesktopPlatform::WindowPosition() {
  const QPoint corner = parts_.window->pos();
  return {corner.x(), corner.y()};
}

void QtDesktopPlatform::SetFixedSizeFromCurrent() { parts_.window->setFixedSize(parts_.window->size()); }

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
  parts_.window->show();
  parts_.window->raise();
}

void QtDesktopPlatform::Hide() { parts_.window->hide(); }

void QtDesktopPlatform::Restore() {
  QWidget* window = parts_.window;
  if (!window->isMinimized()) return;
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->activateWindow();
}

void QtDesktopPlatform::Activate() {
  parts_.window->raise();
  parts_.window->activateWindow();
}

bool QtDesktopPlatform::TrayAvailable() { return trayHostWatch_.Ask().present; }

void QtDesktopPlatform::AddTrayIcon(std::string_view tip) {
  trayIcon_->setToolTip(FromUtf8(tip));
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
      widget->setAccessibleName(FromUtf8(texts::kWindowTitle));
    }
  }
}

void QtDesktopPlatform::RemoveTrayIcon() { trayIcon_->hide(); }

ScreenPoint QtDesktopPlatform::CursorPosition() {
  const QPoint at = QCursor::pos();
  return {at.x(), at.y()};
}

void QtDesktopPlatform::PopupTrayMenu(ScreenPoint at) {
  if (parts_.trayMenu) parts_.trayMenu->popup(QPoint(at.x, at.y));
}

void QtDesktopPlatform::SetMenuChecked(MenuCheck item, bool checked) {
  QAction* action = nullptr;
  switch (item) {
    case MenuCheck::kStayInTray: action = parts_.stayInTray; break;
    case MenuCheck::kStayOnTop: action = parts_.stayOnTop; break;
    case MenuCheck::kStayInTrayAtRun: action = parts_.stayInTrayAtRun; break;
  }
  if (action) action->setChecked(checked);
}

void QtDesktopPlatform::SetExitCaption(std::string_view caption) {
  if (parts_.fileExit) parts_.fileExit->setText(FromUtf8(caption));
}

void QtDesktopPlatform::ShowInformation(const std::string& text) {
  // No parent: the box is centred on the screen, also while the window is
  // still hidden.
  QMessageBox box(QMessageBox::Information, FromUtf8(kInformationCaption), QString::fromUtf8(text), QMessageBox::Ok);
  box.exec();
}

// Only the backend's own words: errno is no witness here, since the event
// loop leaves EAGAIN behind all the time.
std::string QtDesktopPlatform::LastErrorText() { return lastError_; }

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
  trayHostPresent_ = host.present;
  trayHostOwner_ = host.owner;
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

// SIGTERM and SIGHUP end the session for this program: a logout or shutdown
// writes the settings instead of losing them.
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
