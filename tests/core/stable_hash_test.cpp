#include "core/stable_hash.h"

#include <gtest/gtest.h>

#include <string_view>

namespace manovo2 {
namespace {

// The published FNV-1a 64 values: socket names and kept keys computed by an
// earlier version must come out the same.
TEST(StableHash, GivesThePublishedFnv1aValues) {
  struct Case {
    std::string_view text;
    const char* expected;
  };
  for (const Case& c :
       {Case{"", "cbf29ce484222325"}, Case{"a", "af63dc4c8601ec8c"}, Case{"foobar", "85944171f73967e8"}}) {
    StableHash hash;
    for (const char byte : c.text) hash.Add(static_cast<unsigned char>(byte));
    EXPECT_EQ(SixteenHexDigits(hash.Value()), c.expected) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace manovo2
