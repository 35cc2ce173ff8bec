// The frame a window manager puts around a top-level window, asked for
// before the window is mapped (EWMH _NET_REQUEST_FRAME_EXTENTS), so that a
// window can be placed by its outer edges from its very first showing.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/window_rect.h"

namespace manovo2 {

// Longest wait for the window manager's answer.
inline constexpr std::chrono::milliseconds kFrameExtentsWait{500};

// Asks the window manager of $DISPLAY, over a connection of its own, which
// frame it would give `window` (an X window id) and waits for the answer in
// the window's _NET_FRAME_EXTENTS. nullopt without X, without a window
// manager that announces the request in _NET_SUPPORTED, or when no
// plausible answer comes within `wait`.
//   under openbox (default theme), a dialog -> {1, 1, 20, 1}
std::optional<FrameExtents> RequestFrameExtents(std::uint32_t window,
                                                std::chrono::milliseconds wait = kFrameExtentsWait);

}  // namespace manovo2
