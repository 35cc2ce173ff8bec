// The window's real QLineEdits and QCheckBoxes bound to the field passes and
// input rules: typing, the minus key, refused keys, the fields' own copy and
// paste, clicks, the display options and the message boxes.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QWindow>

#include <string>
#include <vector>

#include "core/number_locale.h"
#include "tests/ui/window_test_support.h"
#include "ui/field_binding.h"

namespace manovo2 {
namespace {

using testing_support::CloseNextModalBox;
using testing_support::ShownWindowTest;

constexpr int kTorrA = 1;
constexpr int kKPaA = 3;
constexpr int kPsiA = 5;
constexpr int kAtmA = 7;
constexpr int kPaG = 16;

// The Pa gauge field at zero pressure absolute, under the plain format.
const QString kPaGaugeAtZero = QStringLiteral("-1.0133E005");

QString Clipboard() { return QGuiApplication::clipboard()->text(); }
void SetClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

using FieldTypingTest = ShownWindowTest;

TEST_F(FieldTypingTest, DigitReplacesTheClickedTextAndUpdatesTheOthers) {
  ClickField(kAtmA);
  QTest::keyClick(&Edit(kAtmA), Qt::Key_5);
  EXPECT_EQ(Edit(kAtmA).text(), "5");
  EXPECT_EQ(Edit(kKPaA).text(), "506.63");
  EXPECT_EQ(Edit(kTorrA).text(), "3800");
}

// Under a locale that writes "," (de_DE) the fields show and parse ",": the
// key filter must let that mark through, or no fraction could be typed.
TEST_F(FieldTypingTest, CommaLocaleTypesAFractionWithItsMark) {
  const NumberLocale saved = CurrentNumberLocale();
  NumberLocale comma = saved;
  comma.decimalMark = ",";
  comma.groupMark = ".";
  SetCurrentNumberLocale(comma);
  ClickField(kAtmA);
  QTest::keyClicks(&Edit(kAtmA), "1,5");
  const QString typed = Edit(kAtmA).text();
  const QString kPa = Edit(kKPaA).text();
  SetCurrentNumberLocale(saved);
  EXPECT_EQ(typed, "1,5");
  EXPECT_EQ(kPa, "151,99");
}

TEST_F(FieldTypingTest, MinusKeyTogglesTheSignAndKeepsTheCaret) {
  ClickField(kAtmA);
  QTest::keyClicks(&Edit(kAtmA), "5");
  QTest::keyClick(&Edit(kAtmA), Qt::Key_Minus);
  EXPECT_EQ(Edit(kAtmA).text(), "-5");
  EXPECT_EQ(Edit(kAtmA).cursorPosition(), 2);
  EXPECT_FALSE(Edit(kAtmA).hasSelectedText());
  EXPECT_EQ(Edit(kKPaA).text(), "-506.63");
  QTest::keyClick(&Edit(kAtmA), Qt::Key_Minus);
  EXPECT_EQ(Edit(kAtmA).text(), "5");
  EXPECT_EQ(Edit(kKPaA).text(), "506.63");
}

TEST_F(FieldTypingTest, MinusAfterTheExponentLetterSignsTheExponent) {
  ClickField(kAtmA);
  QTest::keyClicks(&Edit(kAtmA), "1e");
  QTest::keyClick(&Edit(kAtmA), Qt::Key_Minus);
  QTest::keyClicks(&Edit(kAtmA), "3");
  EXPECT_EQ(Edit(kAtmA).text(), "1e-3");
  EXPECT_EQ(Edit(kKPaA).text(), "0.10133");
}

struct RefusedKey {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  bool wholeTextSelected;  // so that a cut or a select-all would show
};

TEST_F(FieldTypingTest, RefusedKeysChangeNothing) {
  const RefusedKey cases[] = {
      {"CtrlX", Qt::Key_X, Qt::ControlModifier, true},
      {"CtrlZ", Qt::Key_Z, Qt::ControlModifier, false},
      {"CtrlA", Qt::Key_A, Qt::ControlModifier, false},
      {"CtrlBackspace", Qt::Key_Backspace, Qt::ControlModifier, false},
      {"Plus", Qt::Key_Plus, Qt::NoModifier, true},
      {"Blank", Qt::Key_Space, Qt::NoModifier, true},
      {"Comma", Qt::Key_Comma, Qt::NoModifier, true},
      {"Letter", Qt::Key_X, Qt::NoModifier, true},
      {"SecondDecimalPoint", Qt::Key_Period, Qt::NoModifier, true},
      {"AltLetter", Qt::Key_E, Qt::AltModifier, false},
      {"CtrlDigit", Qt::Key_1, Qt::ControlModifier, false},
      {"Escape", Qt::Key_Escape, Qt::NoModifier, true},
      {"Return", Qt::Key_Return, Qt::NoModifier, true},
  };
  ClickField(kAtmA);
  QTest::keyClicks(&Edit(kAtmA), "1.5");  // typed, so Ctrl+Z would have something to undo
  const QString kPaText = Edit(kKPaA).text();
  for (const RefusedKey& c : cases) {
    SCOPED_TRACE(c.name);
    SetClipboard("kept");
    if (c.wholeTextSelected) {
      Edit(kAtmA).selectAll();
    } else {
      Edit(kAtmA).end(false);
    }
    QTest::keyClick(&Edit(kAtmA), c.key, c.modifiers);
    EXPECT_EQ(Edit(kAtmA).text(), "1.5");
    EXPECT_EQ(Edit(kAtmA).hasSelectedText(), c.wholeTextSelected);
    EXPECT_EQ(Clipboard(), "kept");
    EXPECT_EQ(Edit(kKPaA).text(), kPaText);
  }
}

TEST_F(FieldTypingTest, CtrlXAsARealKeyboardSendsItIsRefusedToo) {
  ClickField(kAtmA);
  QTest::keyClicks(&Edit(kAtmA), "42");
  Edit(kAtmA).selectAll();
  SetClipboard("kept");
  QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier, QStringLiteral("\x18"));
  QApplication::sendEvent(&Edit(kAtmA), &press);
  EXPECT_EQ(Edit(kAtmA).text(), "42");
  EXPECT_EQ(Clipboard(), "kept");
}

TEST_F(FieldTypingTest, CtrlCCopiesTheSelectionThroughTheField) {
  ClickField(kAtmA);
  QTest::keyClicks(&Edit(kAtmA), "123");
  const struct {
    const char* name;
    QString text;  // what the key press carries
  } presses[] = {{"synthesized", QStringLiteral("c")}, {"from X", QStringLiteral("\x03")}};
  for (const auto& p : presses) {
    SetClipboard("old");
    Edit(kAtmA).setSelection(1, 1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, p.text);
    QApplication::sendEvent(&Edit(kAtmA), &press);
    EXPECT_EQ(Clipboard(), "2") << p.name;
  }
}

TEST_F(FieldTypingTest, CtrlVPastesAtTheCaretAndRunsTheUpdatePass) {
  ClickField(kAtmA);
  SetClipboard("12");
  QTest::keyClick(&Edit(kAtmA), Qt::Key_V, Qt::ControlModifier);  // replaces the selected "0"
  EXPECT_EQ(Edit(kAtmA).text(), "12");
  EXPECT_EQ(Edit(kKPaA).text(), "1215.9");
  SetClipboard("5");
  QTest::keyClick(&Edit(kAtmA), Qt::Key_V, Qt::ControlModifier);  // at the caret, at the end
  EXPECT_EQ(Edit(kAtmA).text(), "125");
}

// The fields have no length limit: a clipboard text past QLineEdit's
// default maximum of 32767 characters arrives whole, by the menu and by the
// field's own Ctrl+V.
TEST_F(FieldTypingTest, LongPastedTextArrivesWhole) {
  const QString longText = QString(40000, u' ') + u'5';
  // A cut text (blanks only) would raise the not-a-number box: close it
  // rather than wait.
  const auto box = CloseNextModalBox();
  ClickField(kAtmA);
  SetClipboard(longText);
  Window().MenuItem("MenuEditPaste")->trigger();
  ASSERT_FALSE(box->seen) << box->text.left(60).toStdString();
  EXPECT_EQ(Edit(kAtmA).text().size(), longText.size());
  EXPECT_EQ(Edit(kKPaA).text(), "506.63");

  ClickField(kPsiA);
  QTest::keyClick(&Edit(kPsiA), Qt::Key_V, Qt::ControlModifier);  // replaces the selected text
  EXPECT_EQ(Edit(kPsiA).text(), longText);
  EXPECT_EQ(Edit(kKPaA).text(), "34.474");
}

TEST_F(FieldTypingTest, PastedTextThatIsNoNumberIsReportedInABox) {
  ClickField(kAtmA);
  SetClipboard("1x");
  const auto box = CloseNextModalBox();
  QTest::keyClick(&Edit(kAtmA), Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(box->seen);
  EXPECT_EQ(box->text, QString::fromUtf8("\"1x\"\r\n\r\nは数値ではありません。"));
  EXPECT_EQ(box->title, ApplicationTitle());
  EXPECT_EQ(box->title, "Ui_window_test");
  EXPECT_EQ(box->icon, QMessageBox::NoIcon);
  EXPECT_EQ(box->buttonCount, 1);
  EXPECT_EQ(Edit(kAtmA).text(), "1x");
  EXPECT_EQ(Edit(kAtmA).selectedText(), "1x") << "selected after the box";
  EXPECT_EQ(Edit(kPaG).text(), kPaGaugeAtZero);
}

// A pasted text is shown as it is, byte for byte: markup in it is text.
TEST_F(FieldTypingTest, NotANumberBoxShowsThePastedTextAsPlainText) {
  for (const char* pasted : {"<b>1</b>x", "1 &lt; 2", "<br>1x<hr>"}) {
    SCOPED_TRACE(pasted);
    Window().activateWindow();  // back from the last box
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    ClickField(kAtmA);
    SetClipboard(pasted);
    const auto box = CloseNextModalBox();
    QTest::keyClick(&Edit(kAtmA), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(box->seen);
    EXPECT_EQ(box->shownText.toStdString(), "\"" + std::string(pasted) + "\"\r\n\r\nは数値ではありません。");
  }
}

TEST_F(FieldTypingTest, BackspaceToAnEmptyFieldShowsNoBox) {
  ClickField(kAtmA);
  QTest::keyClicks(&Edit(kAtmA), "5");
  const auto box = CloseNextModalBox();
  QTest::keyClick(&Edit(kAtmA), Qt::Key_Backspace);
  EXPECT_FALSE(box->seen);
  EXPECT_EQ(Edit(kAtmA).text(), "");
  EXPECT_EQ(Edit(kPaG).text(), kPaGaugeAtZero);
}

using FieldMouseTest = ShownWindowTest;

// Text dragged from another program and let go over a field, as the window
// system hands it to the window: entering, moving over it, dropping.
void DropText(QWidget& window, QLineEdit& field, const QString& text) {
  QMimeData data;
  data.setText(text);
  const QPoint at = field.mapTo(&window, field.rect().center());
  QWindow* native = window.windowHandle();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(native, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(native, &move);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(native, &drop);
}

// Text comes in only by typing and pasting, where the rules see it.
TEST_F(FieldMouseTest, DroppedTextEntersNoField) {
  ClickField(kAtmA);
  QTest::keyClicks(&Edit(kAtmA), "5");
  std::vector<QString> before;
  for (int tag = 1; tag <= kFieldCount; ++tag) before.push_back(Edit(tag).text());
  for (int tag = 1; tag <= kFieldCount; ++tag) {
    SCOPED_TRACE(tag);
    DropText(Window(), Edit(tag), "12");
    // One changed field changes all: the first is enough to tell.
    ASSERT_EQ(Edit(tag).text().toStdString(), before[tag - 1].toStdString());
  }
}

TEST_F(FieldMouseTest, AnyButtonSelectsTheWholeText) {
  Edit(kPsiA).setText("123.5");
  const struct {
    const char* name;
    Qt::MouseButton button;
    bool doubleClick;
  } cases[] = {
      {"left", Qt::LeftButton, false},
      {"middle", Qt::MiddleButton, false},
      {"left double click", Qt::LeftButton, true},
  };
  for (const auto& c : cases) {
    Edit(kPsiA).setCursorPosition(2);
    const QPoint inside(30, 10);
    if (c.doubleClick) {
      QTest::mouseDClick(&Edit(kPsiA), c.button, {}, inside);
    } else {
      QTest::mouseClick(&Edit(kPsiA), c.button, {}, inside);
    }
    EXPECT_EQ(Edit(kPsiA).selectedText(), "123.5") << c.name;
    EXPECT_EQ(Edit(kPsiA).text(), "123.5") << c.name << ": no paste of the primary selection";
  }
}

TEST_F(FieldMouseTest, SelectionShowsOnlyWhileTheWindowIsActive) {
  ClickField(kPsiA);
  Edit(kPsiA).setText("888888");
  Edit(kPsiA).selectAll();
  const QColor highlight = Edit(kPsiA).palette().color(QPalette::Active, QPalette::Highlight);
  auto showsHighlight = [&] {
    const QImage image = Edit(kPsiA).grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y) == highlight) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(showsHighlight());
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_TRUE(Edit(kPsiA).hasSelectedText()) << "kept for when the window comes back";
  EXPECT_FALSE(showsHighlight());
}

using DisplayOptionTest = ShownWindowTest;

TEST_F(DisplayOptionTest, ToggleStoresTheOptionAndReformatsEveryField) {
  ClickField(kAtmA);
  QTest::keyClicks(&Edit(kAtmA), "5");
  QTest::mouseClick(Window().CheckBox(Option::kShowExpFormat), Qt::LeftButton);
  EXPECT_TRUE(Window().CheckBox(Option::kShowExpFormat)->isChecked());
  EXPECT_EQ(Edit(kAtmA).text(), "5.00E000");
  EXPECT_EQ(Edit(kTorrA).text(), "3.80E003");
  EXPECT_TRUE(Window().CheckBox(Option::kShowExpPlusSign)->isEnabled());
  EXPECT_NE(SettingsText().find("ShowExpFormat=1"), std::string::npos);

  // The program setting a box runs the same pass as a click.
  EXPECT_TRUE(Window().SetCheckBox(Option::kShowExpPlusSign, true));
  EXPECT_EQ(Edit(kTorrA).text(), "3.80E+003");
  EXPECT_TRUE(Window().SetCheckBox(Option::kShowExpFormat, false));
  EXPECT_EQ(Edit(kAtmA).text(), "5");
  EXPECT_FALSE(Window().CheckBox(Option::kShowExpPlusSign)->isEnabled());
  EXPECT_TRUE(Window().CheckBox(Option::kShowExpPlusSign)->isChecked()) << "disabling keeps the mark";
  EXPECT_NE(SettingsText().find("ShowExpFormat=0"), std::string::npos);
}

TEST_F(DisplayOptionTest, SettingTheStateABoxHasRunsNothing) {
  ASSERT_TRUE(Window().SetCheckBox(Option::kShowExpFormat, false));
  EXPECT_EQ(SettingsText(), "") << "no pass, so nothing written";
  EXPECT_EQ(Edit(kTorrA).text(), "0");
}

TEST_F(DisplayOptionTest, AFailedPassIsReportedAndToldToTheCaller) {
  Window().SetFormats("%d", "%3.3e");
  const auto box = CloseNextModalBox();
  EXPECT_FALSE(Window().SetCheckBox(Option::kShowExpZeroSuppress, true));
  ASSERT_TRUE(box->seen);
  EXPECT_EQ(box->text, QString::fromUtf8("書式文字列 '%d' は正しくないか引数の型と一致しません"));
  EXPECT_EQ(box->title, ApplicationTitle());
  EXPECT_EQ(box->icon, QMessageBox::NoIcon);
}

// A format string comes from a settings file that anyone may have written:
// the report shows it as it is.
TEST_F(DisplayOptionTest, TheErrorReportShowsItsTextAsPlainText) {
  Window().SetFormats("%-4.5g", "%3.3e<b>1</b>");
  const auto box = CloseNextModalBox();
  EXPECT_FALSE(Window().SetCheckBox(Option::kShowExpFormat, true));
  ASSERT_TRUE(box->seen);
  EXPECT_EQ(box->shownText.toStdString(), "'+000<b>1</b>' は整数ではありません");
}

using EditMenuTest = ShownWindowTest;

TEST_F(EditMenuTest, CopyTakesTheWholeTextOfTheFocusedField) {
  ClickField(kAtmA);
  QTest::keyClicks(&Edit(kAtmA), "123");
  Edit(kAtmA).setSelection(0, 1);
  Window().MenuItem("MenuEditCopy")->trigger();
  EXPECT_EQ(Clipboard(), "123");

  SetClipboard("kept");
  Window().CheckBox(Option::kShowExpFormat)->setFocus();
  Window().MenuItem("MenuEditCopy")->trigger();
  EXPECT_EQ(Clipboard(), "kept") << "nothing to copy outside the fields";
}

TEST_F(EditMenuTest, PasteSetsTheWholeFieldToTheClipboardText) {
  ClickField(kAtmA);
  SetClipboard("  12  ");
  Window().MenuItem("MenuEditPaste")->trigger();
  EXPECT_EQ(Edit(kAtmA).text(), "  12  ");
  EXPECT_EQ(Edit(kKPaA).text(), "1215.9");

  SetClipboard("abc");
  const auto box = CloseNextModalBox();
  Window().MenuItem("MenuEditPaste")->trigger();
  ASSERT_TRUE(box->seen);
  EXPECT_EQ(box->text, QString::fromUtf8("\"abc\"\r\n\r\nは数値ではありません。"));
  EXPECT_EQ(Edit(kAtmA).text(), "  12  ");
}

}  // namespace
}  // namespace manovo2
