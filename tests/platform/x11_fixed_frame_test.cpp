#include "platform/x11_fixed_frame.h"

#include <gtest/gtest.h>

#include <optional>

namespace manovo2 {
namespace {

struct Case {
  const char* name;
  MotifHints written;
  std::optional<MotifHints> wanted;
};

// Items: flags (1 functions, 2 decorations), functions (1 all, 2 resize,
// 4 move, 8 minimize, 16 maximize, 32 close), decorations (1 all, 2 border,
// 4 resize handles, 8 title, 16 menu, 32 minimize, 64 maximize), input
// mode, status.
const Case kCases[] = {
    {"QtsMainWindow", {3, 0x2e, 0x3e, 0, 0}, MotifHints{3, 0x2c, 0x3a, 0, 0}},
    {"ADialogKeepsItsInputMode", {3, 0x26, 0x1e, 2, 0}, MotifHints{3, 0x24, 0x1a, 2, 0}},
    {"PutRightAlready", {3, 0x2c, 0x3a, 0, 0}, std::nullopt},
    {"OnlyTheHandles", {3, 0x2c, 0x3e, 0, 0}, MotifHints{3, 0x2c, 0x3a, 0, 0}},
    {"OnlyTheFunction", {3, 0x2e, 0x3a, 0, 0}, MotifHints{3, 0x2c, 0x3a, 0, 0}},
    {"AllButListedGetsTheResizeListed", {3, 0x11, 0x41, 0, 0}, MotifHints{3, 0x13, 0x45, 0, 0}},
    {"AllButTheResizeAlready", {3, 0x03, 0x05, 0, 0}, std::nullopt},
    {"NoPartsMeansEverything", {0, 0x01, 0, 0, 0}, MotifHints{3, 0x03, 0x05, 0, 0}},
    {"DecorationsOnly", {2, 0, 0x3e, 0, 0}, MotifHints{3, 0x03, 0x3a, 0, 0}},
};

TEST(WithoutResize, TakesTheResizeOutOfEachPart) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WithoutResize(c.written), c.wanted);
  }
}

}  // namespace
}  // namespace manovo2
