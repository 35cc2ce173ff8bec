// Whether the frame a window manager draws can change where a restored
// window goes: the place it gets without its frame must be the place it
// gets with any frame, or the window manager must be asked first.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "desktop/frame_question.h"
#include "desktop/window_placement.h"

namespace manovo2 {
namespace {

// The main window at scale 1 (menu bar included), and the screen of the
// end-to-end tests less trayer's panel.
constexpr PixelSize kWindow{374, 278};
constexpr WindowRect kArea{0, 0, 1280, 1000};

TEST(FrameQuestion, AskedOnlyWhereSomeFrameChangesThePlace) {
  struct Case {
    const char* name;
    ScreenPoint corner;
    bool canChange;
  };
  constexpr int kSide = kMaxFrameSide;
  for (const Case& c : {
           Case{"the default corner", {16, 16}, false},
           Case{"whole on the area with the thickest frame", {1280 - 374 - 2 * kSide, 1000 - 278 - 2 * kSide}, false},
           Case{"a pixel too far right for the thickest frame", {1280 - 374 - 2 * kSide + 1, 100}, false},
           Case{"so far right that a thick frame shows less than half", {1280 - 200, 100}, true},
           Case{"a pixel too low for the thickest frame", {100, 1000 - 278 - 2 * kSide + 1}, false},
           Case{"so low that a thick frame shows less than half", {100, 1000 - 150}, true},
           Case{"title bar under the panel: moved up by the frame's height", {300, 990}, true},
           Case{"beyond a smaller screen: moved in by the frame's size", {3000, 2000}, true},
           Case{"above and left of the area: to its corner with any frame", {-500, -300}, false},
           Case{"above the area, left of it: to its corner", {-5000, -10}, false},
           Case{"above the area, near its right edge", {1100, -10}, true},
           Case{"title bar on the area, left half off it", {-150, 100}, false},
           Case{"left of the area by more than half", {-200, 100}, true},
           Case{"at the near end of the int range", {INT_MIN, INT_MIN}, false},
       }) {
    EXPECT_EQ(FrameCanChangePlace(c.corner, kWindow, kWindow, kArea), c.canChange) << c.name;
  }
}

// A window larger than the area goes to the area's corner whatever its
// frame; an unknown or empty area keeps every place as stored.
TEST(FrameQuestion, NotAskedWhereNoPlaceIsKeptOnTheArea) {
  EXPECT_FALSE(FrameCanChangePlace({3000, 2000}, kWindow, kWindow, std::nullopt));
  EXPECT_FALSE(FrameCanChangePlace({3000, 2000}, kWindow, kWindow, WindowRect{0, 0, 0, 0}));
  EXPECT_FALSE(FrameCanChangePlace({3000, 2000}, kWindow, kWindow, WindowRect{0, 0, 300, 200}));
}

// A window whose size is known only within bounds (before it is built):
// the question is asked where any size in them could use it.
TEST(FrameQuestion, SizeKnownWithinBoundsAsksWhereAnySizeWould) {
  const PixelSize taller{374, 278 + 200};
  const ScreenPoint nearTheBottom{100, 700};
  EXPECT_FALSE(FrameCanChangePlace(nearTheBottom, kWindow, kWindow, kArea));
  EXPECT_TRUE(FrameCanChangePlace(nearTheBottom, kWindow, taller, kArea));
}

// KeepOnScreen by brute force: a different corner for some size in range.
bool SomeSizeMovesTheCorner(ScreenPoint corner, PixelSize smallest, PixelSize largest, const WindowRect& area) {
  std::optional<WindowRect> first;
  for (long long width = smallest.width; width <= largest.width; ++width) {
    for (long long height = smallest.height; height <= largest.height; ++height) {
      const WindowRect placed = KeepOnScreen(
          WindowRect{corner.x, corner.y, static_cast<int>(corner.x + width), static_cast<int>(corner.y + height)},
          area);
      if (!first) first = placed;
      if (placed.left != first->left || placed.top != first->top) return true;
    }
  }
  return false;
}

// The decision looks at a few sizes only; on a small screen every corner
// around it and every range of sizes is tried against every size.
TEST(FrameQuestion, AgreesWithEverySizeOnASmallScreen) {
  const WindowRect area{0, 0, 7, 5};
  int disagreements = 0;
  for (int x = -9; x <= 10 && disagreements < 5; ++x) {
    for (int y = -7; y <= 8 && disagreements < 5; ++y) {
      for (int width = 1; width <= 8; ++width) {
        for (int height = 1; height <= 6; ++height) {
          for (int grow = 0; grow <= 6; ++grow) {
            const PixelSize smallest{width, height};
            const PixelSize largest{width + grow, height + (grow + 1) / 2};
            const bool expected = SomeSizeMovesTheCorner({x, y}, smallest, largest, area);
            if (SizeCanChangePlace({x, y}, smallest, largest, area) == expected) continue;
            ADD_FAILURE() << "corner " << x << "," << y << ", size " << width << "x" << height << " to "
                          << largest.width << "x" << largest.height << ": expected " << expected;
            ++disagreements;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace manovo2
