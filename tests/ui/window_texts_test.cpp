// The window's texts under a user-interface language of each kind: Japanese,
// the program's own, under Japanese and C; English under any other, Qt's
// own texts (a field's right-click menu) included.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace manovo2::testing_support {
namespace {

struct LanguageCase {
  const char* name;  // the test's name
  const char* lang;  // LANG; LANGUAGE, LC_ALL and LC_MESSAGES are unset
  bool japanese;
};

const LanguageCase kLanguages[] = {
    {"English", "en_US.UTF-8", false},
    {"German", "de_DE.UTF-8", false},
    {"Japanese", "ja_JP.UTF-8", true},
    {"C", "C.UTF-8", true},
};

// GoogleTest finds this overload by argument-dependent lookup and names the parameter by its LANG
// value in failure messages.
void PrintTo(const LanguageCase& c, std::ostream* out) { *out << "LANG=" << c.lang; }

struct Line {
  std::string where;
  std::string text;
};

// The same output kept twice: lines holds the printed order for comparing two runs, byPlace finds
// a text by its place. It is a multimap because a place such as "formats label" can occur more
// than once.
struct Probed {
  std::string language;
  std::vector<Line> lines;
  std::multimap<std::string, std::string> byPlace;
};

// Runs the probe as a child process, so each call gets a fresh QApplication with its own language.
// The three variables are unset first and `environment` is applied after them, so a case can set
// them again.
Probed Probe(const std::string& environment, const std::string& options = "") {
  const std::string output = CommandOutput("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES " + environment +
                                           " QT_QPA_PLATFORM=offscreen '" MANOVO2_WINDOW_TEXTS_PROBE "' " + options);
  Probed probed;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) {
      // Only the language line is read without a tab; 9 is the length of "language ". Other lines
      // without a tab are dropped.
      if (line.rfind("language ", 0) == 0) probed.language = line.substr(9);
      continue;
    }
    // Splits at the first tab only, since a text may hold one: "field menu\t&Undo\tCtrl+Z" gives
    // the place "field menu" and the text "&Undo\tCtrl+Z".
    probed.lines.push_back({line.substr(0, tab), line.substr(tab + 1)});
    probed.byPlace.emplace(line.substr(0, tab), line.substr(tab + 1));
  }
  return probed;
}

// Kana, kanji and the full-width forms: what no English text may show.
bool HasJapanese(const std::string& utf8) {
  // Tests each byte as the lead of a three-byte sequence, so two more must follow; adding to i
  // rather than subtracting from size() keeps short and empty texts from wrapping around.
  // Continuation bytes are 80..BF and cannot pass for a lead.
  for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const auto next = static_cast<unsigned char>(utf8[i + 1]);
    // U+3000..U+9FFF are E3 80 80 .. E9 BF BF; U+FF00..U+FFEF are EF BC..BF.
    if ((lead >= 0xE3 && lead <= 0xE9) || (lead == 0xEF && next >= 0xBC)) return true;
  }
  return false;
}

// An absent place gives a text that names it, so the comparison fails with a readable message
// instead of dereferencing end().
std::string Text(const Probed& probed, const std::string& where) {
  const auto found = probed.byPlace.find(where);
  return found == probed.byPlace.end() ? "<missing " + where + ">" : found->second;
}

class WindowTextsTest : public ::testing::TestWithParam<LanguageCase> {
 protected:
  void SetUp() override {
    probed_ = Probe(std::string("LANG=") + GetParam().lang);
    // Without this floor a probe that printed nothing would pass the English check, whose loop
    // would have no lines to look at. A fatal failure here also keeps the test body from running.
    ASSERT_GT(probed_.lines.size(), 40u) << "the probe failed";
  }
  Probed probed_;
};

TEST_P(WindowTextsTest, EveryTextIsInTheProgramsLanguage) {
  EXPECT_EQ(probed_.language, GetParam().japanese ? "ja" : "en");
  if (GetParam().japanese) {
    // Byte for byte what the program showed before it spoke English.
    const Probed before = Probe(std::string("LANG=") + GetParam().lang, "--as-before");
    // The counts must agree before the loop indexes both lists. The language line, which
    // --as-before does not print, is not among the lines and so does not upset them.
    ASSERT_EQ(probed_.lines.size(), before.lines.size());
    for (std::size_t i = 0; i < before.lines.size(); ++i) {
      EXPECT_EQ(probed_.lines[i].where, before.lines[i].where);
      EXPECT_EQ(probed_.lines[i].text, before.lines[i].text) << before.lines[i].where;
    }
    return;
  }
  for (const Line& line : probed_.lines) EXPECT_FALSE(HasJapanese(line.text)) << line.where << ": " << line.text;
}

TEST_P(WindowTextsTest, CaptionsAreTheDesignedOnes) {
  const bool ja = GetParam().japanese;
  EXPECT_EQ(Text(probed_, "menu MenuFile"), ja ? "ファイル(&F)" : "&File");
  EXPECT_EQ(Text(probed_, "item MenuSetupStayInTrayAtRun"), ja ? "起動時に常駐(&R)" : "Stay in tray from sta&rt");
  EXPECT_EQ(Text(probed_, "check ShowExpFormat"), ja ? "指数形式で表示" : "Exponent form");
  EXPECT_EQ(Text(probed_, "version title"), ja ? "バージョン表示" : "Version");
  EXPECT_EQ(Text(probed_, "formats title"), ja ? "表示形式" : "Display format");
  // The probe prints line breaks as the characters \r and \n, hence the doubled backslashes here.
  EXPECT_EQ(Text(probed_, "message not a number"),
            ja ? "\"abc\"\\r\\n\\r\\nは数値ではありません。" : "\"abc\"\\r\\n\\r\\nis not a number.");
  EXPECT_EQ(Text(probed_, "message format"), ja ? "書式文字列 '%d' は正しくないか引数の型と一致しません"
                                                : "Format string '%d' is invalid or does not match the argument type");
  EXPECT_EQ(Text(probed_, "message tray tip"), ja ? "左クリックでメニュー" : "Left-click for the menu");
  EXPECT_EQ(Text(probed_, "field menu"), ja ? "元に戻す(&U)\tCtrl+Z" : "&Undo\tCtrl+Z");
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowTextsTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

// Qt reads LANGUAGE first, then LC_ALL, LC_MESSAGES and LANG.
TEST(WindowLanguage, FollowsTheVariablesAsQtReadsThem) {
  const struct {
    const char* environment;
    const char* language;
  } kCases[] = {
      {"LANG=ja_JP.UTF-8 LANGUAGE=de", "en"},
      {"LANG=de_DE.UTF-8 LANGUAGE=ja:de", "ja"},
      {"LANG=de_DE.UTF-8 LC_ALL=C.UTF-8", "ja"},
      {"LANG=de_DE.UTF-8 LC_MESSAGES=ja_JP.UTF-8", "ja"},
      {"LANG=ja_JP.UTF-8 LC_MESSAGES=fr_FR.UTF-8", "en"},
      {"LANG=POSIX", "ja"},
  };
  // LANGUAGE=de beats LANG=ja_JP in the first case, and German, having no texts of its own, comes
  // out as "en".
  for (const auto& c : kCases) EXPECT_EQ(Probe(c.environment).language, c.language) << c.environment;
}

}  // namespace
}  // namespace manovo2::testing_support
