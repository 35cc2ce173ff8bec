// Whether a new window's frame is worth asking the window manager for
// before the window is placed at start. The stored place is the frame's
// outer corner, and a window manager puts the frame's corner where it is
// asked to, so the frame moves nothing by itself: it only makes the window
// larger, and a larger window may be kept on the work area differently
// (KeepOnScreen). Where no frame can change that, the window is placed
// without the question, and its answer, which costs a connection to the X
// server and a reply from the window manager, is not waited for.
#pragma once

#include <optional>

#include "desktop/desktop_platform.h"
#include "desktop/window_rect.h"

namespace manovo2 {

// The thickest frame side taken into account, in pixels. The tallest title
// bars in use are about 37 pixels at scale 1 (GNOME's, KDE's a little
// less); at scale 3, the largest HiDPI scale in common use, that is 111.
// Any side may carry a title bar or tabs (openbox, fluxbox), so each side
// gets the same bound. A frame beyond it is still taken into account once
// it is drawn: the window is then kept on the work area again, visibly.
inline constexpr int kMaxFrameSide = 128;

// A window's outer size in pixels.
struct PixelSize {
  long long width = 0;
  long long height = 0;
};

// Whether KeepOnScreen can put a window whose outer corner is at `corner`
// somewhere else with one outer size than with another, for every width
// from smallest.width to largest.width and every height from
// smallest.height to largest.height. Area 0,0-1280,1000:
//   (200,100), 374x300 to 630x556                 -> false (whole on it)
//   (1000,100), 374x300 to 630x556                -> true  (kept at one
//       size, moved to the right edge at another)
//   (-500,-300), 374x300 to 630x556               -> false (to 0,0 at any)
//   (3000,2000), 374x300 to 630x556               -> true  (to 1280-width)
bool SizeCanChangePlace(ScreenPoint corner, PixelSize smallest, PixelSize largest, const WindowRect& area);

// Whether the frame around a window, each side from 0 to kMaxFrameSide, can
// change where KeepOnScreen puts it: the window's outer corner is at
// `corner` and its size without a frame lies between `smallest` and
// `largest`. False without a work area, where the place is kept as stored.
bool FrameCanChangePlace(ScreenPoint corner, PixelSize smallest, PixelSize largest,
                         const std::optional<WindowRect>& area);

}  // namespace manovo2
