#include <gtest/gtest.h>

#include "core/parse.h"
#include "tests/core/fake_fields.h"

namespace manovo2 {
namespace {

using testing_support::FakeField;
using testing_support::FieldBench;

class FieldSyncTest : public ::testing::Test {
 protected:
  void SetUp() override { SetCurrentNumberLocale(NumberLocale{}); }
  std::string Text(int tag) { return bench[tag].Text(); }
  FieldBench bench;
};

TEST_F(FieldSyncTest, TypingRewritesTheOtherFieldsInTagOrder) {
  std::vector<int> order;
  for (auto& field : bench.fields) {
    field->onChange = [&](FakeField& f) {
      order.push_back(f.Tag());
      bench.sync->OnFieldEdited(f);
    };
  }
  bench[7].Type("5");
  EXPECT_EQ(bench.sync->State().AbsolutePa(), 506625.0L);
  EXPECT_EQ(Text(7), "5");
  EXPECT_EQ(Text(3), "506.63");
  EXPECT_EQ(Text(16), "4.053E005");
  const std::vector<int> expected = {7, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(bench.sync->Updating());
}

TEST_F(FieldSyncTest, TextsWithoutAValueGiveZeroPressureElsewhere) {
  struct Case {
    const char* text;
    bool message;
  };
  const Case cases[] = {{"", false}, {"1x", true}, {"-", true}, {"1e4930", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FieldBench local;
    local[4].Type("1");  // something other than zero first
    local[4].Type(c.text);
    EXPECT_EQ(local.host.messages.size(), c.message ? 1u : 0u);
    EXPECT_EQ(local[4].Text(), c.text);
    EXPECT_EQ(local[16].Text(), "-1.0133E005");
    EXPECT_EQ(local[14].Text(), "-1");
    EXPECT_EQ(local[1].Text(), "0");
    EXPECT_EQ(local.sync->State().AbsolutePa(), 0.0L);
  }
}

TEST_F(FieldSyncTest, NotANumberMessageThenWholeTextSelected) {
  bench[3].Type("2");
  bench.host.whileBoxShown = [&] { EXPECT_EQ(Text(2), "20"); };  // others not yet rewritten
  bench[3].Type("1x");
  ASSERT_EQ(bench.host.messages.size(), 1u);
  EXPECT_EQ(bench.host.messages[0], "\"1x\"\r\n\r\nは数値ではありません。");
  EXPECT_EQ(bench[3].CaretPosition(), 0);
  EXPECT_EQ(bench[3].SelectionLength(), 2);
  EXPECT_EQ(Text(2), "0");
}

TEST_F(FieldSyncTest, PartialNumbersAreAcceptedSilently) {
  const std::pair<const char*, const char*> cases[] = {{".", "1"}, {"1e", "2"}, {"1e-", "2"}, {"+5", "6"}};
  for (const auto& [typed, atmAbsolute] : cases) {
    SCOPED_TRACE(typed);
    FieldBench local;
    local[14].Type(typed);
    EXPECT_TRUE(local.host.messages.empty());
    EXPECT_EQ(local[14].Text(), typed);
    EXPECT_EQ(local[7].Text(), atmAbsolute);
  }
}

TEST_F(FieldSyncTest, EqualTextRunsNoPass) {
  bench[5].Type("3");
  const int before = bench[1].changeEvents;
  bench[5].Type("3");
  EXPECT_EQ(bench[1].changeEvents, before);
}

TEST_F(FieldSyncTest, ReformatReplacesTypedTextByItsStoredValue) {
  bench[5].Type("1.50");
  bench.Check(Option::kShowExpFormat, true);
  EXPECT_EQ(Text(5), "1.50E000");
  EXPECT_EQ(Text(7), "1.02E-001");
  bench.Check(Option::kShowExpFormat, false);
  EXPECT_EQ(Text(5), "1.5");
  EXPECT_EQ(bench.settings.writes, (std::vector<std::string>{"ShowExpFormat=1", "ShowExpFormat=0"}));
  EXPECT_FALSE(bench.boxes.enabled[Option::kShowExpPlusSign]);
  EXPECT_FALSE(bench.boxes.enabled[Option::kShowExpZeroSuppress]);
}

// New formats told by the store are in force at once: every field is
// written again from its stored value, the typed one too; an option the
// fields do not show rewrites nothing.
TEST_F(FieldSyncTest, FormatsToldByTheStoreReformatEveryField) {
  bench[5].Type("1.50");
  bench.settings.Change({Option::kStayOnTop, 1});
  EXPECT_EQ(Text(5), "1.50");
  const OptionChange formats[] = {{Option::kSignificantFormat, "%-4.8g"}, {Option::kExponentFormat, "%3.1e"}};
  bench.settings.Change(formats);
  EXPECT_EQ(Text(5), "1.5");
  EXPECT_EQ(Text(7), "0.10206884");
  EXPECT_EQ(bench.sync->SignificantFormat(), "%-4.8g");
  bench.Check(Option::kShowExpFormat, true);
  EXPECT_EQ(Text(7), "1.0E-001");
}

TEST_F(FieldSyncTest, ReformatOfNotANumberShowsZeroPressureValue) {
  bench[5].Type("abc");
  bench.Check(Option::kShowExpPlusSign, true);
  EXPECT_EQ(Text(5), "0");
  EXPECT_EQ(Text(12), "-14.696");
  EXPECT_EQ(bench.settings.writes, (std::vector<std::string>{"ShowExpPlusSign=1"}));
  EXPECT_TRUE(bench.boxes.enabled[Option::kShowExpPlusSign]);  // only ShowExpFormat switches the enabling
}

TEST_F(FieldSyncTest, ExponentStyleAtStartRewritesAllZeros) {
  bench.Check(Option::kShowExpFormat, true);
  for (int tag = 1; tag <= kFieldCount; ++tag) EXPECT_EQ(Text(tag), "0.00E000") << tag;
  EXPECT_TRUE(bench.boxes.enabled[Option::kShowExpPlusSign]);
}

TEST_F(FieldSyncTest, PasteSetsTheWholeTextAsRead) {
  bench.host.active = &bench[5];
  bench.host.clipboard = "  12  ";
  bench.sync->PasteIntoActiveField();
  EXPECT_EQ(Text(5), "  12  ");
  EXPECT_EQ(Text(15), "82737");
  EXPECT_EQ(bench.sync->State().AbsolutePa(), 12.0L * 6894.75L);
  EXPECT_TRUE(bench.host.messages.empty());
}

TEST_F(FieldSyncTest, PasteFailuresShowTheMessageWhereverTheFocusIs) {
  struct Case {
    const char* name;
    std::optional<std::string> clipboard;
    bool fieldActive;
    const char* message;
  };
  const Case cases[] = {
      {"NotANumberInField", std::string("1,5"), true, "\"1,5\"\r\n\r\nは数値ではありません。"},
      {"NotANumberOnCheckBox", std::string("x"), false, "\"x\"\r\n\r\nは数値ではありません。"},
      {"EmptyClipboard", std::string(""), true, "\"\"\r\n\r\nは数値ではありません。"},
      {"UnreadableClipboard", std::nullopt, true, "\"\"\r\n\r\nは数値ではありません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldBench local;
    local.host.active = c.fieldActive ? &local[3] : nullptr;
    local.host.clipboard = c.clipboard;
    local.sync->PasteIntoActiveField();
    ASSERT_EQ(local.host.messages.size(), 1u);
    EXPECT_EQ(local.host.messages[0], c.message);
    EXPECT_EQ(local[3].Text(), "0");
  }
}

TEST_F(FieldSyncTest, PasteOfANumberWithoutFieldFocusChangesNothing) {
  bench.host.clipboard = "7";
  bench.sync->PasteIntoActiveField();
  EXPECT_TRUE(bench.host.messages.empty());
  for (int tag = 1; tag <= kFieldCount; ++tag) EXPECT_EQ(Text(tag), "0");
}

TEST_F(FieldSyncTest, CopyTakesTheWholeTextOfTheFocusedFieldOnly) {
  bench.host.clipboard = "before";
  bench.sync->CopyActiveField();
  EXPECT_EQ(bench.host.clipboard, "before");
  bench[3].Type("123.5");
  bench[3].SetSelection(1, 2);
  bench.host.active = &bench[3];
  bench.sync->CopyActiveField();
  EXPECT_EQ(bench.host.clipboard, "123.5");
  bench.host.clipboardWritable = false;
  bench.sync->CopyActiveField();
  EXPECT_EQ(bench.host.errors.size(), 1u);
}

TEST_F(FieldSyncTest, FormatFailureStopsThePassAtThatField) {
  bench.sync->SetFormats("%-4.5g", "%-12.5g");  // padding after the exponent: no integer tail
  bench.boxes.checked[Option::kShowExpFormat] = true;
  bench[7].Type("1");
  ASSERT_EQ(bench.host.errors.size(), 1u);
  EXPECT_EQ(bench.host.errors[0], "'005  ' は整数ではありません");
  EXPECT_EQ(Text(2), "not Exp format");
  EXPECT_EQ(Text(1), "not Exp format");
  EXPECT_EQ(Text(14), "not Exp format");
  for (int tag : {15, 16, 17, 18}) EXPECT_EQ(Text(tag), "0") << tag;
  EXPECT_EQ(bench.sync->State().DisplayValues()[16], 101325.0L / 98066.5L);
  EXPECT_FALSE(bench.sync->Updating());
  bench[7].Type("2");
  EXPECT_EQ(bench.host.errors.size(), 2u);
}

TEST_F(FieldSyncTest, RejectedPlainFormatReportsOnEveryKeystroke) {
  bench.sync->SetFormats("%d", "%3.3e");
  bench[3].Type("1");
  bench[3].Type("12");
  ASSERT_EQ(bench.host.errors.size(), 2u);
  EXPECT_EQ(bench.host.errors[0], "書式文字列 '%d' は正しくないか引数の型と一致しません");
  EXPECT_EQ(Text(1), "0");
  EXPECT_FALSE(bench.sync->Updating());
}

}  // namespace
}  // namespace manovo2
