/*
 * Checks what typing and clicking do to an input field. The minus rule is tested on plain text and
 * a caret position; the key filter and the mouse rule work on fields of a FieldBench, indexed by
 * unit tag. The filter returns the key to let it through or kDiscardKey to swallow it. A minus is
 * swallowed because the filter has by then edited the text itself, which also updates the other
 * units.
 */
#include <gtest/gtest.h>

#include "core/input_rules.h"
#include "tests/core/fake_fields.h"

namespace manovo2 {
namespace {

using testing_support::FieldBench;

// "|" marks the caret.
std::pair<std::string, int> Split(const std::string& marked) {
  // The bar's position is the caret index once the bar is removed. It counts bytes, which equals
  // characters for the ASCII texts used here. A text without a bar would come back doubled,
  // because npos + 1 wraps to 0.
  const std::size_t bar = marked.find('|');
  return {marked.substr(0, bar) + marked.substr(bar + 1), static_cast<int>(bar)};
}

// The caret chooses which sign toggles: after an exponent letter it is the exponent's, otherwise
// the number's. With two letters, as in 1E5e2, the nearest one before the caret counts. Removing a
// sign moves the caret one place left but not below 0, so "1.5e|-3" ends as "1.5|e3". A plus is
// left standing: "1e+5" becomes "1e-+5".
TEST(MinusRule, WorkedExamples) {
  const std::pair<const char*, const char*> cases[] = {
      {"1.5e|3", "1.5e-|3"}, {"1.5e-3|", "1.5e3|"}, {"1.5e|-3", "1.5|e3"}, {"1.5e-|3", "1.5e|3"},
      {"1.5|e3", "-1.5|e3"}, {"|-1.5e3", "|1.5e3"}, {"-1.|5e3", "1.|5e3"}, {"25|", "-25|"},
      {"1E5|", "1E-5|"},     {"1e|", "1e-|"},       {"1e-|", "1e|"},       {"|", "-|"},
      {"|0", "-|0"},         {"1e+5|", "1e-+5|"},   {"1E5e2|", "1E5e-2|"}, {"|1e5", "-|1e5"},
  };
  for (const auto& [before, after] : cases) {
    SCOPED_TRACE(before);
    const auto [text, caret] = Split(before);
    const auto [expectedText, expectedCaret] = Split(after);
    const MinusResult result = ApplyMinusRule(text, caret);
    EXPECT_EQ(result.text, expectedText);
    EXPECT_EQ(result.caret, expectedCaret);
  }
}

TEST(KeyFilter, WhatReachesTheField) {
  struct Case {
    const char* text;
    char32_t key;
    bool passes;
  };
  const Case cases[] = {
      {"1", U'5', true},    {"1", U'.', true},   {"1.5", U'.', false}, {"1e5", U'e', false}, {"1e5", U'E', false},
      {"1E5", U'e', false}, {"1e5", U'.', true}, {"1", U'E', true},    {"1", U'+', false},   {"1", U' ', false},
      {"1", U',', false},   {"1", U'x', false},  {"1", U'é', false},   {"1", U'５', false},  {"1", 3, true},
      {"1", 8, true},       {"1", 13, true},     {"1", 22, true},      {"1", 24, false},     {"1", 26, false},
      {"1", 1, false},      {"1", 9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " + " << static_cast<unsigned>(c.key));
    FieldBench bench;
    bench[3].SetText(c.text);
    // Taken after SetText, so that an event from filling the field does not count against the
    // filter.
    const int events = bench[3].changeEvents;
    EXPECT_EQ(FilterTypedKey(bench[3], c.key, U'.'), c.passes ? c.key : kDiscardKey);
    EXPECT_EQ(bench[3].Text(), c.text);
    EXPECT_EQ(bench[3].changeEvents, events);
  }
}

// Under a locale whose mark is not "." the field takes that mark, once, in
// place of "." (parsing would refuse a "." there).
TEST(KeyFilter, TheLocalesDecimalMarkStandsForTheDot) {
  struct Case {
    const char* text;
    char32_t key;
    char32_t mark;
    bool passes;
  };
  const Case cases[] = {
      {"1", U',', U',', true}, {"1,5", U',', U',', false}, {"1", U'.', U',', false}, {"1,5e3", U'e', U',', false},
      {"1", U'٫', U'٫', true}, {"1٫5", U'٫', U'٫', false}, {"1", U',', U'.', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " + " << static_cast<unsigned>(c.key));
    FieldBench bench;
    bench[3].SetText(c.text);
    EXPECT_EQ(FilterTypedKey(bench[3], c.key, c.mark), c.passes ? c.key : kDiscardKey);
  }
}

// The key is a whole character, not a byte: "٫" takes two bytes in UTF-8. Text that yields no
// character falls back to the dot.
TEST(KeyFilter, DecimalMarkKeyIsTheMarksFirstCharacter) {
  EXPECT_EQ(DecimalMarkKey("."), U'.');
  EXPECT_EQ(DecimalMarkKey(","), U',');
  EXPECT_EQ(DecimalMarkKey("٫"), U'٫');
  EXPECT_EQ(DecimalMarkKey(""), U'.');
  EXPECT_EQ(DecimalMarkKey("\xD9"), U'.');  // a cut UTF-8 sequence
}

// Typing would replace the selection and so remove the old dot, but the filter looks at the whole
// text and still refuses.
TEST(KeyFilter, DotRefusedEvenOverASelectionHoldingTheOnlyDot) {
  FieldBench bench;
  bench[3].SetText("1.5");
  bench[3].SetSelection(0, 3);
  EXPECT_EQ(FilterTypedKey(bench[3], U'.', U'.'), kDiscardKey);
}

// The caret goes from 1 to 2 to make room for the sign, and the selection is dropped. The gauge
// field shows -123 - 101.325 = -224.325, rounded to five digits.
TEST(KeyFilter, MinusRunsTheUpdatePassThenPlacesTheCaret) {
  FieldBench bench;
  bench[3].SetText("123");
  bench[3].SetSelection(1, 2);  // "23" selected
  EXPECT_EQ(FilterTypedKey(bench[3], U'-', U'.'), kDiscardKey);
  EXPECT_EQ(bench[3].Text(), "-123");
  EXPECT_EQ(bench[3].CaretPosition(), 2);
  EXPECT_EQ(bench[3].SelectionLength(), 0);
  EXPECT_EQ(bench[10].Text(), "-224.33");  // -123 kPa absolute, in kPa gauge
}

TEST(KeyFilter, MinusInAnEmptyFieldReportsThenLeavesTheCaretAfterIt) {
  FieldBench bench;
  bench[3].SetText("");
  // Drops whatever emptying the field may have reported, so that the count below covers the minus
  // alone.
  bench.host.messages.clear();
  FilterTypedKey(bench[3], U'-', U'.');
  EXPECT_EQ(bench[3].Text(), "-");
  ASSERT_EQ(bench.host.messages.size(), 1u);
  EXPECT_EQ(bench.host.messages[0], "\"-\"\r\n\r\nは数値ではありません。");
  EXPECT_EQ(bench[3].CaretPosition(), 1);
  EXPECT_EQ(bench[3].SelectionLength(), 0);
}

TEST(KeyFilter, MinusOnASelectedZeroSignsItWithTheCaretAfterTheSign) {
  FieldBench bench;
  SelectAllOnPress(bench[3]);
  EXPECT_EQ(bench[3].SelectionLength(), 1);
  FilterTypedKey(bench[3], U'-', U'.');
  EXPECT_EQ(bench[3].Text(), "-0");
  EXPECT_EQ(bench[3].CaretPosition(), 1);
}

// "圧" takes three bytes, so a length counted in bytes would be 5 and not 3.
TEST(MouseRule, SelectsTheWholeTextInCharacters) {
  FieldBench bench;
  bench[3].SetText("1x圧");
  bench[3].SetSelection(2, 0);
  SelectAllOnPress(bench[3]);
  EXPECT_EQ(bench[3].CaretPosition(), 0);
  EXPECT_EQ(bench[3].SelectionLength(), 3);
}

}  // namespace
}  // namespace manovo2
