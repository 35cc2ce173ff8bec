// What a key press means to the key filter, the program's title, and the
// positions that Qt counts in UTF-16 units.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ui/field_binding.h"

namespace manovo2 {
namespace {

struct KeyCase {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
  const char* text;
  KeyRoute route;
  std::u32string characters;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class ClassifyKeyPressTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ClassifyKeyPressTest, DecidesOnKeyAndModifiers) {
  const KeyCase& c = GetParam();
  const ClassifiedKey typed = ClassifyKeyPress(c.key, c.modifiers, QString::fromUtf8(c.text));
  EXPECT_EQ(typed.route, c.route);
  EXPECT_EQ(typed.characters, c.characters);
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

INSTANTIATE_TEST_SUITE_P(Keys, ClassifyKeyPressTest,
                         ::testing::Values(
                             // A real X press of Ctrl+C brings "\x03", a synthesized one "c".
                             KeyCase{"CtrlCFromX", Qt::Key_C, kCtrl, "\x03", KeyRoute::kFilter, U"\x03"},
                             KeyCase{"CtrlCSynthesized", Qt::Key_C, kCtrl, "c", KeyRoute::kFilter, U"\x03"},
                             KeyCase{"CtrlShiftC", Qt::Key_C, kCtrlShift, "C", KeyRoute::kFilter, U"\x03"},
                             KeyCase{"CtrlV", Qt::Key_V, kCtrl, "v", KeyRoute::kFilter, U"\x16"},
                             KeyCase{"CtrlXIsCut", Qt::Key_X, kCtrl, "\x18", KeyRoute::kFilter, U"\x18"},
                             KeyCase{"CtrlZIsUndo", Qt::Key_Z, kCtrl, "z", KeyRoute::kFilter, U"\x1a"},
                             KeyCase{"CtrlAIsSelectAll", Qt::Key_A, kCtrl, "a", KeyRoute::kFilter, U"\x01"},
                             KeyCase{"CtrlDigitTypesNothing", Qt::Key_1, kCtrl, "1", KeyRoute::kDiscard, U""},
                             KeyCase{"AltLetterTypesNothing", Qt::Key_E, Qt::AltModifier, "e", KeyRoute::kDiscard, U""},
                             KeyCase{"CtrlAltLetter", Qt::Key_C, kCtrl | Qt::AltModifier, "c", KeyRoute::kDiscard, U""},
                             KeyCase{"Digit", Qt::Key_5, kNone, "5", KeyRoute::kFilter, U"5"},
                             KeyCase{"KeypadDigit", Qt::Key_7, Qt::KeypadModifier, "7", KeyRoute::kFilter, U"7"},
                             KeyCase{"ShiftedLetter", Qt::Key_E, Qt::ShiftModifier, "E", KeyRoute::kFilter, U"E"},
                             KeyCase{"Minus", Qt::Key_Minus, kNone, "-", KeyRoute::kFilter, U"-"},
                             KeyCase{"FullWidthDigit", 0xFF15, kNone, "５", KeyRoute::kFilter, U"５"},
                             KeyCase{"ComposedTwoCharacters", Qt::Key_A, kNone, "1e", KeyRoute::kFilter, U"1e"},
                             KeyCase{"Backspace", Qt::Key_Backspace, kNone, "\b", KeyRoute::kFilter, U"\b"},
                             KeyCase{"CtrlBackspace", Qt::Key_Backspace, kCtrl, "\x7f", KeyRoute::kDiscard, U""},
                             KeyCase{"Return", Qt::Key_Return, kNone, "\r", KeyRoute::kFilter, U"\r"},
                             KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, "\r", KeyRoute::kFilter, U"\r"},
                             KeyCase{"CtrlReturn", Qt::Key_Return, kCtrl, "\n", KeyRoute::kDiscard, U""},
                             KeyCase{"Escape", Qt::Key_Escape, kNone, "\x1b", KeyRoute::kDiscard, U""},
                             KeyCase{"Left", Qt::Key_Left, kNone, "", KeyRoute::kPassThrough, U""},
                             KeyCase{"CtrlLeftMovesByWord", Qt::Key_Left, kCtrl, "", KeyRoute::kPassThrough, U""},
                             KeyCase{"ShiftEnd", Qt::Key_End, Qt::ShiftModifier, "", KeyRoute::kPassThrough, U""},
                             KeyCase{"Delete", Qt::Key_Delete, kNone, "\x7f", KeyRoute::kPassThrough, U""},
                             KeyCase{"Tab", Qt::Key_Tab, kNone, "\t", KeyRoute::kPassThrough, U""},
                             KeyCase{"ShiftAlone", Qt::Key_Shift, Qt::ShiftModifier, "", KeyRoute::kPassThrough, U""},
                             KeyCase{"DeadKeyWithoutText", Qt::Key_Dead_Acute, kNone, "", KeyRoute::kPassThrough, U""}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(ApplicationTitleTest, FileNameUpToFirstDotWithOneCapital) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"/usr/bin/manovo2", "Manovo2"},
      {"C:/Tools/MANOVO2.EXE", "Manovo2"},
      {"/opt/m/manovo2.bin.old", "Manovo2"},
      {"/tmp/ui_window_test", "Ui_window_test"},
      {"/home/u/.hidden", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ApplicationTitle(QString::fromUtf8(c.path)).toStdString(), c.title) << c.path;
  }
}

TEST(PositionConversionTest, CountsCharactersOutsideTheBasicPlaneOnce) {
  const QString text = QString::fromUtf8("a😀b");  // 4 UTF-16 units, 3 characters
  const struct {
    int utf16;
    int character;
  } cases[] = {{0, 0}, {1, 1}, {3, 2}, {4, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(CharacterIndex(text, c.utf16), c.character) << c.utf16;
    EXPECT_EQ(Utf16Index(text, c.character), c.utf16) << c.character;
  }
  // Past the end both clamp to the end.
  EXPECT_EQ(CharacterIndex(text, 9), 3);
  EXPECT_EQ(Utf16Index(text, 9), 4);
}

}  // namespace
}  // namespace manovo2
