/*
 * Coordinates scale by their distance from the screen's corner, sizes by the ratio alone. The
 * frame is already in pixels, so OuterRect adds it after scaling and ClientInside takes it off
 * before dividing.
 */
#include "desktop/screen_pixels.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace manovo2 {
namespace {

int ClampToInt(double value) {
  // Clamped while still a double, because casting a value outside int's range is undefined
  // behaviour.
  return static_cast<int>(
      std::clamp<double>(std::round(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Half away from zero, as the toolkit rounds a size.
int RoundSize(double value) { return static_cast<int>(value + 0.5); }

}  // namespace

int ToPixels(int units, int origin, double ratio) {
  return ClampToInt(origin + (static_cast<double>(units) - origin) * ratio);
}

int ToLogical(int pixels, int origin, double ratio) {
  return ClampToInt(origin + (static_cast<double>(pixels) - origin) / ratio);
}

WindowRect OuterRect(ScreenPoint corner, UnitSize client, double ratio, const FrameExtents& frame) {
  const long long width = static_cast<long long>(RoundSize(client.width * ratio)) + frame.left + frame.right;
  const long long height = static_cast<long long>(RoundSize(client.height * ratio)) + frame.top + frame.bottom;
  return SizedRectAt(corner.x, corner.y, width, height);
}

std::optional<UnitSize> ClientInside(const WindowRect& outer, const FrameExtents& frame, double ratio) {
  const long long width = outer.width() - frame.left - frame.right;
  const long long height = outer.height() - frame.top - frame.bottom;
  if (width <= 0 || height <= 0 || width > kMaxClientPixels || height > kMaxClientPixels) return std::nullopt;
  // Rounding to whole units can change the size on the way back: 301 pixels at ratio 1.5 become
  // 201 units, which OuterRect turns into 302 pixels.
  return UnitSize{RoundSize(static_cast<double>(width) / ratio), RoundSize(static_cast<double>(height) / ratio)};
}

}  // namespace manovo2
