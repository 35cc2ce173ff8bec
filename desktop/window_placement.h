// Where a restored window goes when its stored place no longer suits the
// screen (a monitor unplugged, a smaller screen, a damaged settings file).
#pragma once

#include "desktop/window_rect.h"

namespace manovo2 {

// The stored rectangle `stored`, kept as it is while its top edge (the title
// bar) lies within the work area `area` and at least half of the window is
// on it; otherwise moved, keeping its size, to the nearest place that shows
// the whole window within `area` (its top-left corner when the window is
// larger than the area). Area 0,0-1280,1000, window 374 x 300:
//   (200,100) stays;  (3000,2000) -> (906,700);  (-500,-300) -> (0,0);
//   (1000,100) stays (more than half shows);  (100,-10) -> (100,0).
WindowRect KeepOnScreen(const WindowRect& stored, const WindowRect& area);

}  // namespace manovo2
