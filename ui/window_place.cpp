#include "ui/window_place.h"

#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "desktop/frame_question.h"
#include "desktop/screen_pixels.h"
#include "platform/x11_window_place.h"

namespace manovo2 {
namespace {

// How long a window manager may take to announce the frame of a new window.
constexpr std::chrono::milliseconds kFrameAnswerWait{250};

QPoint ScreenOrigin(const QWidget& window) {
  const QScreen* screen = window.screen();
  return screen != nullptr ? screen->geometry().topLeft() : QPoint();
}

UnitSize ClientOf(const QWidget& window) { return UnitSize{window.width(), window.height()}; }

}  // namespace

WindowPlace::WindowPlace(QWidget& window, SessionKind session) : window_(window), session_(session) {}

double WindowPlace::Ratio() const {
  const QScreen* screen = window_.screen();
  return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

bool WindowPlace::PixelsOutOfQtsReach() const { return Ratio() != 1.0 && session_ == SessionKind::kX11; }

std::optional<std::uint32_t> WindowPlace::FramedWindowId() const {
  if (!window_.isVisible() || !window_.windowHandle()) return std::nullopt;
  return static_cast<std::uint32_t>(window_.windowHandle()->winId());
}

// Left and Top are screen pixels at any scale: Qt's scaled coordinates are
// turned into pixels of the screen and back, counting from the screen's
// corner, which Qt keeps in pixels.
WindowRect WindowPlace::Read() { return OuterRect(Corner(), ClientOf(window_), Ratio(), Frame()); }

WindowRect WindowPlace::ReadToPlaceAt(ScreenPoint corner) {
  if (session_ == SessionKind::kX11 && !frame_ && !FramedWindowId()) {
    const WindowRect unframed = OuterRect(corner, ClientOf(window_), Ratio(), FrameExtents{});
    const PixelSize size{unframed.width(), unframed.height()};
    if (!FrameCanChangePlace(corner, size, size, WorkArea())) {
      frame_ = FrameExtents{};
      frameQuestion_.reset();  // its answer is not waited for
    }
  }
  return Read();
}

bool WindowPlace::Write(const WindowRect& normal, bool visible) {
  const double ratio = Ratio();
  const std::optional<UnitSize> client = ClientInside(normal, Frame(), ratio);
  if (!client) return false;
  // (left, top) is the outer corner, frame included, as Corner reports it.
  // Only the window manager knows the frame, and only once it has framed
  // the window: a move before the native window exists asks it to put the
  // frame's corner there (north-west gravity); a move after would place the
  // client area instead. So nothing here may create the native window.
  const QPoint origin = ScreenOrigin(window_);
  window_.resize(client->width, client->height);
  if (PixelsOutOfQtsReach() && window_.isVisible() && visible) {
    // Framed already: Qt would move the frame to its own rounding of the
    // scaled corner; the window manager is asked for the pixel instead.
    knownCorner_ = ScreenPoint{normal.left, normal.top};
    exact_.Want(*knownCorner_);
    LookAtFrame(false);
    return true;
  }
  window_.move(ToLogical(normal.left, origin.x(), ratio), ToLogical(normal.top, origin.y(), ratio));
  // At a scale other than 1 Qt's coordinates miss pixels: the window is
  // put on the exact pixel before it is first mapped.
  exact_.Stop();
  knownCorner_.reset();
  if (PixelsOutOfQtsReach()) knownCorner_ = ScreenPoint{normal.left, normal.top};
  if (visible) {
    Show();
  } else {
    window_.hide();
  }
  return true;
}

// Qt would map the window on its own rounding of the scaled corner; the X
// window is moved to the pixel first, on Qt's connection so that the move
// comes before the map. Qt makes a new X window at a show after a change of
// its flags (stay on top), too late to place: then the window manager is
// asked to move it once it is framed.
void WindowPlace::Show() {
  if (!knownCorner_ || !PixelsOutOfQtsReach() || window_.isVisible()) {
    window_.show();
    return;
  }
  window_.winId();  // the native window, not yet mapped
  const WId before = window_.windowHandle()->winId();
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  PlaceBeforeMapping(x11 ? x11->connection() : nullptr, static_cast<std::uint32_t>(before),
                     RootPoint{knownCorner_->x, knownCorner_->y});
  window_.show();
  if (window_.windowHandle()->winId() != before) exact_.Want(*knownCorner_);
}

void WindowPlace::KeepCornerBeforeHide() {
  if (PixelsOutOfQtsReach() && window_.isVisible()) knownCorner_ = Corner();
}

ScreenPoint WindowPlace::Corner() {
  const double ratio = Ratio();
  // Qt's own idea of the corner leaves out a frame it was not told of
  // (kwin_x11); the X server knows it.
  if (session_ == SessionKind::kX11) {
    if (const std::optional<std::uint32_t> id = FramedWindowId()) {
      if (const std::optional<RootPoint> corner = X11WindowManager().FrameCorner(*id)) return {corner->x, corner->y};
    }
  }
  if (knownCorner_ && PixelsOutOfQtsReach()) return *knownCorner_;  // hidden, or not framed yet
  const QPoint corner = window_.pos();
  const QPoint origin = ScreenOrigin(window_);
  return {ToPixels(corner.x(), origin.x(), ratio), ToPixels(corner.y(), origin.y(), ratio)};
}

std::optional<WindowRect> WindowPlace::Framed() {
  if (session_ != SessionKind::kX11) return std::nullopt;
  const std::optional<std::uint32_t> id = FramedWindowId();
  if (!id) return std::nullopt;
  X11WindowManager x11;
  const std::optional<FrameExtents> frame = x11.FrameOf(*id);
  const std::optional<RootPoint> corner = x11.FrameCorner(*id);
  if (!frame || !corner) return std::nullopt;
  return OuterRect(ScreenPoint{corner->x, corner->y}, ClientOf(window_), Ratio(), *frame);
}

// The frame the window manager draws, in pixels: the window's own once it is
// framed (kept for while it is hidden), else the one it announces for a new
// window (asked once).
FrameExtents WindowPlace::Frame() {
  if (session_ != SessionKind::kX11) return {};
  if (const std::optional<std::uint32_t> id = FramedWindowId()) {
    if (const std::optional<FrameExtents> own = X11WindowManager().FrameOf(*id)) return *(frame_ = own);
  }
  if (!frame_) frame_ = AnnouncedFrame();
  return *frame_;
}

// The question asked early has its answer waiting; its connection closes
// with the last use.
FrameExtents WindowPlace::AnnouncedFrame() {
  std::shared_ptr<X11WindowManager> x11 = std::exchange(frameQuestion_, nullptr);
  if (!x11) x11 = std::make_shared<X11WindowManager>();
  return x11->FrameForNewWindow(kFrameAnswerWait).value_or(FrameExtents{});
}

WindowRect PixelWorkArea(const QScreen& screen) {
  const QRect area = screen.availableGeometry();
  const QPoint origin = screen.geometry().topLeft();
  const qreal ratio = screen.devicePixelRatio();
  return WindowRect{ToPixels(area.left(), origin.x(), ratio), ToPixels(area.top(), origin.y(), ratio),
                    ToPixels(area.left() + area.width(), origin.x(), ratio),
                    ToPixels(area.top() + area.height(), origin.y(), ratio)};
}

std::optional<WindowRect> WindowPlace::WorkArea() {
  if (session_ == SessionKind::kNativeWayland) return std::nullopt;
  const QScreen* screen = window_.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return std::nullopt;
  return PixelWorkArea(*screen);
}

void WindowPlace::WindowMovedOrPainted() {
  if (exact_.Pending()) LookAtFrame(false);
}

// A look's question and its request share one connection.
void WindowPlace::LookAtFrame(bool lookAgainArrived) {
  std::optional<X11WindowManager> x11;
  if (exact_.Pending() && FramedWindowId()) x11.emplace();
  lookConnection_ = x11 ? &*x11 : nullptr;
  if (lookAgainArrived) {
    exact_.LookAgainArrived(*this, ExactPlace::Clock::now());
  } else {
    exact_.Look(*this, ExactPlace::Clock::now());
  }
  lookConnection_ = nullptr;
}

std::optional<ScreenPoint> WindowPlace::FrameCorner() {
  const std::optional<std::uint32_t> id = FramedWindowId();
  if (!id || !lookConnection_) return std::nullopt;
  const std::optional<RootPoint> corner = lookConnection_->FrameCorner(*id);
  if (!corner) return std::nullopt;
  return ScreenPoint{corner->x, corner->y};
}

void WindowPlace::MoveFrameTo(ScreenPoint corner) {
  const std::optional<std::uint32_t> id = FramedWindowId();
  if (id && lookConnection_) lookConnection_->MoveFrameTo(*id, RootPoint{corner.x, corner.y});
}

void WindowPlace::LookAgainAfter(std::chrono::milliseconds delay) {
  QTimer::singleShot(delay, this, [this] { LookAtFrame(true); });
}

}  // namespace manovo2
