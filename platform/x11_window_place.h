// Where a client window stands before it is first mapped, set on the
// toolkit's own X connection, so the request reaches the server before the
// toolkit's map request and the window manager frames the window there.
#pragma once

#include <cstdint>

#include "platform/x11_window_manager.h"

struct xcb_connection_t;

namespace manovo2 {

// Moves the unmapped client window `window` so that, with north-west
// gravity, its frame's outer corner comes up at `corner` (screen pixels).
// Nothing when `connection` is nullptr.
void PlaceBeforeMapping(xcb_connection_t* connection, std::uint32_t window, RootPoint corner);

}  // namespace manovo2
