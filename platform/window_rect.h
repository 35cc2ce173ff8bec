// A window's rectangle in screen coordinates; right and bottom are
// exclusive, so width = right - left.
#pragma once

namespace manovo2 {

struct WindowRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

}  // namespace manovo2
