// Screen pixels and Qt's scaled units, the window's outer rectangle from its
// client area and back, and rectangle sizes at the ends of the int range.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "desktop/screen_pixels.h"
#include "desktop/window_rect.h"

namespace manovo2 {
namespace {

// Only the distance from the screen's corner is scaled, not the corner itself. With the corner at
// 1000 and ratio 2, unit 1100 is 1000 + 100 * 2 = 1200. With the corner at -1920, unit -1800 is
// -1920 + 120 * 2 = -1680. Each row is checked in both directions.
TEST(ScreenPixels, UnitsAndPixelsCountFromTheScreensCorner) {
  struct Case {
    const char* name;
    int units;
    int pixels;
    int origin;
    double ratio;
  };
  for (const Case& c : {
           Case{"scale 1 changes nothing", 301, 301, 0, 1.0},
           Case{"scale 1.5", 200, 300, 0, 1.5},
           Case{"scale 2 on a screen right of the first", 1100, 1200, 1000, 2.0},
           Case{"scale 2 on a screen left of the first", -1800, -1680, -1920, 2.0},
           Case{"scale 1.25", 80, 100, 0, 1.25},
           Case{"the corner of a second screen stays a pixel", 1920, 1920, 1920, 1.5},
       }) {
    EXPECT_EQ(ToPixels(c.units, c.origin, c.ratio), c.pixels) << c.name;
    EXPECT_EQ(ToLogical(c.pixels, c.origin, c.ratio), c.units) << c.name;
  }
}

// The reason the place is set on the X window itself at such scales.
TEST(ScreenPixels, AtScaleOneAndAHalfSomePixelsHaveNoUnitOfTheirOwn) {
  // 301 / 1.5 is 200.67 and rounds to 201, but 201 * 1.5 is 301.5 and rounds to 302. A place
  // stored in pixels would shift by one on its way through units.
  EXPECT_EQ(ToLogical(301, 0, 1.5), 201);
  EXPECT_EQ(ToPixels(201, 0, 1.5), 302);
}

TEST(ScreenPixels, DamagedCoordinatesAreHeldWithinInt) {
  // The results lie outside int and must stop at its ends. In the third line the distance from
  // INT_MIN to INT_MAX is itself too large for int, even before it is divided by 0.5.
  EXPECT_EQ(ToPixels(INT_MAX, 0, 2.0), INT_MAX);
  EXPECT_EQ(ToPixels(INT_MIN, 0, 2.0), INT_MIN);
  EXPECT_EQ(ToLogical(INT_MAX, INT_MIN, 0.5), INT_MAX);
  EXPECT_EQ(ToLogical(INT_MIN, INT_MAX, 0.5), INT_MIN);
}

bool Same(const WindowRect& a, const WindowRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(OuterRect, TheClientInPixelsAndTheFrameFromTheOuterCorner) {
  // This frame adds 2 pixels to the width and 21 to the height. It is already in pixels, so the
  // ratio applies to the client only.
  const FrameExtents openbox{1, 1, 20, 1};
  struct Case {
    const char* name;
    ScreenPoint corner;
    UnitSize client;
    double ratio;
    FrameExtents frame;
    WindowRect expected;
  };
  // At scale 1.5 the width is 374 * 1.5 + 2 = 563, so the right edge is 10 + 563 = 573; the height
  // is 300 * 1.5 + 21 = 471, which ends at 491. Near INT_MAX the corner gives way, not the size:
  // the right edge stops at INT_MAX and the left one moves back by the full 376.
  for (const Case& c : {
           Case{"scale 1", {10, 20}, {374, 300}, 1.0, openbox, {10, 20, 386, 341}},
           Case{"scale 1.5", {10, 20}, {374, 300}, 1.5, openbox, {10, 20, 573, 491}},
           Case{"half a pixel rounds up", {0, 0}, {375, 301}, 1.5, {}, {0, 0, 563, 452}},
           Case{"no frame known", {-5, -5}, {100, 50}, 2.0, {}, {-5, -5, 195, 95}},
           Case{"a corner at the end of the range keeps the size",
                {INT_MAX - 10, INT_MAX},
                {374, 300},
                1.0,
                openbox,
                {INT_MAX - 376, INT_MAX - 321, INT_MAX, INT_MAX}},
       }) {
    // EXPECT_TRUE sees only a bool, so the message prints the rectangle that came out.
    const WindowRect got = OuterRect(c.corner, c.client, c.ratio, c.frame);
    EXPECT_TRUE(Same(got, c.expected)) << c.name << ": " << got.left << "," << got.top << "-" << got.right << ","
                                       << got.bottom;
  }
}

TEST(ClientInside, GivesBackTheClientOfAnOuterRect) {
  const FrameExtents openbox{1, 1, 20, 1};
  // The way back has to undo the rounding. At 1.25 the client is 467.5 pixels wide, rounded to
  // 468, and 468 / 1.25 = 374.4 rounds to 374 again.
  for (const double ratio : {1.0, 1.25, 1.5, 2.0}) {
    const std::optional<UnitSize> client =
        ClientInside(OuterRect({301, 201}, {374, 300}, ratio, openbox), openbox, ratio);
    ASSERT_TRUE(client) << ratio;
    EXPECT_EQ(client->width, 374) << ratio;
    EXPECT_EQ(client->height, 300) << ratio;
  }
}

TEST(ClientInside, RefusesAnEmptyOrOversizedClient) {
  const FrameExtents openbox{1, 1, 20, 1};
  // 2 pixels less the frame's 2 leave a client of width 0, which is refused just like the negative
  // width in the next line.
  EXPECT_FALSE(ClientInside({0, 0, 2, 100}, openbox, 1.0)) << "the frame alone";
  EXPECT_FALSE(ClientInside({10, 10, 5, 100}, {}, 1.0)) << "right of left";
  EXPECT_FALSE(ClientInside({0, 0, 16777216, 100}, {}, 1.0)) << "one pixel too wide";
  EXPECT_FALSE(ClientInside({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {}, 1.0)) << "a damaged place";
  // The widest client that is accepted, one pixel below the refused one, so the two lines fix the
  // limit exactly.
  const std::optional<UnitSize> widest = ClientInside({0, 0, 16777215, 100}, {}, 1.0);
  ASSERT_TRUE(widest);
  EXPECT_EQ(widest->width, 16777215);
}

// INT_MAX - INT_MIN is 4294967295 and overflows a 32-bit int, so the sizes need a wider type.
// Swapped edges give the negative size as it is, not 0, which lets a caller recognise such a
// rectangle.
TEST(WindowRect, SizesAreExactForCornersAtTheEndsOfTheRange) {
  const WindowRect whole{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  EXPECT_EQ(whole.width(), 4294967295LL);
  EXPECT_EQ(whole.height(), 4294967295LL);
  EXPECT_EQ((WindowRect{INT_MAX, 0, INT_MIN, 0}).width(), -4294967295LL);
  EXPECT_EQ((WindowRect{100, 200, 474, 500}).height(), 300);
}

}  // namespace
}  // namespace manovo2
