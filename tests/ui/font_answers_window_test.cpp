// The window's font answers kept from the last start, as the program's
// windows use them: a start with kept answers builds the window from them
// and, after its first paint, shows exactly what a start without them
// shows; answers of another key or a broken file are not used, and the
// file then holds the right answers.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "desktop/font_answers.h"
#include "ui/control_table.h"
#include "ui/main_window.h"
#include "ui/program_windows.h"
#include "ui/qt_text.h"
#include "ui/unit_label_fit.h"
#include "ui/window_font_answers.h"

namespace manovo2 {

// Failures print the answers as their file would hold them.
void PrintTo(const FontAnswers& answers, std::ostream* out) { *out << "\n" << FormatFontAnswers(answers); }

namespace {

constexpr int kCheckWaitMs = 20000;  // a loaded two-core machine; the check needs no more than a paint

// What the fonts' answers decide in the window: each unit label's box,
// margins and size, each check box's width and the fields' face.
std::map<std::string, std::string> FontLayout(MainWindow& window) {
  std::map<std::string, std::string> layout;
  for (const ControlLayout& control : kControlTable) {
    const std::string name(ObjectName(control));
    QWidget* widget = window.Control(name);
    if (widget == nullptr) continue;
    std::ostringstream shown;
    const QRect box = widget->geometry();
    shown << box.x() << ',' << box.y() << ' ' << box.width() << 'x' << box.height();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      const QMargins margins = label->contentsMargins();
      shown << " margins " << margins.left() << ',' << margins.top() << ',' << margins.right() << ','
            << margins.bottom() << " px " << label->font().pixelSize();
    }
    if (auto* field = qobject_cast<QLineEdit*>(widget)) shown << " face " << field->font().family().toStdString();
    layout[name] = shown.str();
  }
  return layout;
}

class KeptFontAnswers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    std::ofstream(Settings(), std::ios::binary) << "[Setup]\r\nStayInTrayAtRun=0\r\n";
    // A start without kept answers: what every start must show. Its labels
    // are fitted once more straight from the font, past the answers'
    // recording, so that a fault in how answers are held cannot hide in
    // both sides of a comparison.
    ProgramWindows plain(Settings());
    worked_ = plain.Window().UsedFontAnswers();
    worked_.key = kKey;
    const auto built = FontLayout(plain.Window());
    FitUnitLabels(*plain.Window().Control("ClientArea"));
    expected_ = FontLayout(plain.Window());
    ASSERT_EQ(built, expected_) << "the answers a start works out should place the labels as the font does";
  }

  std::filesystem::path Folder() const { return folder_.path().toStdString(); }
  std::filesystem::path Settings() const { return Folder() / "manovo2.ini"; }
  std::filesystem::path Answers() const { return Folder() / "cache" / "manovo2" / "window-fonts"; }

  void Keep(const FontAnswers& answers) { ASSERT_TRUE(KeepFontAnswers(Answers(), answers)); }
  void KeepBytes(const std::string& bytes) {
    std::filesystem::create_directories(Answers().parent_path());
    std::ofstream(Answers(), std::ios::binary) << bytes;
  }

  // Answers that are wrong in every part: another face, wider texts, wider captions.
  FontAnswers Stale() const {
    FontAnswers stale = worked_;
    stale.fieldFamily = worked_.fieldFamily == "DejaVu Sans" ? "Liberation Serif" : "DejaVu Sans";
    for (auto& [text, measure] : stale.measures) {
      measure[0] += 9;  // advance
      measure[5] += 9;  // ink right
    }
    for (auto& [name, caption] : stale.captions) caption.width += 30;
    return stale;
  }

  static void ShowAndWaitForTheCheck(ProgramWindows& windows) {
    windows.ShowAtStart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.FontAnswersChecked(); }, kCheckWaitMs));
  }

  std::optional<FontAnswers> KeptNow() const { return ReadKeptFontAnswers(Answers(), kKey); }

  static constexpr const char* kKey = "manovo2 test|ja-JP";
  QTemporaryDir folder_;
  std::map<std::string, std::string> expected_;
  FontAnswers worked_;
};

TEST_F(KeptFontAnswers, RightAnswersBuildTheWindowAndStay) {
  Keep(worked_);
  ProgramWindows windows(Settings(), Answers(), kKey);
  FontAnswers used = windows.Window().UsedFontAnswers();
  used.key = kKey;
  EXPECT_EQ(used, worked_) << "the window should show the kept answers";
  EXPECT_EQ(FontLayout(windows.Window()), expected_);
  ShowAndWaitForTheCheck(windows);
  EXPECT_EQ(FontLayout(windows.Window()), expected_);
  EXPECT_EQ(KeptNow(), worked_);
}

TEST_F(KeptFontAnswers, StaleAnswersAreReplacedAfterTheFirstPaint) {
  const FontAnswers stale = Stale();
  Keep(stale);
  ProgramWindows windows(Settings(), Answers(), kKey);
  ASSERT_EQ(windows.Window().Edit(1)->font().family().toStdString(), stale.fieldFamily)
      << "the window should be built from the kept answers";
  ASSERT_NE(FontLayout(windows.Window()), expected_);

  ShowAndWaitForTheCheck(windows);
  EXPECT_EQ(FontLayout(windows.Window()), expected_);
  EXPECT_EQ(windows.Window().UsedFontAnswers().fieldFamily, worked_.fieldFamily);
  EXPECT_EQ(KeptNow(), worked_) << "the file should hold the right answers";
}

// Each wrong part alone is caught: a check that compared one part only
// would let the others stand.
TEST_F(KeptFontAnswers, EachStalePartAloneIsReplaced) {
  const FontAnswers stale = Stale();
  FontAnswers face = worked_, measures = worked_, captions = worked_;
  face.fieldFamily = stale.fieldFamily;
  measures.measures = stale.measures;
  captions.captions = stale.captions;
  for (const auto& [part, answers] : {std::pair{"face", face}, {"measures", measures}, {"captions", captions}}) {
    SCOPED_TRACE(part);
    Keep(answers);
    ProgramWindows windows(Settings(), Answers(), kKey);
    ASSERT_NE(FontLayout(windows.Window()), expected_);
    ShowAndWaitForTheCheck(windows);
    EXPECT_EQ(FontLayout(windows.Window()), expected_);
    EXPECT_EQ(KeptNow(), worked_);
  }
}

TEST_F(KeptFontAnswers, AnotherLanguagesAnswersAreNotUsed) {
  const std::string japanese = FontAnswersKey(QStringLiteral("ja-JP"));
  const std::string english = FontAnswersKey(QStringLiteral("en-US"));
  ASSERT_NE(japanese, english);
  FontAnswers stale = Stale();
  stale.key = japanese;
  Keep(stale);
  ProgramWindows windows(Settings(), Answers(), english);
  EXPECT_EQ(FontLayout(windows.Window()), expected_) << "built from the Japanese start's answers";
  ShowAndWaitForTheCheck(windows);
  FontAnswers englishAnswers = worked_;
  englishAnswers.key = english;
  EXPECT_EQ(ReadKeptFontAnswers(Answers(), english), englishAnswers);
}

TEST_F(KeptFontAnswers, ABrokenFileStartsAsWithoutOneAndIsReplaced) {
  const std::string good = FormatFontAnswers(Stale());
  const std::map<std::string, std::string> broken{
      {"garbage", "\x7f" "ELF garbage \x01\x02\n"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"another version", "Manovo2 font answers 9" + good.substr(good.find('\n'))},
      {"huge", std::string(4 << 20, 'x')},
      {"empty", ""},
  };
  for (const auto& [name, bytes] : broken) {
    SCOPED_TRACE(name);
    KeepBytes(bytes);
    ProgramWindows windows(Settings(), Answers(), kKey);
    EXPECT_EQ(FontLayout(windows.Window()), expected_);
    ShowAndWaitForTheCheck(windows);
    EXPECT_EQ(FontLayout(windows.Window()), expected_);
    EXPECT_EQ(KeptNow(), worked_);
  }
}

}  // namespace
}  // namespace manovo2
