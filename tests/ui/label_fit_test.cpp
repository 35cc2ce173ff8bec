// The unit labels in each common Japanese font: the window is built by
// label_ink_probe under a fontconfig that sees that one font only, and every
// label's ink must lie inside its own box and the window, clear of every
// other label's ink and of the fields, boxes and rule. The window keeps its
// designed client size and the fields their size and font.
#include <gtest/gtest.h>

#include <QRect>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace manovo2::testing_support {
namespace {

namespace fs = std::filesystem;

struct FontCase {
  const char* name;  // the test's name
  const char* file;
  const char* family;
};
void PrintTo(const FontCase& c, std::ostream* out) { *out << c.name; }

const FontCase kFonts[] = {
    {"Monapo", "/usr/share/fonts/truetype/monapo/monapo.ttf", "Monapo"},
    {"IpaPGothic", "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", "IPAPGothic"},
    {"IpaGothic", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", "IPAGothic"},
    {"IpaExGothic", "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf", "IPAexGothic"},
    {"NotoSansCjkJp", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "Noto Sans CJK JP"},
    {"VlGothic", "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf", "VL Gothic"},
    {"VlPGothic", "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf", "VL PGothic"},
};

struct Shown {
  std::string name;
  QRect box;
  QRect ink;  // labels only
  int pixels = 0;
  bool opaque = false;
  QSize textSize;  // what the widget asks for its text, margins included
};

struct ProbedWindow {
  std::string family;
  QSize client;
  bool fixedSize = false;
  std::vector<Shown> labels;    // in creation order
  std::vector<Shown> controls;  // fields, check boxes, rule
  double markDifference = -1;   // "1.0133" against "1,0133" in a field's font
  std::string fieldFamily;
  std::vector<std::string> undrawable;  // "label codepoint": no installed face has it
};

QRect ReadBox(std::istream& in) {
  int x = 0, y = 0, w = 0, h = 0;
  in >> x >> y >> w >> h;
  return {x, y, w, h};
}

ProbedWindow Parse(const std::string& output) {
  ProbedWindow window;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "family") {
      std::getline(in >> std::ws, window.family);
    } else if (kind == "window") {
      int w = 0, h = 0, fixed = 0;
      in >> w >> h >> fixed;
      window.client = {w, h};
      window.fixedSize = fixed == 1;
    } else if (kind == "label") {
      Shown label;
      in >> label.name;
      label.box = ReadBox(in);
      label.ink = ReadBox(in);
      int opaque = 0, w = 0, h = 0;
      in >> label.pixels >> opaque >> w >> h;
      label.opaque = opaque == 1;
      label.textSize = {w, h};
      window.labels.push_back(label);
    } else if (kind == "undrawable") {
      std::string rest;
      std::getline(in >> std::ws, rest);
      window.undrawable.push_back(rest);
    } else if (kind == "marks") {
      in >> window.markDifference;
      std::getline(in >> std::ws, window.fieldFamily);
    } else if (kind == "control") {
      Shown control;
      in >> control.name;
      control.box = ReadBox(in);
      int w = 0, h = 0;
      in >> control.pixels >> w >> h;
      control.textSize = {w, h};
      window.controls.push_back(control);
    }
  }
  return window;
}

// A fontconfig of its own that knows `fontFile` and no other font, with the
// system's rendering rules (hinting, antialiasing) as a desktop has them.
fs::path WriteFontConfig(const fs::path& folder, const std::vector<fs::path>& fontFiles) {
  fs::create_directories(folder / "fonts");
  for (const fs::path& fontFile : fontFiles) fs::create_symlink(fontFile, folder / "fonts" / fontFile.filename());
  const fs::path config = folder / "fonts.conf";
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                        << "  <dir>" << (folder / "fonts").string() << "</dir>\n"
                        << "  <cachedir>" << (folder / "cache").string() << "</cachedir>\n"
                        << "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n";
  return config;
}

std::string FileText(const fs::path& file) {
  std::ostringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

// The probe's report on the window in `font`; its errors go to `errors`
// (the probe's own stderr) when it fails.
// `lang`: the LANG the probe runs under ("" keeps the test's own).
ProbedWindow ProbeWindowIn(const std::vector<fs::path>& fontFiles, std::string& errors, const std::string& lang = "") {
  const TempFolder folder("manovo2-label-fit");
  const fs::path config = WriteFontConfig(folder.path(), fontFiles);
  const fs::path log = folder.path() / "probe.log";
  const std::string language = lang.empty() ? "" : "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=" + lang + " ";
  const std::string command = language + "FONTCONFIG_FILE='" + config.string() +
                              "' QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" + folder.path().string() + "' '" +
                              MANOVO2_LABEL_INK_PROBE + "' 2>'" + log.string() + "'";
  const std::string output = CommandOutput(command);
  if (output.empty()) errors = FileText(log);
  return Parse(output);
}

std::string Describe(const QRect& box) {
  std::ostringstream text;
  text << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
  return text.str();
}

// The pieces of a unit that share a line: they may meet, not overlap.
bool OnOneLine(const std::string& a, const std::string& b) {
  static const std::vector<std::set<std::string>> kLines{{"mmH2OALabel", "mmH2OASubscript", "mmH2OASuffix"},
                                                         {"mmH2OGLabel", "mmH2OGSubscript", "mmH2OGSuffix"},
                                                         {"kgcm2ALabel", "kgcm2AExponent", "kgcm2ASuffix"},
                                                         {"kgcm2GLabel", "kgcm2GExponent", "kgcm2GSuffix"}};
  return std::any_of(kLines.begin(), kLines.end(),
                     [&](const std::set<std::string>& line) { return line.count(a) != 0 && line.count(b) != 0; });
}

// The window in Japanese (the test's own language) and in English.
struct LanguageCase {
  const char* name;
  const char* lang;
};
void PrintTo(const LanguageCase& c, std::ostream* out) { *out << c.name; }
const LanguageCase kWindowLanguages[] = {{"Japanese", ""}, {"English", "en_US.UTF-8"}};

class LabelFitTest : public ::testing::TestWithParam<std::tuple<FontCase, LanguageCase>> {
 protected:
  const FontCase& Font() const { return std::get<0>(GetParam()); }

  void SetUp() override {
    ASSERT_TRUE(fs::exists(Font().file)) << Font().file << " is missing: run scripts/install-deps.sh test";
    std::string errors;
    window_ = ProbeWindowIn({Font().file}, errors, std::get<1>(GetParam()).lang);
    ASSERT_EQ(window_.labels.size(), 28u) << "the probe failed: " << errors;
  }

  ProbedWindow window_;
};

TEST_P(LabelFitTest, WindowKeepsItsDesignAndTheFieldsTheirFont) {
  EXPECT_EQ(window_.family, Font().family);
  EXPECT_EQ(window_.client, QSize(374, 256));
  EXPECT_TRUE(window_.fixedSize);
  int fields = 0;
  for (const Shown& control : window_.controls) {
    if (!control.name.ends_with("Field")) continue;
    ++fields;
    EXPECT_EQ(control.box.size(), QSize(121, 20)) << control.name;
    EXPECT_EQ(control.pixels, 12) << control.name;
  }
  EXPECT_EQ(fields, 18);
}

TEST_P(LabelFitTest, CheckBoxCaptionsAreWhole) {
  int boxes = 0;
  for (const Shown& control : window_.controls) {
    if (control.name.rfind("ShowExp", 0) != 0) continue;
    ++boxes;
    EXPECT_GE(control.box.width(), control.textSize.width()) << control.name << " cuts its caption";
    EXPECT_LE(control.box.right(), window_.client.width() - 1) << control.name;
  }
  EXPECT_EQ(boxes, 3);
}

TEST_P(LabelFitTest, NoLabelTextIsCutOrRunsIntoAnother) {
  const QRect client(QPoint(0, 0), window_.client);
  for (std::size_t i = 0; i < window_.labels.size(); ++i) {
    const Shown& label = window_.labels[i];
    SCOPED_TRACE(label.name + " ink " + Describe(label.ink));
    EXPECT_FALSE(label.ink.isEmpty());
    EXPECT_TRUE(label.box.contains(label.ink)) << "cut by its box " << Describe(label.box);
    // A text laid out wider or taller than its box is clipped to it.
    EXPECT_GE(label.box.width(), label.textSize.width()) << "narrower than its text";
    EXPECT_GE(label.box.height(), label.textSize.height()) << "lower than its text";
    EXPECT_TRUE(client.contains(label.ink)) << "cut by the window";
    for (std::size_t j = 0; j < window_.labels.size(); ++j) {
      if (j == i) continue;
      const Shown& other = window_.labels[j];
      EXPECT_FALSE(label.ink.intersects(other.ink)) << "runs into " << other.name << " ink " << Describe(other.ink);
      // Two lines with no pixel between read as one smudge.
      if (!OnOneLine(label.name, other.name)) {
        EXPECT_FALSE(label.ink.adjusted(-1, -1, 1, 1).intersects(other.ink))
            << "touches " << other.name << " ink " << Describe(other.ink);
      }
      // A label painted later with its own background hides what it covers.
      if (j > i && other.opaque) {
        EXPECT_FALSE(label.ink.intersects(other.box)) << "covered by " << other.name << " " << Describe(other.box);
      }
    }
    for (const Shown& control : window_.controls) {
      EXPECT_FALSE(label.ink.intersects(control.box)) << "runs into " << control.name << " " << Describe(control.box);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(JapaneseFonts, LabelFitTest,
                         ::testing::Combine(::testing::ValuesIn(kFonts), ::testing::ValuesIn(kWindowLanguages)),
                         [](const ::testing::TestParamInfo<std::tuple<FontCase, LanguageCase>>& info) {
                           return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

// The fields' "." and "," read apart in whatever Japanese font the desktop
// has: beside each font, the Latin face that Debian's fontconfig always
// brings (fonts-dejavu-core), which the fields take where the Japanese face
// draws the marks alike.
constexpr const char* kLatinFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// In each language too: fontconfig's general face follows the locale.
class DecimalMarkTest : public ::testing::TestWithParam<std::tuple<FontCase, const char*>> {};

TEST_P(DecimalMarkTest, PeriodAndCommaLookDifferentInTheFields) {
  const auto& [font, lang] = GetParam();
  ASSERT_TRUE(fs::exists(font.file)) << font.file << " is missing: run scripts/install-deps.sh test";
  std::string errors;
  const ProbedWindow window = ProbeWindowIn({font.file, kLatinFace}, errors, lang);
  ASSERT_GE(window.markDifference, 0) << "the probe failed: " << errors;
  EXPECT_GE(window.markDifference, 1.0) << "\"1.0133\" and \"1,0133\" look alike in " << window.fieldFamily;
}

INSTANTIATE_TEST_SUITE_P(JapaneseFonts, DecimalMarkTest,
                         ::testing::Combine(::testing::ValuesIn(kFonts),
                                            ::testing::Values("en_US.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8", "C.UTF-8")),
                         [](const ::testing::TestParamInfo<std::tuple<FontCase, const char*>>& info) {
                           std::string lang = std::get<1>(info.param);
                           lang.erase(lang.find('.'));
                           return std::string(std::get<0>(info.param).name) + "_" + lang;
                         });

// With every font installed, as a desktop with the recommended fonts has,
// in each language. Where the fields leave the window's face they take no
// second Japanese one: the window loads one Japanese face only.
// A desktop in English with no Japanese font installed at all, only the
// Latin face that Debian's fontconfig depends on: every character of every
// label is drawn by some face, none as a box.
TEST(WithoutAJapaneseFont, EnglishLabelsDrawEveryCharacter) {
  std::string errors;
  const ProbedWindow window = ProbeWindowIn({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}, errors, "en_US.UTF-8");
  ASSERT_EQ(window.labels.size(), 28u) << "the probe failed: " << errors;
  EXPECT_EQ(window.undrawable, std::vector<std::string>{}) << "in " << window.family;
}

TEST(DecimalMarks, PeriodAndCommaLookDifferentWithAllFonts) {
  for (const char* lang : {"en_US.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8", "C.UTF-8"}) {
    SCOPED_TRACE(lang);
    const std::string environment = std::string("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=") + lang;
    const ProbedWindow window =
        Parse(CommandOutput(environment + " QT_QPA_PLATFORM=offscreen '" MANOVO2_LABEL_INK_PROBE "' 2>/dev/null"));
    ASSERT_GE(window.markDifference, 0) << "the probe failed";
    EXPECT_GE(window.markDifference, 1.0) << "\"1.0133\" and \"1,0133\" look alike in " << window.fieldFamily;
    if (window.fieldFamily == window.family) continue;
    const std::string japanese = CommandOutput(environment + " fc-list :lang=ja family");
    EXPECT_EQ(japanese.find(window.fieldFamily), std::string::npos)
        << window.fieldFamily << " is a second Japanese face";
  }
}

}  // namespace
}  // namespace manovo2::testing_support
