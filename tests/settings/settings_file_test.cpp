// What a settings file holds after reads and writes: exact bytes, matching
// rules, value forms and hostile contents.

#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/settings/raw_key_settings_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace manovo2 {
namespace {

using testing_support::FileBytes;
using testing_support::PutBytes;

class SettingsFileTest : public ::testing::Test {
 protected:
  testing_support::TempFolder folder;
  std::filesystem::path path = folder.path() / "manovo2.ini";
  testing_support::RawKeySettingsFile settings{path};
};

TEST_F(SettingsFileTest, MissingFileReadsDefaultsAndIsNotCreated) {
  EXPECT_EQ(settings.ReadNumber(Option::kAvoidMaximized), 1);
  EXPECT_EQ(settings.ReadText(Option::kSignificantFormat), "%-4.5g");
  EXPECT_EQ(settings.ReadText(Option::kExponentFormat), "%3.3e");
  EXPECT_EQ(settings.ReadNumber(Option::kStartInTray), 1);
  EXPECT_EQ(settings.ReadNumber(Option::kStayOnTop), 0);
  EXPECT_EQ(settings.ReadNumber(Option::kShowExpFormat), 0);
  EXPECT_EQ(settings.ReadNumber(Option::kShowExpPlusSign), 0);
  EXPECT_EQ(settings.ReadNumber(Option::kShowExpZeroSuppress), 0);
  EXPECT_EQ(settings.ReadNumber(Option::kLeft), 16);
  EXPECT_EQ(settings.ReadNumber(Option::kTop), 16);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SettingsFileTest, FirstRealCloseWritesTheseExactBytes) {
  EXPECT_TRUE(settings.WriteSettingString("AvoidMaximizedFromShortCut", "1"));
  EXPECT_TRUE(settings.WriteSettingString("Top", "16"));
  EXPECT_TRUE(settings.WriteSettingString("Left", "16"));
  EXPECT_TRUE(settings.WriteSettingString("significantdigits_str", "%-4.5g"));
  EXPECT_TRUE(settings.WriteSettingString("exponentdigits_str", "%3.3e"));

  EXPECT_EQ(FileBytes(path),
            "[Setup]\r\n"
            "AvoidMaximizedFromShortCut=1\r\n"
            "Top=16\r\n"
            "Left=16\r\n"
            "significantdigits_str=%-4.5g\r\n"
            "exponentdigits_str=%3.3e\r\n");
}

TEST_F(SettingsFileTest, ReplacingInPlaceKeepsEveryOtherLine) {
  PutBytes(path,
           "; written by hand\r\n"
           "[Window]\r\n"
           "Left=99\r\n"
           "\r\n"
           "[setup]\n"
           "  LEFT = \"5\"   \n"
           "StayOnTop=1\r\n"
           "\r\n"
           "[Other]\r\n"
           "x=1");
  EXPECT_TRUE(settings.Write(Option::kLeft, -3000));
  EXPECT_TRUE(settings.Write(Option::kTop, 40));

  EXPECT_EQ(FileBytes(path),
            "; written by hand\r\n"
            "[Window]\r\n"
            "Left=99\r\n"
            "\r\n"
            "[setup]\n"
            "LEFT=-3000\n"
            "StayOnTop=1\r\n"
            "Top=40\r\n"
            "\r\n"
            "[Other]\r\n"
            "x=1");
  EXPECT_EQ(settings.ReadNumber(Option::kLeft), -3000);
  EXPECT_EQ(settings.ReadNumber(Option::kTop), 40);
  EXPECT_EQ(settings.ReadNumber(Option::kStayOnTop), 1);
}

TEST_F(SettingsFileTest, NothingIsCachedBetweenCalls) {
  EXPECT_TRUE(settings.Write(Option::kLeft, 1));
  EXPECT_EQ(settings.ReadNumber(Option::kLeft), 1);

  // Another copy of the program (or the user) edits the file meanwhile.
  PutBytes(path, "[Setup]\r\nLeft=2\r\nStayOnTop=1\r\n");
  EXPECT_EQ(settings.ReadNumber(Option::kLeft), 2);
  EXPECT_TRUE(settings.Write(Option::kTop, 3));
  EXPECT_EQ(FileBytes(path), "[Setup]\r\nLeft=2\r\nStayOnTop=1\r\nTop=3\r\n");

  std::filesystem::remove(path);
  EXPECT_EQ(settings.ReadNumber(Option::kLeft), 16);
}

// ------------------------------------------------------------ value forms

struct ReadIntCase {
  std::string name;
  std::string fileLine;  // the one line under [Setup]
  int expected;          // ReadSettingInt("Key", 77)
  bool flag;             // SettingFlag of it
  friend void PrintTo(const ReadIntCase& c, std::ostream* out) { *out << c.name; }
};

class ReadIntTest : public SettingsFileTest, public ::testing::WithParamInterface<ReadIntCase> {};

TEST_P(ReadIntTest, ReadsTheProfileInteger) {
  PutBytes(path, "[Setup]\r\n" + GetParam().fileLine + "\r\n");
  const int value = settings.ReadSettingInt("Key", 77);
  EXPECT_EQ(value, GetParam().expected);
  EXPECT_EQ(SettingFlag(value), GetParam().flag);
}

INSTANTIATE_TEST_SUITE_P(Values, ReadIntTest,
                         ::testing::Values(ReadIntCase{"LowByteOneOf257", "Key=257", 257, true},
                                           ReadIntCase{"LowByteZeroOf256", "Key=256", 256, false},
                                           ReadIntCase{"MinusOneHasLowBitsSet", "Key=-1", -1, true},
                                           ReadIntCase{"NegativePosition", "Key=-3000", -3000, true},
                                           ReadIntCase{"Quoted", "key=\"12\"", 12, true},
                                           ReadIntCase{"DigitsThenText", "Key=12abc", 12, true},
                                           ReadIntCase{"TextIsZero", "Key=abc", 0, false},
                                           ReadIntCase{"PresentButEmptyIsZero", "Key=", 0, false},
                                           ReadIntCase{"MissingIsDefault", "Other=5", 77, true}),
                         [](const auto& info) { return info.param.name; });

TEST(SettingHelpersTest, FlagAndByteUseTheLowEightBits) {
  const std::vector<std::pair<int, int>> valueAndByte = {{0, 0},   {1, 1},    {255, 255}, {256, 0},
                                                         {257, 1}, {-1, 255}, {-256, 0}};
  for (const auto& [value, byte] : valueAndByte) {
    EXPECT_EQ(SettingByte(value), byte) << value;
    EXPECT_EQ(SettingFlag(value), byte != 0) << value;
  }
}

struct WriteIntCase {
  std::string name;
  Option option;
  int value;
  std::string written;
  friend void PrintTo(const WriteIntCase& c, std::ostream* out) { *out << c.name; }
};

class WriteIntTest : public SettingsFileTest, public ::testing::WithParamInterface<WriteIntCase> {};

TEST_P(WriteIntTest, WritesTheKeysOwnForm) {
  const WriteIntCase& c = GetParam();
  EXPECT_TRUE(settings.Write(c.option, c.value));
  EXPECT_EQ(FileBytes(path), "[Setup]\r\n" + std::string(RowOf(c.option).key) + "=" + c.written + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Values, WriteIntTest,
                         ::testing::Values(WriteIntCase{"ByteOf257", Option::kAvoidMaximized, 257, "1"},
                                           WriteIntCase{"ByteOfMinusOne", Option::kAvoidMaximized, -1, "255"},
                                           WriteIntCase{"FlagOfTwo", Option::kStayOnTop, 2, "1"},
                                           WriteIntCase{"FlagOf256", Option::kShowExpFormat, 256, "0"},
                                           WriteIntCase{"NegativeInteger", Option::kLeft, -3000, "-3000"},
                                           WriteIntCase{"LargeInteger", Option::kTop, 1024, "1024"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SettingsFileTest, StringsAreCutTo1023Characters) {
  const std::string longValue = std::string(1023, 'a') + "bcdef";
  EXPECT_TRUE(settings.WriteSettingString("significantdigits_str", longValue));

  EXPECT_EQ(settings.ReadText(Option::kSignificantFormat), std::string(1023, 'a'));
  EXPECT_EQ(settings.ReadSettingString("missing", longValue), std::string(1023, 'a'));
  // Only reads cut: the file keeps what was written.
  EXPECT_EQ(FileBytes(path), "[Setup]\r\nsignificantdigits_str=" + longValue + "\r\n");
}

// The cut never leaves half a UTF-8 character, which the next save would
// write back as broken bytes.
TEST_F(SettingsFileTest, CutKeepsUtf8CharactersWhole) {
  struct Case {
    const char* name;
    std::string value;
    std::string read;
  };
  const std::string twoBytes = "\xC3\xA9", threeBytes = "\xE5\x9C\xA7", fourBytes = "\xF0\x9F\x98\x80";
  const std::string a1020(1020, 'a'), a1021(1021, 'a'), a1022(1022, 'a');
  const Case cases[] = {
      {"TwoByteCharacterAcrossTheLimit", a1022 + twoBytes, a1022},
      {"ThreeByteCharacterAcrossTheLimit", a1021 + threeBytes + "x", a1021},
      {"ThreeByteCharacterStartingAtTheLimit", a1022 + threeBytes, a1022},
      {"FourByteCharacterAcrossTheLimit", a1020 + fourBytes, a1020},
      {"CharacterEndingAtTheLimitStays", a1020 + threeBytes + "b", a1020 + threeBytes},
      {"NotUtf8IsCutAtTheLimit", std::string(1030, '\x80'), std::string(1023, '\x80')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(settings.WriteSettingString("significantdigits_str", c.value));
    EXPECT_EQ(settings.ReadText(Option::kSignificantFormat), c.read);
    EXPECT_EQ(settings.ReadSettingString("missing", c.value), c.read);
  }
}

// Both formats in one write: each replaced in place or added to [Setup],
// every other byte as it was.
TEST_F(SettingsFileTest, BothFormatsInOneWriteKeepTheRest) {
  PutBytes(path,
           "; kept by hand\r\n[Other]\r\nsignificantdigits_str=x\r\n\r\n[Setup]\r\n"
           "Left=40 ; old\r\nsignificantdigits_str = \"%-4.5g\"\r\n\r\n; tail\r\n");
  const OptionChange formats[] = {{Option::kSignificantFormat, "%-4.8g"}, {Option::kExponentFormat, "%3.8e"}};
  ASSERT_TRUE(settings.Write(formats));
  EXPECT_EQ(FileBytes(path),
            "; kept by hand\r\n[Other]\r\nsignificantdigits_str=x\r\n\r\n[Setup]\r\n"
            "Left=40 ; old\r\nsignificantdigits_str=%-4.8g\r\nexponentdigits_str=%3.8e\r\n\r\n; tail\r\n");
}

// What passes the check reads back as written, and what fails it does not
// (or cannot be written at all).
TEST_F(SettingsFileTest, ReadsBackAsWrittenTellsTheTruth) {
  const struct {
    std::string value;
    bool readsBack;
  } rows[] = {
      {"%-4.5g", true},  {"%3.3e kPa", true}, {"P=\"%g\"", true},
      {"'%g", true},     {"", true},          {std::string(1023, 'g'), true},
      {"\"%g\"", false}, {"'%g'", false},     {" %g", false},
      {"%g\t", false},   {"%g\r\nx", false},  {std::string(1024, 'g'), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(ReadsBackAsWritten(row.value), row.readsBack);
    const bool stored =
        settings.Write(Option::kExponentFormat, row.value) && settings.ReadText(Option::kExponentFormat) == row.value;
    EXPECT_EQ(stored, row.readsBack);
  }
}

TEST_F(SettingsFileTest, QuotedFormatIsReadWithoutQuotes) {
  PutBytes(path, "[SETUP]\r\nSignificantDigits_Str = \"%-4.5g \" \r\n");
  EXPECT_EQ(settings.ReadText(Option::kSignificantFormat), "%-4.5g ");
  PutBytes(path, "[Setup]\r\nexponentdigits_str='%3.3e'\r\n");
  EXPECT_EQ(settings.ReadText(Option::kExponentFormat), "%3.3e");
}

// -------------------------------------------------------------- bad input

struct BadFileCase {
  std::string name;
  std::string before;
  std::string readKey;
  std::string expectedRead;  // "default" when the key should not be found
  std::string writeKey;
  std::string writeValue;
  std::string after;
  friend void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }
};

class BadFileTest : public SettingsFileTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFileTest, ReadsWhatIsThereAndWritesKeepTheRest) {
  const BadFileCase& c = GetParam();
  PutBytes(path, c.before);
  EXPECT_EQ(settings.ReadSettingString(c.readKey, "default"), c.expectedRead);
  EXPECT_TRUE(settings.WriteSettingString(c.writeKey, c.writeValue));
  EXPECT_EQ(FileBytes(path), c.after);
  EXPECT_EQ(settings.ReadSettingString(c.writeKey, "default"), c.writeValue);
}

const std::string kBinary = testing_support::Bytes("\0\xFF\x01\x7F=\x80\r\n[Setup]\r\nLeft=5\0z\r\n");
const std::string kMegabyte(1024 * 1024, 'x');

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        BadFileCase{"BinaryBytes", kBinary, "Left", "5", "Top", "7", kBinary + "Top=7\r\n"},
        BadFileCase{"NoFinalNewline", "[Setup]\r\nLeft=5", "Left", "5", "Top", "7", "[Setup]\r\nLeft=5\r\nTop=7\r\n"},
        BadFileCase{"MegabyteLine", "[Setup]\r\nJunk=" + kMegabyte + "\r\nLeft=5\r\n", "Junk", std::string(1023, 'x'),
                    "Left", "6", "[Setup]\r\nJunk=" + kMegabyte + "\r\nLeft=6\r\n"},
        BadFileCase{"MegabyteLineWithoutEquals", kMegabyte + "\n[Setup]\nLeft=5\n", "Left", "5", "Top", "1",
                    kMegabyte + "\n[Setup]\nLeft=5\nTop=1\r\n"},
        BadFileCase{"DuplicateSections", "[Setup]\r\nLeft=1\r\n[setup]\r\nLeft=2\r\n", "Left", "1", "Left", "3",
                    "[Setup]\r\nLeft=3\r\n[setup]\r\nLeft=2\r\n"},
        BadFileCase{"DuplicateKeys", "[Setup]\r\nTop=1\r\nTOP=2\r\n", "Top", "1", "Top", "3",
                    "[Setup]\r\nTop=3\r\nTOP=2\r\n"},
        BadFileCase{"KeyOutsideAnySection", "Left=1\r\n[Setup]\r\nTop=2\r\n", "Left", "default", "Left", "3",
                    "Left=1\r\n[Setup]\r\nTop=2\r\nLeft=3\r\n"},
        BadFileCase{"OnlyLineBreaks", "\r\n\n\r\n", "Left", "default", "Left", "3", "\r\n\n\r\n[Setup]\r\nLeft=3\r\n"},
        BadFileCase{"EmptyFile", "", "Left", "default", "Left", "3", "[Setup]\r\nLeft=3\r\n"},
        BadFileCase{"Utf8ByteOrderMark", "\xEF\xBB\xBF[Setup]\r\nLeft=300\r\n", "Left", "300", "Top", "200",
                    "\xEF\xBB\xBF[Setup]\r\nLeft=300\r\nTop=200\r\n"},
        BadFileCase{"NoteAfterALoneCarriageReturn", "[Setup]\r\nLeft=300\rMyNote=important\r\n", "Left", "300", "Left",
                    "400", "[Setup]\r\nLeft=400\rMyNote=important\r\n"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace manovo2
