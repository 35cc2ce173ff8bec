// A window's rectangle in screen coordinates, and the frame a window
// manager draws around one.
#pragma once

#include <algorithm>
#include <climits>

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

// A start such that [start, start + length) lies within int: `start`, or
// less where its end would pass INT_MAX. A damaged stored corner near the
// end of the range so keeps the window's size, and it lies off every
// screen either way.
inline int StartWithin(int start, long long length) {
  return static_cast<int>(std::clamp<long long>(start, INT_MIN, INT_MAX - std::clamp<long long>(length, 0, INT_MAX)));
}

// The rectangle of `width` by `height` at the corner (left, top), the corner
// moved back where the far edges would pass INT_MAX.
inline WindowRect SizedRectAt(int left, int top, long long width, long long height) {
  const int x = StartWithin(left, width);
  const int y = StartWithin(top, height);
  return WindowRect{x, y, static_cast<int>(std::clamp<long long>(x + width, INT_MIN, INT_MAX)),
                    static_cast<int>(std::clamp<long long>(y + height, INT_MIN, INT_MAX))};
}

// The widths in pixels of a window manager's frame on each side of a client
// window.
struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

}  // namespace manovo2
