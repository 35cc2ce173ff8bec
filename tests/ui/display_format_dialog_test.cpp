// The display-format dialog: digits and strings kept in step, the preview
// through the program's formatter, refused strings, and what OK, Cancel,
// Escape and the close box leave in the settings file and the fields.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/field_sync.h"
#include "desktop/lifecycle.h"
#include "settings/display_settings.h"
#include "tests/support/file_bytes.h"
#include "ui/display_format_dialog.h"
#include "ui/main_window.h"
#include "ui/program_windows.h"

namespace manovo2 {
namespace {

using testing_support::FileBytes;
using testing_support::PutBytes;

constexpr auto kPlain = DisplayStyle::kPlain;
constexpr auto kExponent = DisplayStyle::kExponent;

// Pa, kPa, torr and atm absolute at one standard atmosphere, as the
// fields hold them.
PreviewArray OneAtmosphere() {
  PressureState state;
  state.SetAbsolutePa(101325.0L);
  state.Recompute();
  return PreviewValues(state.DisplayValues());
}
const PreviewArray kOneAtmosphere = OneAtmosphere();

DisplayOptions PlusSignOn() {
  DisplayOptions options = DefaultDisplayOptions();
  options.showExpPlusSign = true;
  return options;
}

std::array<std::string, 4> Preview(const DisplayFormatDialog& dialog, DisplayStyle style) {
  std::array<std::string, 4> texts;
  for (std::size_t row = 0; row < texts.size(); ++row) texts[row] = dialog.PreviewText(style, row).toStdString();
  return texts;
}

TEST(DisplayFormatDialog, OpensOnTheDefaultsWithTheirPreview) {
  DisplayFormatDialog dialog(nullptr, PlusSignOn(), kOneAtmosphere);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "表示形式");
  EXPECT_EQ(dialog.Digits(kPlain)->value(), 5);
  EXPECT_EQ(dialog.Digits(kExponent)->value(), 3);
  EXPECT_EQ(Preview(dialog, kPlain), (std::array<std::string, 4>{"1.0133E005", "101.33", "760", "1"}));
  EXPECT_EQ(Preview(dialog, kExponent),
            (std::array<std::string, 4>{"1.01E+005", "1.01E+002", "7.60E+002", "1.00E+000"}));
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
}

TEST(DisplayFormatDialog, DigitsRewriteTheStringAndThePreview) {
  const struct {
    DisplayStyle style;
    int digits;
    const char* format;
    std::array<std::string, 4> preview;
  } rows[] = {
      {kPlain, 8, "%-4.8g", {"101325", "101.325", "760.0021", "1"}},
      {kPlain, 2, "%-4.2g", {"1E005", "1E002", "7.6E002", "1"}},
      {kExponent, 8, "%3.8e", {"1.0132500E+005", "1.0132500E+002", "7.6000210E+002", "1.0000000E+000"}},
      {kExponent,
       18,
       "%3.18e",
       {"1.01325000000000000E+005", "1.01325000000000000E+002", "7.60002100178515174E+002",
        "1.00000000000000000E+000"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.format);
    DisplayFormatDialog dialog(nullptr, PlusSignOn(), kOneAtmosphere);
    dialog.Digits(row.style)->setValue(row.digits);
    EXPECT_EQ(dialog.Format(row.style)->text().toStdString(), row.format);
    EXPECT_EQ(Preview(dialog, row.style), row.preview);
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
  }
}

TEST(DisplayFormatDialog, TypedStringMovesTheDigitsOrDisablesThem) {
  DisplayFormatDialog dialog(nullptr, PlusSignOn(), kOneAtmosphere);
  QLineEdit* format = dialog.Format(kExponent);
  QSpinBox* digits = dialog.Digits(kExponent);
  format->clear();
  QTest::keyClicks(format, "%12.6E");
  EXPECT_TRUE(digits->isEnabled());
  EXPECT_EQ(digits->value(), 6);
  EXPECT_EQ(dialog.PreviewText(kExponent, 0).toStdString(), "1.01325E+005");
  QTest::keyClicks(format, " %3.3e");  // two directives: no one precision to stand for
  EXPECT_FALSE(digits->isEnabled());
  format->setText("%5.2f");  // a format the formatter takes, but not of g or e
  EXPECT_FALSE(digits->isEnabled());
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
  dialog.ResetButton()->click();
  EXPECT_EQ(dialog.Format(kPlain)->text().toStdString(), "%-4.5g");
  EXPECT_EQ(format->text().toStdString(), "%3.3e");
  EXPECT_TRUE(digits->isEnabled());
  EXPECT_EQ(digits->value(), 3);
}

TEST(DisplayFormatDialog, RefusedStringShowsItsMessageAndDisablesOk) {
  const struct {
    DisplayStyle style;
    const char* format;
    const char* message;
  } rows[] = {
      {kPlain, "%d", "書式文字列 '%d' は正しくないか引数の型と一致しません"},
      {kExponent, "%s", "書式文字列 '%s' は正しくないか引数の型と一致しません"},
      {kPlain, "%-4.5g %-4.5g", "書式文字列 '%-4.5g' の引数が見つかりません"},
      {kExponent, "%3.3e kPa", "'+005 kPa' は整数ではありません"},
      {kPlain, "", "書式文字列が空です"},
      {kExponent, "\"%3.3e\"", "この書式文字列は設定ファイルにそのまま保存できません"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.format);
    DisplayFormatDialog dialog(nullptr, PlusSignOn(), kOneAtmosphere);
    dialog.Format(row.style)->setText(QString::fromUtf8(row.format));
    EXPECT_EQ(dialog.ErrorText(row.style).toStdString(), row.message);
    EXPECT_EQ(dialog.PreviewText(row.style, 0).toStdString(), "");
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    const DisplayStyle other = row.style == kPlain ? kExponent : kPlain;
    EXPECT_EQ(dialog.ErrorText(other).toStdString(), "") << "the other style is still fine";
    dialog.ResetButton()->click();
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    EXPECT_EQ(dialog.ErrorText(row.style).toStdString(), "");
  }
}

// A string edited into the file by hand is shown as it is, also when the
// dialog would not let it through.
TEST(DisplayFormatDialog, StoredStringIsShownAsItIs) {
  DisplayOptions stored = DefaultDisplayOptions();
  stored.significantFormat = "%d";
  DisplayFormatDialog dialog(nullptr, stored, kOneAtmosphere);
  EXPECT_EQ(dialog.Format(kPlain)->text().toStdString(), "%d");
  EXPECT_FALSE(dialog.Digits(kPlain)->isEnabled());
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
}

// --- The dialog from the menu of the assembled windows ---

const std::string kFixture =
    "; my settings\r\n[Other]\r\nsignificantdigits_str=keep\r\n\r\n[Setup]\r\nStayInTrayAtRun=0\r\n"
    "significantdigits_str=%-4.5g\r\nLeft=40\r\n; the end\r\n";

class DisplayFormatMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    PutBytes(path, kFixture);
    windows = std::make_unique<ProgramWindows>(path);
    windows->Window().Edit(7)->setText("1");  // 1 atm absolute
    ASSERT_EQ(Field(15), "1.0133E005");
  }

  MainWindow& Window() { return windows->Window(); }
  std::string Field(int tag) { return Window().Edit(tag)->text().toStdString(); }

  // Opens the dialog from its menu item and runs `step` once it is up.
  void WithDialog(std::function<void(DisplayFormatDialog&)> step) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      QTRY_VERIFY(qobject_cast<DisplayFormatDialog*>(QApplication::activeModalWidget()) != nullptr);
      auto* dialog = qobject_cast<DisplayFormatDialog*>(QApplication::activeModalWidget());
      step(*dialog);
      ran = true;
    });
    Window().MenuItem("MenuSetupDisplayFormat")->trigger();
    EXPECT_TRUE(ran);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }

  QTemporaryDir folder;
  std::filesystem::path path = std::filesystem::path(folder.path().toStdString()) / "manovo2.ini";
  std::unique_ptr<ProgramWindows> windows;
};

TEST_F(DisplayFormatMenuTest, OkKeepsBothStringsAndReformatsTheFields) {
  WithDialog([](DisplayFormatDialog& dialog) {
    dialog.Digits(kPlain)->setValue(8);
    dialog.Digits(kExponent)->setValue(8);
    dialog.OkButton()->click();
  });
  EXPECT_EQ(FileBytes(path),
            "; my settings\r\n[Other]\r\nsignificantdigits_str=keep\r\n\r\n[Setup]\r\nStayInTrayAtRun=0\r\n"
            "significantdigits_str=%-4.8g\r\nLeft=40\r\nexponentdigits_str=%3.8e\r\n; the end\r\n");
  EXPECT_EQ(Field(15), "101325") << "re-formatted without typing";
  EXPECT_EQ(Field(7), "1");
  EXPECT_EQ(Field(1), "760.0021");
  EXPECT_EQ(windows->Lifecycle().State().significantFormat, "%-4.8g") << "for the close-time write";
  EXPECT_EQ(windows->Lifecycle().State().exponentFormat, "%3.8e");
  Window().CheckBox(Option::kShowExpFormat)->setChecked(true);
  Window().CheckBox(Option::kShowExpPlusSign)->setChecked(true);
  EXPECT_EQ(Field(15), "1.0132500E+005");
}

TEST_F(DisplayFormatMenuTest, CancelEscapeAndTheCloseBoxChangeNothing) {
  const std::function<void(DisplayFormatDialog&)> ways[] = {
      [](DisplayFormatDialog& dialog) { dialog.findChild<QPushButton*>("CancelButton")->click(); },
      [](DisplayFormatDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
      [](DisplayFormatDialog& dialog) { dialog.close(); },
  };
  for (const auto& leave : ways) {
    WithDialog([&](DisplayFormatDialog& dialog) {
      dialog.Digits(kPlain)->setValue(8);
      dialog.Format(kExponent)->setText("%3.6e");
      leave(dialog);
    });
    EXPECT_EQ(FileBytes(path), kFixture);
    EXPECT_EQ(Field(15), "1.0133E005");
    EXPECT_EQ(windows->Lifecycle().State().exponentFormat, "%3.3e");
  }
}

// Tab walks every control in reading order and wraps; each has a name to
// be read out.
TEST(DisplayFormatDialog, TabReachesEveryControlAndEachHasAName) {
  DisplayFormatDialog dialog(nullptr, DefaultDisplayOptions(), kOneAtmosphere);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  std::vector<std::string> reached;
  for (int press = 0; press < 8; ++press) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    reached.push_back(focus->objectName().toStdString());
    EXPECT_FALSE(focus->accessibleName().isEmpty()) << reached.back();
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  const std::vector<std::string> expected{"PlainDigits", "PlainFormat", "ExponentDigits", "ExponentFormat",
                                          "ResetButton", "OkButton",    "CancelButton",   "PlainDigits"};
  EXPECT_EQ(reached, expected);
}

}  // namespace
}  // namespace manovo2
