#include "desktop/window_placement.h"

#include <algorithm>
#include <climits>

namespace manovo2 {
namespace {

long long Overlap(long long start, long long end, long long areaStart, long long areaEnd) {
  return std::max(0LL, std::min(end, areaEnd) - std::max(start, areaStart));
}

bool TitleBarAndMostOfWindowShow(const WindowRect& w, const WindowRect& area) {
  if (w.top < area.top || w.top >= area.bottom) return false;
  const long long shown =
      Overlap(w.left, w.right, area.left, area.right) * Overlap(w.top, w.bottom, area.top, area.bottom);
  return 2 * shown >= w.width() * w.height();
}

// The start nearest to `start` that keeps [start, start + length) within
// [areaStart, areaEnd); areaStart when the length does not fit.
long long NearestStart(long long start, long long length, long long areaStart, long long areaEnd) {
  return std::max(areaStart, std::min(start, areaEnd - length));
}

int ToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

}  // namespace

WindowRect KeepOnScreen(const WindowRect& stored, const WindowRect& area) {
  if (area.right <= area.left || area.bottom <= area.top) return stored;
  if (TitleBarAndMostOfWindowShow(stored, area)) return stored;
  const long long width = stored.width();
  const long long height = stored.height();
  const long long left = NearestStart(stored.left, width, area.left, area.right);
  const long long top = NearestStart(stored.top, height, area.top, area.bottom);
  return WindowRect{ToInt(left), ToInt(top), ToInt(left + width), ToInt(top + height)};
}

}  // namespace manovo2
