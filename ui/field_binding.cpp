#include "ui/field_binding.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "core/field_sync.h"
#include "core/input_rules.h"
#include "core/number_locale.h"
#include "ui/message_box.h"
#include "ui/ui_text.h"

namespace manovo2 {

int CharacterIndex(const QString& text, int utf16Index) {
  const int end = std::min<int>(utf16Index, static_cast<int>(text.size()));
  int characters = 0;
  for (int i = 0; i < end; ++i) {
    if (!text.at(i).isLowSurrogate()) ++characters;
  }
  return characters;
}

int Utf16Index(const QString& text, int characterIndex) {
  int characters = 0;
  int i = 0;
  for (; i < text.size(); ++i) {
    if (text.at(i).isLowSurrogate()) continue;
    if (characters++ == characterIndex) return i;
  }
  return i;
}

// --- QtField ---

std::string QtField::Text() const { return edit_.text().toStdString(); }

void QtField::SetText(const std::string& text) {
  const QString wanted = QString::fromStdString(text);
  if (edit_.text() != wanted) edit_.setText(wanted);
}

int QtField::CaretPosition() const {
  const int utf16 = edit_.hasSelectedText() ? edit_.selectionStart() : edit_.cursorPosition();
  return CharacterIndex(edit_.text(), utf16);
}

void QtField::SetSelection(int start, int length) {
  const QString text = edit_.text();
  const int from = Utf16Index(text, start);
  if (length <= 0) {
    edit_.deselect();
    edit_.setCursorPosition(from);
    return;
  }
  edit_.setSelection(from, Utf16Index(text, start + length) - from);
}

// --- QtDisplayCheckBoxes ---

QtDisplayCheckBoxes::QtDisplayCheckBoxes(const QWidget& window) {
  for (const OptionRow& row : kOptionTable) {
    if (row.control != OptionControl::kCheckBox) continue;
    const std::string_view name = ControlName(row.option);
    QCheckBox* box = window.findChild<QCheckBox*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    Q_ASSERT_X(box != nullptr, "QtDisplayCheckBoxes", "a check-box option without its box");
    boxes_[IndexOf(row.option)] = box;
  }
}

bool QtDisplayCheckBoxes::IsChecked(Option option) const {
  const QCheckBox* box = Find(option);
  return box != nullptr && box->isChecked();
}

void QtDisplayCheckBoxes::SetEnabled(Option option, bool enabled) {
  if (QCheckBox* box = Find(option)) box->setEnabled(enabled);
}

// --- QtFieldHost ---

QString ApplicationTitle(const QString& programPath) {
  const QString fileName = QFileInfo(programPath).fileName();
  const QString stem = fileName.left(fileName.indexOf(u'.'));
  if (stem.isEmpty()) return stem;
  return stem.left(1).toUpper() + stem.mid(1).toLower();
}

QString ApplicationTitle() { return ApplicationTitle(QCoreApplication::applicationFilePath()); }

void QtFieldHost::ShowMessage(const std::string& message) {
  ShowPlainTextBox(QMessageBox::NoIcon, ApplicationTitle(), UiMessage(message), &window_);
}

void QtFieldHost::ShowNotANumber(const std::string& message) { ShowMessage(message); }

void QtFieldHost::ReportError(const std::string& message) {
  ++errorReports_;
  ShowMessage(message);
}

std::optional<std::string> QtFieldHost::ClipboardText() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return std::nullopt;
  return clipboard->text(QClipboard::Clipboard).toStdString();
}

bool QtFieldHost::SetClipboardText(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  clipboard->setText(QString::fromStdString(text), QClipboard::Clipboard);
  return true;
}

Field* QtFieldHost::ActiveField() {
  const QWidget* focus = window_.focusWidget();
  for (QtField* field : fields_) {
    if (&field->Edit() == focus) return field;
  }
  return nullptr;
}

// --- Keys ---

namespace {

// Keys below this code are characters; above it, keys such as arrows,
// Backspace or F1 (Qt's own numbering).
constexpr int kFirstSpecialKey = Qt::Key_Escape;

ClassifiedKey Filter(char32_t character) { return {KeyRoute::kFilter, std::u32string(1, character)}; }

ClassifiedKey ClassifySpecialKey(int key, bool control) {
  switch (key) {
    case Qt::Key_Backspace:
      // Ctrl+Backspace types DEL, which the filter would refuse anyway.
      return control ? ClassifiedKey{KeyRoute::kDiscard, {}} : Filter(kBackspace);
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Ctrl+Enter types a line feed.
      return control ? ClassifiedKey{KeyRoute::kDiscard, {}} : Filter(kEnter);
    case Qt::Key_Escape: return {KeyRoute::kDiscard, {}};
    default: return {KeyRoute::kPassThrough, {}};
  }
}

}  // namespace

ClassifiedKey ClassifyKeyPress(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  const bool control = modifiers.testFlag(Qt::ControlModifier);
  const bool alt = modifiers.testFlag(Qt::AltModifier) || modifiers.testFlag(Qt::MetaModifier);
  if (key >= kFirstSpecialKey) return ClassifySpecialKey(key, control);
  if (control && !alt && key >= Qt::Key_A && key <= Qt::Key_Z) {
    // Ctrl with a letter types that letter's control character: C is 3.
    return Filter(static_cast<char32_t>(key - Qt::Key_A + 1));
  }
  if (control || alt) return {KeyRoute::kDiscard, {}};
  if (text.isEmpty()) return {KeyRoute::kPassThrough, {}};
  ClassifiedKey typed{KeyRoute::kFilter, {}};
  for (const char32_t character : text.toUcs4()) typed.characters.push_back(character);
  return typed;
}

// --- FieldEvents ---

namespace {

// A field without the focus shows no selection. Qt drops the selection when
// the focus moves to another control but keeps drawing it while the window
// is inactive; the inactive colours make it invisible there, and it comes
// back with the window.
void HideSelectionWhileInactive(QLineEdit& edit) {
  QPalette palette = edit.palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Inactive, QPalette::Base));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Inactive, QPalette::Text));
  edit.setPalette(palette);
}

}  // namespace

FieldEvents::FieldEvents(const QtFieldArray& fields, FieldSynchronizer& synchronizer, QObject* parent)
    : QObject(parent), fields_(fields), synchronizer_(synchronizer) {
  for (QtField* field : fields_) {
    QLineEdit& edit = field->Edit();
    // Characters come as key presses only, so every one meets the filter
    // (an input method would commit text past it).
    edit.setAttribute(Qt::WA_InputMethodEnabled, false);
    // Dropped text would be a way in past the rules, as the middle button's
    // paste would (see eventFilter).
    edit.setAcceptDrops(false);
    HideSelectionWhileInactive(edit);
    edit.installEventFilter(this);
    connect(&edit, &QLineEdit::textChanged, this, [this, field] { synchronizer_.OnFieldEdited(*field); });
  }
}

QtField* FieldEvents::FieldOf(const QObject* watched) const {
  for (QtField* field : fields_) {
    if (&field->Edit() == watched) return field;
  }
  return nullptr;
}

bool FieldEvents::eventFilter(QObject* watched, QEvent* event) {
  QtField* field = FieldOf(watched);
  if (field == nullptr) return false;
  switch (event->type()) {
    case QEvent::KeyPress: return KeyPress(*field, event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return MousePress(*field, watched, event);
    case QEvent::MouseButtonRelease:
      // The X11 habit of pasting the primary selection with the middle
      // button would be a third way into a field besides typing and Ctrl+V.
      return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
    case QEvent::FocusIn: FocusIn(*field, event); return false;
    default: return false;
  }
}

bool FieldEvents::KeyPress(QtField& field, QEvent* event) {
  const auto* key = static_cast<QKeyEvent*>(event);
  const ClassifiedKey typed = ClassifyKeyPress(key->key(), key->modifiers(), key->text());
  if (typed.route == KeyRoute::kPassThrough) return false;
  if (typed.route == KeyRoute::kDiscard) return true;
  // The mark that parsing accepts, so that a fraction can be typed.
  const char32_t decimalMark = DecimalMarkKey(CurrentNumberLocale().decimalMark);
  if (typed.characters.size() == 1) {
    // A passed key goes on as the original event, so the field's own
    // copy, paste, backspace and Enter act on it.
    return FilterTypedKey(field, typed.characters.front(), decimalMark) == kDiscardKey;
  }
  // Several characters in one press (a compose sequence): each one meets
  // the filter on its own, as if typed one by one.
  for (const char32_t character : typed.characters) {
    const char32_t passed = FilterTypedKey(field, character, decimalMark);
    if (passed != kDiscardKey) field.Edit().insert(QString::fromUcs4(&passed, 1));
  }
  return true;
}

bool FieldEvents::MousePress(QtField& field, QObject* watched, QEvent* event) {
  // The rule runs after the field has placed its caret for the press, so
  // the field handles the event here first (QObject::event is public).
  watched->event(event);
  SelectAllOnPress(field);
  return true;
}

void FieldEvents::FocusIn(QtField& field, QEvent* event) {
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  const bool firstFocus = !anyFieldFocused_;
  anyFieldFocused_ = true;
  // A click selects through the mouse rule; coming back to the window or
  // from a menu leaves the selection as it was.
  const bool byKeyboardOrProgram = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                                   reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
  if (firstFocus || byKeyboardOrProgram) field.Edit().selectAll();
}

}  // namespace manovo2
