#include "settings/profile_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <string>

#include "tests/support/file_bytes.h"

namespace manovo2::profile {
namespace {

using manovo2::testing_support::Bytes;

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// ---------------------------------------------------------------- integers

struct IntCase {
  std::string name;
  std::string value;
  int expected;
  friend void PrintTo(const IntCase& c, std::ostream* out) { *out << c.name; }
};

class ParseProfileIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(ParseProfileIntTest, ReadsLeadingDigits) { EXPECT_EQ(ParseProfileInt(GetParam().value), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Values, ParseProfileIntTest,
    ::testing::Values(IntCase{"Plain", "257", 257}, IntCase{"Negative", "-3000", -3000},
                      IntCase{"DigitsThenText", "12abc", 12}, IntCase{"TextOnly", "abc", 0}, IntCase{"Empty", "", 0},
                      IntCase{"MinusAlone", "-", 0}, IntCase{"MinusThenBlank", "- 5", 0},
                      IntCase{"PlusIsNotASign", "+5", 0}, IntCase{"BlanksBefore", "  \t7", 7},
                      IntCase{"LeadingZeros", "007", 7}, IntCase{"DecimalPoint", "3.9", 3},
                      IntCase{"HexPrefixStopsAtX", "0x10", 0}, IntCase{"IntMax", "2147483647", INT_MAX},
                      IntCase{"IntMin", "-2147483648", INT_MIN}, IntCase{"WrapsPastIntMax", "2147483648", INT_MIN},
                      IntCase{"AllBitsSet", "4294967295", -1}, IntCase{"TwoToThe32IsZero", "4294967296", 0},
                      IntCase{"WrapsPastTwoToThe32", "4294967297", 1},
                      // 2^32 * 10^20 + 5: a multiple of 2^32 plus five.
                      IntCase{"HugeDigitString", "429496729600000000000000000005", 5},
                      IntCase{"ThousandsOfLeadingZeros", std::string(5000, '0') + "42", 42},
                      IntCase{"NulStopsDigits",
                              Bytes("12\0"
                                    "34"),
                              12}),
    CaseName<IntCase>);

// ------------------------------------------------------------------ finding

struct FindCase {
  std::string name;
  std::string text;
  std::string key;
  std::optional<std::string> expected;
  friend void PrintTo(const FindCase& c, std::ostream* out) { *out << c.name; }
};

class FindProfileValueTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindProfileValueTest, FindsTheValueOfSetup) {
  const FindCase& c = GetParam();
  const std::optional<std::string_view> found = FindProfileValue(c.text, "Setup", c.key);
  ASSERT_EQ(found.has_value(), c.expected.has_value());
  if (found) {
    EXPECT_EQ(std::string(*found), *c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FindProfileValueTest,
    ::testing::Values(FindCase{"CrLfLines", "[Setup]\r\nLeft=5\r\nTop=6\r\n", "Top", "6"},
                      FindCase{"LfLines", "[Setup]\nLeft=5\nTop=6\n", "Top", "6"},
                      FindCase{"NoFinalLineBreak", "[Setup]\r\nTop=6", "Top", "6"},
                      FindCase{"KeyIgnoresCase", "[Setup]\r\nLEFT=5\r\n", "left", "5"},
                      FindCase{"SectionIgnoresCase", "[sEtUp]\r\nLeft=5\r\n", "Left", "5"},
                      FindCase{"BlanksAroundNames", "  [ Setup ]  \r\n\t Left \t= 5\r\n", "Left", "5"},
                      FindCase{"TextAfterHeader", "[Setup] ; main\r\nLeft=5\r\n", "Left", "5"},
                      FindCase{"HeaderWithoutBracket", "[Setup\r\nLeft=5\r\n", "Left", "5"},
                      FindCase{"OtherSectionName", "[Setupx]\r\nLeft=5\r\n", "Left", std::nullopt},
                      FindCase{"KeyInOtherSection", "[Setup]\r\n[Other]\r\nLeft=5\r\n", "Left", std::nullopt},
                      FindCase{"KeyOutsideAnySection", "Left=5\r\n[Setup]\r\n", "Left", std::nullopt},
                      FindCase{"PrefixOfKeyName", "[Setup]\r\nLeftX=5\r\n", "Left", std::nullopt},
                      FindCase{"CommentedOut", "[Setup]\r\n;Left=5\r\n", "Left", std::nullopt},
                      FindCase{"LineWithoutEquals", "[Setup]\r\nLeft\r\n", "Left", std::nullopt},
                      FindCase{"EmptyValue", "[Setup]\r\nLeft=\r\n", "Left", ""},
                      FindCase{"ValueTrimmed", "[Setup]\r\nf=  %-4.5g \t\r\n", "f", "%-4.5g"},
                      FindCase{"QuotesRemoved", "[Setup]\r\nf=\"%3.3e\"\r\n", "f", "%3.3e"},
                      FindCase{"BlanksInsideQuotesKept", "[Setup]\r\nf= \" %g \" \r\n", "f", " %g "},
                      FindCase{"OnlyOnePairOfQuotes", "[Setup]\r\nf=\"\"x\"\"\r\n", "f", "\"x\""},
                      FindCase{"LoneQuoteKept", "[Setup]\r\nf=\"\r\n", "f", "\""},
                      FindCase{"UnmatchedQuoteKept", "[Setup]\r\nf=\"%g\r\n", "f", "\"%g"},
                      FindCase{"SingleQuotesRemoved", "[Setup]\r\nf='%3.3e'\r\n", "f", "%3.3e"},
                      FindCase{"OnlyOnePairOfSingleQuotes", "[Setup]\r\nf=''x''\r\n", "f", "'x'"},
                      FindCase{"MixedQuotesKept", "[Setup]\r\nf='%g\"\r\n", "f", "'%g\""},
                      FindCase{"SemicolonInValueKept", "[Setup]\r\nf=%g ; x\r\n", "f", "%g ; x"},
                      FindCase{"EqualsInValue", "[Setup]\r\nf=a=b\r\n", "f", "a=b"},
                      FindCase{"FirstDuplicateKey", "[Setup]\r\nLeft=1\r\nleft=2\r\n", "Left", "1"},
                      FindCase{"KeyInSecondSetupSection",
                               "[Setup]\r\nLeft=1\r\n[Other]\r\nTop=9\r\n[setup]\r\nTop=3\r\n", "Top", "3"},
                      FindCase{"NonAsciiComparedExactly", "[Setup]\r\n\xC4=1\r\n", "\xE4", std::nullopt},
                      FindCase{"BinaryBytesAround", Bytes("\0\xFF\x01[\r\n[Setup]\r\n\xFE=\x80\r\nLeft=5\0x\r\n"),
                               "Left", Bytes("5\0x")}),
    CaseName<FindCase>);

// A lone CR does not end the line, so nothing after it is a key or a
// section; but it ends the value, since no value the program writes holds
// one: the text after it is the user's, kept by a rewrite.
INSTANTIATE_TEST_SUITE_P(
    LoneCarriageReturns, FindProfileValueTest,
    ::testing::Values(FindCase{"EndsTheValue", "[Setup]\r\nLeft=300\rMyNote=important\r\n", "Left", "300"},
                      FindCase{"EndsAStringValue", "[Setup]\r\nf=\"%g\"\r; mine\r\n", "f", "%g"},
                      FindCase{"TextAfterItIsNoKey", "[Setup]\r\nLeft=300\rMyNote=important\r\n", "MyNote",
                               std::nullopt},
                      FindCase{"RightAfterTheEqualsSign", "[Setup]\r\nLeft= \r 300\r\n", "Left", ""},
                      FindCase{"InTheHeaderLineHidesTheKeys", "[Setup]\rLeft=300\r\n", "Left", std::nullopt},
                      FindCase{"AtTheEndOfTheText", "[Setup]\r\nLeft=300\r", "Left", "300"}),
    CaseName<FindCase>);

// A UTF-8 byte-order mark some editors put first is no part of the text.
INSTANTIATE_TEST_SUITE_P(
    ByteOrderMarks, FindProfileValueTest,
    ::testing::Values(FindCase{"Utf8MarkBeforeHeader", "\xEF\xBB\xBF[Setup]\r\nLeft=300\r\n", "Left", "300"},
                      FindCase{"Utf8MarkBeforeBlanks", "\xEF\xBB\xBF  [Setup]\nLeft=300\n", "Left", "300"},
                      FindCase{"MarkElsewhereIsText", "[Setup]\r\n\xEF\xBB\xBFLeft=300\r\n", "Left", std::nullopt}),
    CaseName<FindCase>);

// ------------------------------------------------------------------ setting

struct SetCase {
  std::string name;
  std::string before;
  std::string key;
  std::string value;
  std::string after;
  friend void PrintTo(const SetCase& c, std::ostream* out) { *out << c.name; }
};

class SetProfileValueTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetProfileValueTest, ChangesOnlyTheKeyLine) {
  const SetCase& c = GetParam();
  EXPECT_EQ(SetProfileValue(c.before, "Setup", c.key, c.value), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, SetProfileValueTest,
    ::testing::Values(
        SetCase{"EmptyText", "", "Left", "16", "[Setup]\r\nLeft=16\r\n"},
        SetCase{"ReplaceKeepsFileSpelling", "[Setup]\r\n  LEFT = 5 \r\n", "Left", "7", "[Setup]\r\nLEFT=7\r\n"},
        SetCase{"ReplaceKeepsLfEnding", "[Setup]\nLeft=5\nTop=1\n", "Left", "7", "[Setup]\nLeft=7\nTop=1\n"},
        SetCase{"ReplaceLastLineWithoutBreak", "[Setup]\r\nLeft=5", "Left", "7", "[Setup]\r\nLeft=7"},
        SetCase{"ReplaceFirstDuplicate", "[Setup]\r\nLeft=1\r\nLeft=2\r\n", "left", "3",
                "[Setup]\r\nLeft=3\r\nLeft=2\r\n"},
        SetCase{"AppendAfterLastKeyBeforeNextSection", "[Setup]\r\nLeft=1\r\n\r\n; other\r\n[Other]\r\nA=1\r\n", "Top",
                "2", "[Setup]\r\nLeft=1\r\nTop=2\r\n\r\n; other\r\n[Other]\r\nA=1\r\n"},
        SetCase{"AppendAfterHeaderOfEmptySection", "[Setup]\r\n\r\n[Other]\r\n", "Top", "2",
                "[Setup]\r\nTop=2\r\n\r\n[Other]\r\n"},
        SetCase{"AppendAfterLastLineWithoutBreak", "[Setup]\r\nLeft=1", "Top", "2", "[Setup]\r\nLeft=1\r\nTop=2\r\n"},
        SetCase{"AppendAfterHeaderWithoutBreak", "[Setup]", "Top", "2", "[Setup]\r\nTop=2\r\n"},
        SetCase{"AppendIntoLfFileWithCrLf", "[Setup]\nLeft=1\n", "Top", "2", "[Setup]\nLeft=1\nTop=2\r\n"},
        SetCase{"AppendToFirstOfDuplicateSections", "[Setup]\r\nA=1\r\n[SETUP]\r\nB=2\r\n", "Top", "3",
                "[Setup]\r\nA=1\r\nTop=3\r\n[SETUP]\r\nB=2\r\n"},
        SetCase{"NewSectionAtEnd", "[Other]\r\nA=1\r\n", "Top", "2", "[Other]\r\nA=1\r\n[Setup]\r\nTop=2\r\n"},
        SetCase{"NewSectionAfterTextWithoutBreak", "[Other]\r\nA=1", "Top", "2",
                "[Other]\r\nA=1\r\n[Setup]\r\nTop=2\r\n"},
        SetCase{"KeyOutsideSectionLeftAlone", "Top=1\r\n[Setup]\r\nA=1\r\n", "Top", "2",
                "Top=1\r\n[Setup]\r\nA=1\r\nTop=2\r\n"},
        SetCase{"CommentedKeyLeftAlone", "[Setup]\r\n;Top=1\r\n", "Top", "2", "[Setup]\r\nTop=2\r\n;Top=1\r\n"}),
    CaseName<SetCase>);

// The key's own value ends at a lone CR; the CR and all after it stay.
INSTANTIATE_TEST_SUITE_P(
    LoneCarriageReturns, SetProfileValueTest,
    ::testing::Values(
        SetCase{"TextAfterItKept", "[Setup]\r\nLeft=300\rMyNote=important\r\n", "Left", "400",
                "[Setup]\r\nLeft=400\rMyNote=important\r\n"},
        SetCase{"EveryLaterPartKept", "[Setup]\nLeft=1\rA=2\r\rB=3\n", "Left", "9", "[Setup]\nLeft=9\rA=2\r\rB=3\n"},
        SetCase{"BlanksBeforeItGoWithTheValue", "[Setup]\r\nLeft = 1 \r x\r\n", "Left", "9",
                "[Setup]\r\nLeft=9\r x\r\n"},
        SetCase{"QuotedValueBeforeIt", "[Setup]\r\nf=\"%g\"\rnote\r\n", "f", "%e", "[Setup]\r\nf=%e\rnote\r\n"},
        SetCase{"EmptyValueBeforeIt", "[Setup]\r\nLeft=\rnote\r\n", "Left", "9", "[Setup]\r\nLeft=9\rnote\r\n"},
        SetCase{"LastInTheText", "[Setup]\r\nLeft=1\r", "Left", "9", "[Setup]\r\nLeft=9\r"},
        SetCase{"InTheHeaderLineTheKeyIsNew", "[Setup]\rLeft=1\r\n", "Left", "9", "[Setup]\rLeft=1\r\nLeft=9\r\n"}),
    CaseName<SetCase>);

// A UTF-8 byte-order mark stays first; the text after it is edited.
INSTANTIATE_TEST_SUITE_P(ByteOrderMarks, SetProfileValueTest,
                         ::testing::Values(SetCase{"ReplaceKeepsMark", "\xEF\xBB\xBF[Setup]\r\nLeft=300\r\n", "Left",
                                                   "400", "\xEF\xBB\xBF[Setup]\r\nLeft=400\r\n"},
                                           SetCase{"AppendKeepsMark", "\xEF\xBB\xBF[Setup]\r\nLeft=300\r\n", "Top",
                                                   "200", "\xEF\xBB\xBF[Setup]\r\nLeft=300\r\nTop=200\r\n"},
                                           SetCase{"MarkAlone", "\xEF\xBB\xBF", "Top", "2",
                                                   "\xEF\xBB\xBF[Setup]\r\nTop=2\r\n"},
                                           SetCase{"MarkBeforeOtherSection", "\xEF\xBB\xBF[Other]\r\nA=1", "Top", "2",
                                                   "\xEF\xBB\xBF[Other]\r\nA=1\r\n[Setup]\r\nTop=2\r\n"}),
                         CaseName<SetCase>);

// ------------------------------------------------------------------ UTF-16

struct EncodingCase {
  std::string name;
  std::string text;
  bool utf16;
  friend void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.name; }
};

class Utf16TextTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Utf16TextTest, TellsUtf16FromBytes) { EXPECT_EQ(IsUtf16Text(GetParam().text), GetParam().utf16); }

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16TextTest,
    ::testing::Values(EncodingCase{"LittleEndianMark", Bytes("\xFF\xFE[\0S\0"), true},
                      EncodingCase{"BigEndianMark", Bytes("\xFE\xFF\0[\0S"), true},
                      EncodingCase{"MarkAlone", "\xFF\xFE", true},
                      EncodingCase{"LittleEndianWithoutMark", Bytes("[\0S\0e\0t\0u\0p\0]\0"), true},
                      EncodingCase{"BigEndianWithoutMark", Bytes("\0[\0S\0e\0t\0u\0p\0]"), true},
                      EncodingCase{"Ascii", "[Setup]\r\nLeft=5\r\n", false},
                      EncodingCase{"Utf8Mark", "\xEF\xBB\xBF[Setup]\r\n", false},
                      // A file the system zeroed after a crash: rewriting
                      // it is how the settings come back.
                      EncodingCase{"OnlyNuls", Bytes("\0\0\0\0"), false},
                      EncodingCase{"NulLater", Bytes("[Setup]\r\nLeft=5\0\r\n"), false},
                      EncodingCase{"NulBesideANonAsciiByte", Bytes("\0\xFF\x01[Setup]"), false},
                      EncodingCase{"OneNul", Bytes("\0"), false}, EncodingCase{"Empty", "", false}),
    CaseName<EncodingCase>);

}  // namespace
}  // namespace manovo2::profile
