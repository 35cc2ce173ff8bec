// The Qt-free decisions about the session the program runs in: which
// platform to ask for, whether the window's place can be known, where a
// restored window goes, and which workspace an activated window moves to.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "desktop/session_platform.h"
#include "desktop/window_placement.h"
#include "desktop/workspace.h"

namespace manovo2 {

// This and the comparison below stand outside the unnamed namespace because GoogleTest's templates
// find them by argument-dependent lookup in the namespace of WindowRect, and that lookup does not
// follow into an unnamed one.
void PrintTo(const WindowRect& r, std::ostream* out) {
  *out << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
}
bool operator==(const WindowRect& a, const WindowRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

TEST(PlatformToRequest, X11UnderWaylandUnlessTheUserChose) {
  // The three environment values as read: nullptr is unset, "" is set but empty, and the rows
  // expect the same result for both. An expected nullopt means that no platform is requested.
  struct Case {
    const char* qpa;
    const char* wayland;
    const char* x11;
    std::optional<std::string> expected;
  };
  for (const Case& c : {
           Case{nullptr, "wayland-0", ":0", "xcb"},           // both offered: X11 keeps place and stay on top
           Case{"", "wayland-0", ":0", "xcb"},                // set but empty is no choice
           Case{"wayland", "wayland-0", ":0", std::nullopt},  // the user's choice wins
           Case{"xcb", "wayland-0", ":0", std::nullopt},
           Case{"offscreen", nullptr, nullptr, std::nullopt},
           Case{nullptr, "wayland-0", nullptr, std::nullopt},  // no XWayland: Wayland it is
           Case{nullptr, "wayland-0", "", std::nullopt},
           Case{nullptr, nullptr, ":0", std::nullopt},  // plain X11 needs no push
           Case{nullptr, "", ":0", std::nullopt},
           Case{nullptr, nullptr, nullptr, std::nullopt},
       }) {
    EXPECT_EQ(PlatformToRequest({c.qpa, c.wayland, c.x11}), c.expected)
        << (c.qpa ? c.qpa : "-") << " " << (c.wayland ? c.wayland : "-") << " " << (c.x11 ? c.x11 : "-");
  }
}

TEST(SessionKindOf, XcbIsX11AndEveryWaylandPluginNativeWayland) {
  struct Case {
    const char* platform;
    SessionKind kind;
  };
  // The Wayland names with a suffix are there because an exact comparison with "wayland" would put
  // them under kOther.
  for (const Case& c :
       {Case{"xcb", SessionKind::kX11}, Case{"wayland", SessionKind::kNativeWayland},
        Case{"wayland-egl", SessionKind::kNativeWayland}, Case{"wayland-brcm", SessionKind::kNativeWayland},
        Case{"offscreen", SessionKind::kOther}, Case{"minimal", SessionKind::kOther}, Case{"", SessionKind::kOther}}) {
    EXPECT_EQ(SessionKindOf(c.platform), c.kind) << c.platform;
  }
}

TEST(KnowsWindowPlace, OnlyWaylandHidesIt) {
  EXPECT_FALSE(KnowsWindowPlace(SessionKind::kNativeWayland));
  EXPECT_TRUE(KnowsWindowPlace(SessionKind::kX11));
  EXPECT_TRUE(KnowsWindowPlace(SessionKind::kOther));
}

// The window manager's list counts on X11 only: an entry missing from it withdraws the offer,
// while having no list at all (nullopt) leaves the offer standing. Native Wayland gets no offer
// even when the value is true.
TEST(StayOnTopOffered, WhereAWindowCanBeKeptAbove) {
  struct Case {
    SessionKind session;
    std::optional<bool> windowManagerKeepsAbove;
    bool offered;
  };
  for (const Case& c :
       {Case{SessionKind::kX11, true, true}, Case{SessionKind::kX11, false, false},
        Case{SessionKind::kX11, std::nullopt, true}, Case{SessionKind::kNativeWayland, true, false},
        Case{SessionKind::kNativeWayland, std::nullopt, false}, Case{SessionKind::kOther, std::nullopt, true}}) {
    EXPECT_EQ(StayOnTopOffered(c.session, c.windowManagerKeepsAbove), c.offered)
        << static_cast<int>(c.session) << " "
        << (c.windowManagerKeepsAbove ? (*c.windowManagerKeepsAbove ? "lists" : "does not list") : "no list");
  }
}

// Builds a rectangle from corner and size; the default size is 374 x 300. The sums are plain int,
// so the largest left edge that fits the default width is INT_MAX - 374, the value used in the row
// for the ends of the range.
WindowRect At(int left, int top, int width = 374, int height = 300) {
  return WindowRect{left, top, left + width, top + height};
}

TEST(KeepOnScreen, MovesOnlyAPlaceThatHidesTheTitleBarOrMostOfTheWindow) {
  const WindowRect area{0, 0, 1280, 1000};  // a 1280 x 1024 screen less a 24 px panel
  struct Case {
    const char* name;
    WindowRect stored;
    WindowRect expected;
  };
  // At left 1093 the window shows 1280 - 1093 = 187 of its 374 pixels, exactly half, and stays. At
  // 1100 it shows 180 and moves to 1280 - 374 = 906, the last place where it fits. At top 860 it
  // shows 140 of 300 and moves up to 1000 - 300 = 700. A window larger than the area would get a
  // negative corner that way, so the area's own corner wins and the size is kept.
  for (const Case& c : {
           Case{"wholly on the screen", At(200, 100), At(200, 100)},
           Case{"at the work area's corner", At(0, 0), At(0, 0)},
           Case{"touching the far corner", At(906, 700), At(906, 700)},
           Case{"half off at the right stays", At(1093, 100), At(1093, 100)},
           Case{"more than half off at the right", At(1100, 100), At(906, 100)},
           Case{"under the panel, mostly hidden", At(200, 860), At(200, 700)},
           Case{"title bar above the screen", At(100, -10), At(100, 0)},
           Case{"far beyond a smaller screen", At(3000, 2000), At(906, 700)},
           Case{"a small corner left at the top left", At(-500, -300), At(0, 0)},
           Case{"title bar below the area", At(100, 1000), At(100, 700)},
           Case{"ends of the int range", At(INT_MAX - 374, INT_MIN), At(906, 0)},
           Case{"larger than the area goes to its corner", At(50, 50, 2000, 1200), At(0, 0, 2000, 1200)},
       }) {
    EXPECT_EQ(KeepOnScreen(c.stored, area), c.expected) << c.name;
  }
}

TEST(KeepOnScreen, AWorkAreaNotAtTheOriginCountsFromItsOwnCorner) {
  // A panel on the left and one at the top.
  const WindowRect area{64, 24, 1280, 1024};
  // Most of this window is visible, 310 x 276 pixels, but its top lies above the area, so it
  // moves. Once it does, the left edge is brought inside too, from 0 to 64. In the last line left
  // 300 already fits, so only the top changes.
  EXPECT_EQ(KeepOnScreen(At(0, 0), area), At(64, 24));
  EXPECT_EQ(KeepOnScreen(At(64, 24), area), At(64, 24));
  EXPECT_EQ(KeepOnScreen(At(300, 10), area), At(300, 24));
}

// A work area without size gives nothing to measure against. Treated like a real one, it would
// pull the window to its corner at 0,0.
TEST(KeepOnScreen, AnEmptyAreaLeavesThePlaceAlone) {
  EXPECT_EQ(KeepOnScreen(At(-500, -300), WindowRect{0, 0, 0, 0}), At(-500, -300));
}

TEST(WorkspaceToMoveTo, BringsAWindowFromAnotherWorkspaceOnly) {
  struct Case {
    std::optional<std::uint32_t> window;
    std::optional<std::uint32_t> current;
    std::optional<std::uint32_t> expected;
  };
  // Workspace 0 is a real answer and differs from nullopt, which means no move. A window on all
  // workspaces is already on the current one, and if either number is unknown the window stays
  // where it is.
  for (const Case& c : {Case{2, 0, 0}, Case{0, 3, 3}, Case{0, 0, std::nullopt}, Case{kOnAllWorkspaces, 1, std::nullopt},
                        Case{std::nullopt, 1, std::nullopt}, Case{2, std::nullopt, std::nullopt}}) {
    // In the failure message 99 stands for an unknown workspace.
    EXPECT_EQ(WorkspaceToMoveTo(c.window, c.current), c.expected)
        << c.window.value_or(99) << " on " << c.current.value_or(99);
  }
}

}  // namespace
}  // namespace manovo2
