// Binds the window's Qt widgets to the field passes and input rules: the
// eighteen QLineEdits become Fields, the three display QCheckBoxes answer
// DisplayCheckBoxes, and message boxes, clipboard and focus answer
// FieldHost. FieldEvents routes each field's keys, clicks and focus to the
// rules.
#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/field_interfaces.h"
#include "core/options.h"
#include "core/units.h"

class QCheckBox;
class QLineEdit;
class QWidget;

namespace manovo2 {

class FieldSynchronizer;

// Qt counts UTF-16 units, the rules count characters; a pasted text may hold
// characters outside the basic plane, so positions are converted.
//   CharacterIndex("a😀b", 3) -> 2;  Utf16Index("a😀b", 2) -> 3
int CharacterIndex(const QString& text, int utf16Index);
int Utf16Index(const QString& text, int characterIndex);

class QtField final : public Field {
 public:
  QtField(QLineEdit& edit, int tag) : edit_(edit), tag_(tag) {}

  int Tag() const override { return tag_; }
  std::string Text() const override;
  // QLineEdit raises textChanged only for a different text, before
  // setText returns; the comparison keeps the caret of an equal text too.
  void SetText(const std::string& text) override;
  // The start of the selection, or the cursor when nothing is selected.
  int CaretPosition() const override;
  void SetSelection(int start, int length) override;

  QLineEdit& Edit() const { return edit_; }

 private:
  QLineEdit& edit_;
  int tag_;
};

using QtFieldArray = std::array<QtField*, kFieldCount>;  // index tag - 1

class QtDisplayCheckBoxes final : public DisplayCheckBoxes {
 public:
  // The box of each check-box option of the table, among `window`'s
  // children; every one must be there.
  explicit QtDisplayCheckBoxes(const QWidget& window);

  bool IsChecked(Option option) const override;
  void SetEnabled(Option option, bool enabled) override;
  // The box that shows `option`; nullptr for an option no box shows.
  QCheckBox* Find(Option option) const { return boxes_[IndexOf(option)]; }

 private:
  std::array<QCheckBox*, kOptionCount> boxes_{};  // index IndexOf(option)
};

// The program file's name up to its first dot, first letter upper case and
// every later letter lower case; captions the program's message boxes.
//   "/usr/bin/manovo2" -> "Manovo2";  "C:/MANOVO2.EXE" -> "Manovo2"
QString ApplicationTitle(const QString& programPath);
// The title of the running program.
QString ApplicationTitle();

class QtFieldHost final : public FieldHost {
 public:
  // The boxes are modal over `window`; ActiveField looks at its focus.
  QtFieldHost(QWidget& window, const QtFieldArray& fields) : window_(window), fields_(fields) {}

  void ShowNotANumber(const std::string& message) override;
  void ReportError(const std::string& message) override;
  std::optional<std::string> ClipboardText() override;
  bool SetClipboardText(const std::string& text) override;
  // The window's focus widget, also while the window is inactive (a menu
  // command runs with the focus where the user left it).
  Field* ActiveField() override;

  // How many standard error reports were shown so far; lets a caller tell
  // whether a pass it started met an error.
  int ErrorReportCount() const { return errorReports_; }

 private:
  void ShowMessage(const std::string& message);

  QWidget& window_;
  const QtFieldArray& fields_;
  int errorReports_ = 0;
};

// What a key press is for the key filter.
enum class KeyRoute {
  kPassThrough,  // no character: arrows, Home, Delete, Tab...; the field acts
  kDiscard,      // a character the field must never see (Ctrl+X, Alt+x...)
  kFilter,       // the characters go through the key filter
};

struct ClassifiedKey {
  KeyRoute route = KeyRoute::kPassThrough;
  std::u32string characters;  // for kFilter
};

// Decides on the key and its modifiers, not on the text alone: a real X
// press of Ctrl+C brings the text "\x03", a synthesized one "c".
//   (Key_C, Ctrl, any) -> filter U"\x03";  (Key_X, Ctrl, any) -> filter U"\x18"
//   (Key_Left, Ctrl, "") -> pass;  (Key_5, none, "5") -> filter U"5"
//   (Key_Backspace, none, "\b") -> filter U"\b";  (Key_1, Ctrl, "1") -> discard
ClassifiedKey ClassifyKeyPress(int key, Qt::KeyboardModifiers modifiers, const QString& text);

// The event filter over the eighteen fields.
class FieldEvents final : public QObject {
  Q_OBJECT

 public:
  // Connects each field's textChanged to the update pass and watches its
  // keys, mouse presses and focus.
  FieldEvents(const QtFieldArray& fields, FieldSynchronizer& synchronizer, QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QtField* FieldOf(const QObject* watched) const;
  bool KeyPress(QtField& field, QEvent* event);
  bool MousePress(QtField& field, QObject* watched, QEvent* event);
  void FocusIn(QtField& field, QEvent* event);

  const QtFieldArray& fields_;
  FieldSynchronizer& synchronizer_;
  bool anyFieldFocused_ = false;
};

}  // namespace manovo2
