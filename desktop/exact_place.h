// Putting a framed window's outer corner on one exact pixel. A window
// manager may still be placing a window it has just framed, and Qt may send
// its own scaled corner again while it finishes showing it (fixing the size
// sends the whole geometry again): so the window manager is asked for the
// pixel again, a few times at most, until the window has stood on it for a
// while.
//
//   ExactPlace exact;
//   exact.Want({301, 201});             // the window was shown or framed anew
//   exact.Look(mover, now);             // at each move and paint of the window
//   exact.LookAgainArrived(mover, now); // when the mover's look-again is due
#pragma once

#include <chrono>
#include <optional>

#include "desktop/desktop_platform.h"

namespace manovo2 {

// How often the exact pixel is asked for before the window manager's word
// is taken, how long after a look the next one comes, and how long the
// window must stay on the pixel.
inline constexpr int kMaxExactPlaceRequests = 10;
inline constexpr std::chrono::milliseconds kExactPlaceRecheck{150};
inline constexpr std::chrono::milliseconds kExactPlaceSettled{600};

// What ExactPlace asks of the window system.
class FrameMover {
 public:
  virtual ~FrameMover() = default;
  // The frame's outer corner in pixels; nullopt while the window is not
  // framed (hidden, or not yet mapped).
  virtual std::optional<ScreenPoint> FrameCorner() = 0;
  // Asks the window manager to put the frame's outer corner at `corner`.
  virtual void MoveFrameTo(ScreenPoint corner) = 0;
  // ExactPlace::LookAgainArrived is to run after `delay`: a move of less than
  // one of Qt's units may bring no event to look again.
  virtual void LookAgainAfter(std::chrono::milliseconds delay) = 0;
};

class ExactPlace {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts asking afresh for `corner`.
  void Want(ScreenPoint corner);
  // Asks for no pixel any more.
  void Stop() { wanted_.reset(); }
  // Whether a pixel is still asked for.
  bool Pending() const { return wanted_.has_value(); }

  // One look at the framed window. Off the pixel: asks for it again, unless
  // it has asked kMaxExactPlaceRequests times since Want (then it gives up).
  // On it since more than kExactPlaceSettled: done. Not framed: nothing, the
  // next move or paint looks again. While still asking it keeps one
  // look-again due.
  void Look(FrameMover& mover, Clock::time_point now);
  void LookAgainArrived(FrameMover& mover, Clock::time_point now);

 private:
  std::optional<ScreenPoint> wanted_;
  int requests_ = 0;
  std::optional<Clock::time_point> onPixelSince_;
  bool lookAgainDue_ = false;  // one at a time
};

}  // namespace manovo2
