// Screen pixels and the toolkit's scaled units. At a device pixel ratio
// other than 1 (QT_SCALE_FACTOR, a high Xft.dpi) Qt counts a screen's
// corner in pixels and everything on the screen in its own units from that
// corner; the stored place (Left, Top) is in pixels, which those units may
// not reach: at ratio 1.5, pixel 301 lies between units 200 (pixel 300) and
// 201 (pixel 301.5).
#pragma once

#include <optional>

#include "desktop/desktop_platform.h"
#include "desktop/window_rect.h"

namespace manovo2 {

// A unit coordinate to the nearest pixel, and back, counting from the
// screen's corner `origin` (in pixels); held within int.
//   ToPixels(100, 0, 1.5) -> 150    ToPixels(1100, 1000, 2) -> 1200
//   ToLogical(301, 0, 1.5) -> 201   ToLogical(1200, 1000, 2) -> 1100
int ToPixels(int units, int origin, double ratio);
int ToLogical(int pixels, int origin, double ratio);

// A client area's size in the toolkit's units.
struct UnitSize {
  int width = 0;
  int height = 0;
};

// The outer rectangle in pixels of a client area of `client` units with
// `frame` (pixels) around it, from the frame's outer corner; held within
// int.
//   ((10,20), {100,50}, 1.5, frame 1,1,20,1) -> 10,20 - 162,116
WindowRect OuterRect(ScreenPoint corner, UnitSize client, double ratio, const FrameExtents& frame);

// The largest client area, in pixels, a window may be given.
inline constexpr long long kMaxClientPixels = 16777215;  // QWIDGETSIZE_MAX

// The client area in units that fills the outer rectangle `outer` less
// `frame`; nullopt when that area is empty or wider or taller than
// kMaxClientPixels.
//   (10,20 - 162,116, frame 1,1,20,1, 1.5) -> {100, 50}
std::optional<UnitSize> ClientInside(const WindowRect& outer, const FrameExtents& frame, double ratio);

}  // namespace manovo2
