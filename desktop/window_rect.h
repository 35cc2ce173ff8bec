// A window's rectangle in screen coordinates, and the frame a window
// manager draws around one.
#pragma once

namespace manovo2 {

// Right and bottom are exclusive, so width = right - left.
struct WindowRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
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
