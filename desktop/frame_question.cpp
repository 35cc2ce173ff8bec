#include "desktop/frame_question.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "desktop/window_placement.h"

namespace manovo2 {
namespace {

// The lengths from `low` to `high` at which KeepOnScreen's rules change
// course along one axis, with both ends: where the window starts to reach
// into the area, where it reaches past the area's far end, and where it is
// as long as the area. Between two of them each rule is linear in the
// length, so the corners of that cell decide for all of it.
std::vector<long long> TurningLengths(long long start, long long low, long long high, long long areaStart,
                                      long long areaEnd) {
  std::vector<long long> lengths = {low, high};
  for (const long long turn : {std::max(start, areaStart) - start, areaEnd - start, areaEnd - areaStart}) {
    if (turn > low && turn < high) lengths.push_back(turn);
  }
  return lengths;
}

bool SameCorner(const WindowRect& a, const WindowRect& b) { return a.left == b.left && a.top == b.top; }

}  // namespace

// KeepOnScreen keeps the window where at least half of it shows with its
// title bar on the area, which in each cell between turning lengths is a
// bilinear test: true at the cell's four corners means true inside it, and
// false at all four, false inside. A moved window's corner only falls as
// the window grows. So when every turning length gives the same corner,
// every length between gives it too.
bool SizeCanChangePlace(ScreenPoint corner, PixelSize smallest, PixelSize largest, const WindowRect& area) {
  const std::vector<long long> widths =
      TurningLengths(corner.x, smallest.width, largest.width, area.left, area.right);
  const std::vector<long long> heights =
      TurningLengths(corner.y, smallest.height, largest.height, area.top, area.bottom);
  std::optional<WindowRect> first;
  for (const long long width : widths) {
    for (const long long height : heights) {
      const WindowRect placed =
          KeepOnScreen(SizedRectAt(corner.x, corner.y, width, height), area);
      if (!first) first = placed;
      if (!SameCorner(*first, placed)) return true;
    }
  }
  return false;
}

bool FrameCanChangePlace(ScreenPoint corner, PixelSize smallest, PixelSize largest,
                         const std::optional<WindowRect>& area) {
  if (!area) return false;
  constexpr long long kWidestFrame = 2LL * kMaxFrameSide;
  return SizeCanChangePlace(corner, smallest, {largest.width + kWidestFrame, largest.height + kWidestFrame}, *area);
}

}  // namespace manovo2
