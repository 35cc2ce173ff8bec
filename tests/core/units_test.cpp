/*
 * Checks the conversion from a unit to absolute pascals and back to the array of 18 units, then
 * the lookup of a unit by name. Both directions use the same factors and the 101325 Pa offset for
 * gauge units. Results are mostly compared exactly, so a change in the order of the arithmetic can
 * fail a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/conversion_error.h"
#include "core/units.h"

namespace manovo2 {
namespace {

// Gauge units multiply first and then add the offset: -1 atmosphere gauge is -101325 + 101325 = 0.
// Tag 257 is 256 + 1, so its low eight bits select row 1.
TEST(ToAbsolutePa, ByKind) {
  struct Case {
    int tag;
    Extended number;
    Extended pa;
  };
  const Case cases[] = {
      {7, 1.0L, 101325.0L},           {16, 0.0L, 101325.0L}, {14, -1.0L, 0.0L},
      {1, 760.0L, 760.0L * 133.322L}, {15, 5.0L, 5.0L},      {8, 1.0L, 133.322L + 101325.0L},
      {4, 2.0L, 2000000.0L},          {257, 1.0L, 133.322L},  // only the low eight bits choose the row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(ToAbsolutePa(c.tag, c.number).value(), c.pa);
  }
}

// An unknown tag gives an empty result and not an exception; 256 has low eight bits of 0.
TEST(ToAbsolutePa, TagsOutsideTheTableSelectNoRow) {
  for (int tag : {0, 19, 128, 256}) EXPECT_FALSE(ToAbsolutePa(tag, 1.0L).has_value()) << tag;
}

// A tenth of the maximum overflows when multiplied by a million, but not by the Pa factor of 1.
TEST(ToAbsolutePa, OverflowIsAnError) {
  const Extended huge = std::numeric_limits<Extended>::max() / 10.0L;
  EXPECT_THROW(ToAbsolutePa(4, huge), ArithmeticOverflow);
  EXPECT_NO_THROW(ToAbsolutePa(15, huge));
}

TEST(ComputeAllUnits, OneAtmosphere) {
  const DisplayArray v = ComputeAllUnits(101325.0L);
  for (const PressureField& f : FieldTable) {
    if (f.kind == FieldKind::kGauge) {
      EXPECT_EQ(v[f.tag - 1], 0.0L) << f.tag;
    }
  }
  EXPECT_EQ(v[6], 1.0L);
  EXPECT_EQ(v[0], 101325.0L / 133.322L);
  EXPECT_GT(v[0], 760.0L);  // the program's torr factor is 133.322, not 133.322368
}

// x / 9.79782 - 101325 / 9.79782 would round differently from the expected expressions.
TEST(ComputeAllUnits, GaugeSubtractsBeforeDividing) {
  const DisplayArray v = ComputeAllUnits(0.0L);
  EXPECT_EQ(v[7], -101325.0L / 133.322L);
  EXPECT_EQ(v[15], -101325.0L);
  EXPECT_EQ(v[13], -1.0L);
  const Extended x = 123456.789L;
  EXPECT_EQ(ComputeAllUnits(x)[12], (x - 101325.0L) / 9.79782L);
}

// 760 * 133.322 is 101324.72, a little short of 101325.
TEST(ComputeAllUnits, TorrRoundTripDoesNotReachOneAtmosphere) {
  const Extended pa = ToAbsolutePa(1, 760.0L).value();
  EXPECT_LT(ComputeAllUnits(pa)[6], 1.0L);
}

TEST(ComputeAllUnits, PaAbsoluteSlotIsBitIdentical) {
  for (Extended x : {0.0L, -0.0L, 1e-4000L, 101325.0L, 3.3e4000L}) {
    const Extended slot = ComputeAllUnits(x)[14];
    // Compares the ten bytes of the x87 format and leaves out the padding after them. Unlike ==,
    // this also tells -0 from 0.
    EXPECT_EQ(std::memcmp(&slot, &x, 10), 0);
  }
}

// Case is ignored and 0 means that nothing was found. "01" is read as a number, so it finds tag 1.
TEST(FindFieldTag, NamesAliasesAndTags) {
  struct Case {
    const char* text;
    int tag;
  };
  const Case cases[] = {{"TorrA", 1},   {"mmhga", 1},   {"MMHGG", 8}, {"paa", 15}, {"PaG", 16},
                        {"kgcm2A", 17}, {"mmH2OG", 13}, {"18", 18},   {"1", 1},    {"0", 0},
                        {"19", 0},      {"01", 1},      {"", 0},      {"kPa", 0},  {"atmAA", 0}};
  for (const Case& c : cases) EXPECT_EQ(FindFieldTag(c.text), c.tag) << c.text;
}

}  // namespace
}  // namespace manovo2
