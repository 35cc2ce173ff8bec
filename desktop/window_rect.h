// A window's rectangle in screen coordinates, and the frame a window
// manager draws around one.
#pragma once

namespace manovo2 {

// Right and bottom are exclusive, so width = right - left. Width and height
// are exact for any corners, also those of a damaged stored place, which
// may lie INT_MAX apart.
struct WindowRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  long long width() const { return static_cast<long long>(right) - left; }
  long long height() const { return static_cast<long long>(bottom) - top; }
};

// The widths in pixels of a window manager's frame on each side of a client
// window.
struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

}  // namespace manovo2
