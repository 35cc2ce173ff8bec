// The main window's place in screen pixels, frame included, at any scale.
// Qt's scaled coordinates miss pixels at a ratio other than 1 (see
// desktop/screen_pixels.h), so on X11 the place is set on the X window
// itself: before its first map, or, once framed, by asking the window
// manager (desktop/exact_place.h). Elsewhere Qt's coordinates are all there
// is; natively on Wayland they are no place at all.
#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "desktop/desktop_platform.h"
#include "desktop/exact_place.h"
#include "desktop/session_platform.h"
#include "desktop/window_rect.h"
#include "platform/x11_window_manager.h"

class QScreen;
class QWidget;

namespace manovo2 {

class WindowPlace final : public QObject, private FrameMover {
 public:
  WindowPlace(QWidget& window, SessionKind session);

  // A connection that has already asked the window manager for a new
  // window's frame (X11WindowManager::AskFrameForNewWindow): the first
  // placement reads the answer there, if it needs one, instead of asking
  // and waiting itself.
  void TakeFrameQuestion(std::shared_ptr<X11WindowManager> asked) { frameQuestion_ = std::move(asked); }

  // The outer rectangle at the window's present corner.
  WindowRect Read();
  // The same for a window that is to go with its outer corner at `corner`.
  // Before the window is first framed, the frame is asked for only where it
  // can change where the window is kept on the work area
  // (FrameCanChangePlace); elsewhere it is left out, here and in the Write
  // that follows.
  WindowRect ReadToPlaceAt(ScreenPoint corner);
  // Gives the window the size and outer corner of `normal` and shows or
  // hides it there; false, changing nothing, when the client area inside
  // it would be empty or too large.
  bool Write(const WindowRect& normal, bool visible);
  // The outer corner: the X server's word once framed, else the pixel last
  // put or kept where Qt's units miss it, else Qt's corner in pixels.
  ScreenPoint Corner();
  // The outer rectangle with the frame the window manager drew; nullopt
  // before the shown window is framed, and off X11.
  std::optional<WindowRect> Framed();
  // The work area of the window's screen in pixels; nullopt on Wayland.
  std::optional<WindowRect> WorkArea();

  // Shows the window on the pixel it is to be on.
  void Show();
  // Keeps the corner, for the next show and for a close while hidden; call
  // just before the window hides.
  void KeepCornerBeforeHide();
  // The window moved or painted: a good time to look at its frame again.
  void WindowMovedOrPainted();

 private:
  std::optional<ScreenPoint> FrameCorner() override;
  void MoveFrameTo(ScreenPoint corner) override;
  void LookAgainAfter(std::chrono::milliseconds delay) override;

  // One look of exact_, through one connection.
  void LookAtFrame(bool lookAgainArrived);
  double Ratio() const;
  FrameExtents Frame();
  FrameExtents AnnouncedFrame();
  bool PixelsOutOfQtsReach() const;
  std::optional<std::uint32_t> FramedWindowId() const;

  QWidget& window_;
  const SessionKind session_;
  // The frame last drawn round the window; before that, the one announced
  // for a new window, or none where it cannot change the place.
  std::optional<FrameExtents> frame_;
  std::shared_ptr<X11WindowManager> frameQuestion_;  // until the first placement
  // The frame's corner in pixels while X cannot tell it (the window hidden
  // or not yet framed), where Qt's scaled coordinates cannot name it.
  std::optional<ScreenPoint> knownCorner_;
  ExactPlace exact_;                            // asked of the window manager once framed
  X11WindowManager* lookConnection_ = nullptr;  // during a look
};

// The work area of `screen` in pixels.
WindowRect PixelWorkArea(const QScreen& screen);

}  // namespace manovo2
