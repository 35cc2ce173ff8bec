// The kept font answers' file: what reads back, and every kind of file
// that must read as no answers (a cache is never trusted further).
#include "desktop/font_answers.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace manovo2 {
namespace {

// The reader gets this key as its second argument and turns down a file whose key line differs.
// The value holds spaces, so the key line has to be taken whole up to its line break and not split
// into words.
constexpr const char* kKey = "manovo2 1.0|Qt 6.4.2|xcb|fusion|dpr 1|ja-JP|ja_JP|fonts 00ff";

// The entries are picked to strain the line format: texts of multi-byte characters, negative
// numbers, and a text, "-2", that could pass for one more number. They are also added in another
// order than the one they are written in.
FontAnswers Sample() {
  FontAnswers answers;
  answers.key = kKey;
  answers.fieldFamily = "DejaVu Sans";
  answers.captions["ShowExpFormat"] = {"指数形式で表示", 108};
  answers.captions["ShowExpPlusSign"] = {"指数部の+符号を表示", 138};
  answers.measures[{"[TorrA]", 12}] = {37, 11, 2, 0, -10, 37, 1};
  answers.measures[{"[kg・cm", 11}] = {33, 10, 2, -1, -9, 32, 1};
  answers.measures[{"-2", 10}] = {5, 9, 2, 0, -7, 5, 0};
  return answers;
}

// The damaged files made from this text differ from it by one cut or one edit, so a rejection can
// be put down to that single change.
const std::string kGood = FormatFontAnswers(Sample());

// Well-formed answers whose file holds at least `bytes` bytes.
std::string AnswersOfSize(std::size_t bytes) {
  FontAnswers answers = Sample();
  // The whole file is formatted again on every pass, because its size is known only once it is
  // written. The loop stops at the first size that reaches `bytes`, so the result overshoots by
  // less than one line.
  for (int i = 0; FormatFontAnswers(answers).size() < bytes; ++i) {
    // A new text each time makes a new map entry. A repeated one would overwrite the old entry,
    // the file would stop growing and the loop would not end.
    answers.measures[{"text" + std::to_string(i), 12}] = {1, 2, 3, 4, 5, 6, 7};
  }
  return FormatFontAnswers(answers);
}

TEST(FontAnswersFile, WhatIsWrittenReadsBack) {
  const std::optional<FontAnswers> read = ParseFontAnswers(kGood, kKey);
  ASSERT_TRUE(read.has_value()) << kGood;
  EXPECT_EQ(*read, Sample());
  // Writing what was read must give the same bytes, so the order of entries may not depend on the
  // order in which they were added.
  EXPECT_EQ(FormatFontAnswers(*read), kGood);
}

TEST(FontAnswersFile, TheLayoutOfTheBytes) {
  // Measures come out sorted by text, not by pixel size: "-2" at 10, "[TorrA]" at 12, "[kg・cm" at
  // 11. Free text stands last on its line, after the numbers, so it can hold spaces or digits.
  EXPECT_EQ(kGood,
            "Manovo2 font answers 1\n"
            "key manovo2 1.0|Qt 6.4.2|xcb|fusion|dpr 1|ja-JP|ja_JP|fonts 00ff\n"
            "field DejaVu Sans\n"
            "caption ShowExpFormat 108 指数形式で表示\n"
            "caption ShowExpPlusSign 138 指数部の+符号を表示\n"
            "measure 10 5 9 2 0 -7 5 0 -2\n"
            "measure 12 37 11 2 0 -10 37 1 [TorrA]\n"
            "measure 11 33 10 2 -1 -9 32 1 [kg・cm\n"
            "end\n");
}

TEST(FontAnswersFile, AnEntryThatCouldNotReadBackIsLeftOut) {
  FontAnswers answers = Sample();
  // Written as it is, the line break would leave "lines" as an entry of its own, which the reader
  // does not know, and the whole file would be lost for one text.
  answers.measures[{"two\nlines", 12}] = {1, 1, 1, 0, 0, 1, 1};
  // A space in the name would put "name" where the caption's width is expected.
  answers.captions["a name"] = {"caption", 10};
  const std::optional<FontAnswers> read = ParseFontAnswers(FormatFontAnswers(answers), kKey);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, Sample());
}

struct BadFile {
  // Becomes the end of the test's name, so it must be unique in the list and hold no spaces.
  std::string name;
  std::string bytes;
  friend void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  // Changes the first match only. With no match the good text comes back unchanged, and the
  // bad-file test using it fails because that text still reads.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class FontAnswersBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(FontAnswersBadFile, ReadsAsNoAnswers) {
  // The key passed is the right one, so only the bytes can be the cause of the rejection.
  EXPECT_EQ(ParseFontAnswers(GetParam().bytes, kKey), std::nullopt) << GetParam().bytes;
}

// CutBeforeEnd leaves nothing but whole lines, so the missing "end" is the one sign of the cut.
// RepeatedMeasure repeats both text and pixel size with other numbers. NulInAText gives the length
// 7, since a string built from the bare literal would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, FontAnswersBadFile,
    ::testing::Values(
        BadFile{"Empty", ""}, BadFile{"Garbage", "\x7f" "ELF\x02\x01\x01\0\0\0 garbage\n"},
        BadFile{"CutBeforeEnd", kGood.substr(0, kGood.find("end\n"))},
        BadFile{"CutInsideALine", kGood.substr(0, kGood.find("[TorrA]") + 3)},
        BadFile{"CutBeforeLastLineBreak", kGood.substr(0, kGood.size() - 1)},
        BadFile{"AnotherFormatVersion", Replaced(kGood, "answers 1", "answers 2")},
        BadFile{"AnotherKey", Replaced(kGood, "ja_JP", "en_US")},
        BadFile{"KeyLineMissing", Replaced(kGood, std::string("key ") + kKey + "\n", "")},
        BadFile{"FieldFaceMissing", Replaced(kGood, "field DejaVu Sans\n", "")},
        BadFile{"FieldFaceEmpty", Replaced(kGood, "field DejaVu Sans", "field ")},
        BadFile{"TwoFieldFaces", Replaced(kGood, "field DejaVu Sans\n", "field DejaVu Sans\nfield Noto Sans\n")},
        BadFile{"RepeatedMeasure", Replaced(kGood, "end\n", "measure 12 1 1 1 0 0 1 1 [TorrA]\nend\n")},
        BadFile{"RepeatedCaption", Replaced(kGood, "end\n", "caption ShowExpFormat 99 指数形式で表示\nend\n")},
        BadFile{"MeasureOfSixNumbers", Replaced(kGood, "measure 10 5 9 2 0 -7 5 0 -2", "measure 10 5 9 2 0 -7 5")},
        BadFile{"MeasureWithoutText", Replaced(kGood, " 5 0 -2\n", " 5 0\n")},
        BadFile{"NumberWithALetter", Replaced(kGood, "measure 12 37", "measure 12 3x")},
        BadFile{"NumberBeyondAnyInt", Replaced(kGood, "measure 12 37", "measure 12 99999999999999999999")},
        BadFile{"MeasureBeyondTheLimit", Replaced(kGood, "measure 12 37", "measure 12 5000")},
        BadFile{"ZeroPixels", Replaced(kGood, "measure 12 37", "measure 0 37")},
        BadFile{"NegativeCaptionWidth", Replaced(kGood, "ShowExpFormat 108", "ShowExpFormat -108")},
        BadFile{"PlusSignedNumber", Replaced(kGood, "ShowExpFormat 108", "ShowExpFormat +108")},
        BadFile{"UnknownEntry", Replaced(kGood, "end\n", "colour red\nend\n")},
        BadFile{"CarriageReturnLines", Replaced(kGood, "field DejaVu Sans\n", "field DejaVu Sans\r\n")},
        BadFile{"NulInAText", Replaced(kGood, "[TorrA]", std::string("[To\0rA]", 7))},
        BadFile{"BlankLine", Replaced(kGood, "end\n", "\nend\n")},
        BadFile{"TextAfterEnd", kGood + "measure 12 1 1 1 0 0 1 1 x\n"},
        BadFile{"LargerThanTheLimit", AnswersOfSize(kMaxFontAnswersBytes + 1)}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

TEST(FontAnswersFile, AnswersJustUnderTheLimitStillRead) {
  // A generated line is about 35 bytes long, so the 64 bytes of room take up the overshoot of
  // AnswersOfSize.
  const std::string file = AnswersOfSize(kMaxFontAnswersBytes - 64);
  ASSERT_LE(file.size(), kMaxFontAnswersBytes);
  EXPECT_TRUE(ParseFontAnswers(file, kKey).has_value());
}

struct PathCase {
  std::string name;
  // Empty stands for an unset variable, as the UnsetTakesTheHome case has it.
  std::string xdgCacheHome;
  std::string home;
  // Empty means that there is no place for a file.
  std::string expected;
  friend void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }
};

class FontAnswersPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(FontAnswersPathTest, LivesInTheCacheFolder) {
  EXPECT_EQ(FontAnswersPath(GetParam().xdgCacheHome, GetParam().home), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FontAnswersPathTest,
    ::testing::Values(PathCase{"XdgCacheHome", "/x/cache", "/home/ann", "/x/cache/manovo2/window-fonts"},
                      PathCase{"UnsetTakesTheHome", "", "/home/ann", "/home/ann/.cache/manovo2/window-fonts"},
                      PathCase{"RelativeIsIgnored", "cache", "/home/ann", "/home/ann/.cache/manovo2/window-fonts"},
                      PathCase{"TrailingSlashGivesNoDoubleSlash", "/x/cache/", "/home/ann",
                               "/x/cache/manovo2/window-fonts"},
                      PathCase{"NoHomeNoFile", "", "", ""}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });

}  // namespace
}  // namespace manovo2
