/*
 * Lets the user edit the format strings of two display styles and see sample values formatted with
 * them. The format string leads: an edit to it updates that style's digit box with signals
 * blocked, then refreshes both preview columns and the OK button. A change in a digit box rewrites
 * the string and so takes the same path. The handlers share the widget pointers in `styles_`,
 * which must be filled before any signal is connected or any string set. Nothing is stored here;
 * the caller reads `ChosenFormats()` after the dialog is accepted.
 */
#include "ui/display_format_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <string_view>

#include "core/format_check.h"
#include "core/format_digits.h"
#include "core/number_locale.h"
#include "platform/x11_fixed_frame.h"
#include "settings/display_settings.h"
#include "settings/settings_file.h"
#include "ui/control_table.h"
#include "ui/field_font.h"
#include "ui/main_window_font.h"
#include "ui/qt_text.h"
#include "ui/ui_text.h"
#include "ui/texts.h"

namespace manovo2 {
namespace {

// The longest text a preview cell needs room for: eighteen digits, a sign
// and a four-digit exponent.
constexpr std::string_view kWidestPreviewText = "-8.88888888888888888E+8888";
// Follows from the order in which `CreatePreviewColumn` adds the pages: values first as 0, message
// second as 1.
constexpr int kErrorPage = 1;

// Runs parallel to `kPreviewTags`, so a change of order there must be repeated here or the values
// stand beside the wrong unit.
constexpr std::array<std::string_view, kPreviewTags.size()> kPreviewUnitLabels{texts::kPaA, texts::kKPaA, texts::kTorrA,
                                                                               texts::kAtmA};

struct StyleTexts {
  std::string_view title;
  std::string_view digitsLabel;
  std::string_view formatLabel;
  const char* name;  // object names start with it
};

// Indexed by the numeric value of `DisplayStyle`, so the entries must stay in the order of the
// enumerators.
constexpr std::array<StyleTexts, kDisplayStyleCount> kStyleTexts{{
    {texts::kPlainStyleTitle, texts::kPlainDigitsLabel, texts::kPlainFormatLabel, "Plain"},
    {texts::kExponentStyleTitle, texts::kExponentDigitsLabel, texts::kExponentFormatLabel, "Exponent"},
}};

constexpr std::array<DisplayStyle, kDisplayStyleCount> kStyles{DisplayStyle::kPlain, DisplayStyle::kExponent};

const StyleTexts& TextsOf(DisplayStyle style) { return kStyleTexts.at(static_cast<std::size_t>(style)); }

// "有効桁数(&P)" -> "有効桁数": the name a screen reader says.
QString WithoutAccessKey(std::string_view caption) {
  QString text = UiText(caption);
  const qsizetype mark = text.indexOf(QStringLiteral("(&"));
  // Cuts from the mark to the end, so anything after the key in brackets goes too. A caption
  // without the mark comes back whole.
  return mark < 0 ? text : text.left(mark);
}

// The style's title goes first, so that the matching controls of the two boxes can be told apart
// by ear.
QString AccessibleName(DisplayStyle style, std::string_view caption) {
  return UiText(TextsOf(style).title) + u' ' + WithoutAccessKey(caption);
}

}  // namespace

PreviewArray PreviewValues(const DisplayArray& values) {
  PreviewArray preview{};
  for (std::size_t row = 0; row < kPreviewTags.size(); ++row) {
    // Tags count from 1 and the array from 0: row 0 has tag 15 and reads index 14.
    preview[row] = values.at(static_cast<std::size_t>(kPreviewTags[row] - 1));
  }
  return preview;
}

DisplayFormatDialog::DisplayFormatDialog(QWidget* parent, const DisplayOptions& current, const PreviewArray& values)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      current_(current),
      values_(values) {
  setObjectName(QStringLiteral("DisplayFormatDialog"));
  setWindowTitle(UiText(texts::kDisplayFormatCaption));
  setModal(true);
  InstallWindowFontSubstitutes();
  // Must come before `CreateControls`, which measures widths with the dialog's own
  // `fontMetrics()`.
  setFont(WindowFont(kWindowFontPixels));
  CreateControls();
  // The stored strings are shown as they are, also ones the dialog would
  // not let through.
  Format(DisplayStyle::kPlain)->setText(QString::fromStdString(current.significantFormat));
  Format(DisplayStyle::kExponent)->setText(QString::fromStdString(current.exponentFormat));
  // Setting an empty string on a new, empty line edit raises no `textChanged`, so a stored empty
  // format would leave its digit box and possibly the preview and OK button unset. Running the
  // handler directly covers that case.
  for (DisplayStyle style : kStyles) OnFormatEdited(style);
  // Fixed at the size its contents need in the font in use.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  FixedFrameHints::Keep(*this);
  Digits(DisplayStyle::kPlain)->setFocus();
}

// Signals are connected last because a handler for one style refreshes the previews of both and
// the OK button, so all of these must exist by then. The widgets belong to their Qt parents; the
// pointers kept in the members own nothing.
void DisplayFormatDialog::CreateControls() {
  auto* styles = new QHBoxLayout;
  for (DisplayStyle style : kStyles) styles->addWidget(CreateStyleBox(style));
  auto* main = new QVBoxLayout(this);
  main->addLayout(styles);
  main->addWidget(CreatePreview());
  main->addWidget(CreateButtons());
  for (DisplayStyle style : kStyles) ConnectEvents(style);
}

QWidget* DisplayFormatDialog::CreateStyleBox(DisplayStyle style) {
  const StyleTexts& names = TextsOf(style);
  auto* box = new QGroupBox(UiText(names.title), this);
  StyleControls& controls = Controls(style);
  controls.digits = new QSpinBox(box);
  // Gives "PlainDigits" and "ExponentDigits"; the other object names are built in the same way.
  controls.digits->setObjectName(QString::fromLatin1(names.name) + QStringLiteral("Digits"));
  controls.digits->setRange(kMinSignificantDigits, kMaxSignificantDigits);
  controls.digits->setAccessibleName(AccessibleName(style, names.digitsLabel));
  controls.format = new QLineEdit(box);
  controls.format->setObjectName(QString::fromLatin1(names.name) + QStringLiteral("Format"));
  controls.format->setAccessibleName(AccessibleName(style, names.formatLabel));
  // Formats and values are read for their marks, as the fields are.
  controls.format->setFont(FieldFont(kWindowFontPixels));
  // Multiplies before dividing, as `2 / 3` alone is 0 in integers: a measured width of 240 gives a
  // minimum of 160.
  controls.format->setMinimumWidth(fontMetrics().horizontalAdvance(QtText(kWidestPreviewText)) * 2 / 3);

  auto* digitsLabel = new QLabel(UiText(names.digitsLabel), box);
  // The buddy receives the focus when the label's access key is pressed.
  digitsLabel->setBuddy(controls.digits);
  auto* formatLabel = new QLabel(UiText(names.formatLabel), box);
  formatLabel->setBuddy(controls.format);
  auto* grid = new QGridLayout(box);
  grid->addWidget(digitsLabel, 0, 0);
  grid->addWidget(controls.digits, 0, 1, Qt::AlignLeft);
  grid->addWidget(formatLabel, 1, 0);
  grid->addWidget(controls.format, 1, 1);
  return box;
}

QWidget* DisplayFormatDialog::CreatePreview() {
  auto* box = new QGroupBox(UiText(texts::kPreviewTitle), this);
  auto* grid = new QGridLayout(box);
  const int width = fontMetrics().horizontalAdvance(QtText(kWidestPreviewText));
  for (std::size_t row = 0; row < kPreviewUnitLabels.size(); ++row) {
    grid->addWidget(new QLabel(QtText(kPreviewUnitLabels[row]), box), static_cast<int>(row) + 1, 0);
  }
  for (DisplayStyle style : kStyles) {
    // Column 0 holds the unit labels, so the plain style takes column 1 and the exponent style
    // column 2. Row 0 is likewise kept for the titles.
    const int column = static_cast<int>(style) + 1;
    grid->addWidget(new QLabel(UiText(TextsOf(style).title), box), 0, column);
    // One stack spans all the unit rows, which lets a single message take the place of the whole
    // column of values.
    grid->addWidget(CreatePreviewColumn(style, width), 1, column, static_cast<int>(kPreviewTags.size()), 1,
                    Qt::AlignTop);
  }
  return box;
}

// The values one under the other, or in their place the message of a
// string that the dialog refuses.
QStackedWidget* DisplayFormatDialog::CreatePreviewColumn(DisplayStyle style, int width) {
  StyleControls& controls = Controls(style);
  const QString name = QString::fromLatin1(TextsOf(style).name);
  // The dialog is the parent just for now; adding the stack to the preview's grid moves it into
  // the group box.
  controls.preview = new QStackedWidget(this);
  auto* valuesPage = new QWidget(controls.preview);
  valuesPage->setFont(FieldFont(kWindowFontPixels));
  auto* column = new QVBoxLayout(valuesPage);
  column->setContentsMargins(0, 0, 0, 0);
  for (std::size_t row = 0; row < controls.values.size(); ++row) {
    QLabel* value = new QLabel(valuesPage);
    value->setObjectName(name + QStringLiteral("Preview") + QString::number(row));
    // Takes effect at once, so `ShowStylePreview` can shorten texts to `width()` in the
    // constructor, before a layout has run.
    value->setFixedWidth(width);
    value->setAccessibleName(UiText(TextsOf(style).title) + u' ' + QtText(kPreviewUnitLabels[row]));
    column->addWidget(value);
    controls.values.at(row) = value;
  }
  controls.error = new QLabel(controls.preview);
  controls.error->setObjectName(name + QStringLiteral("Error"));
  controls.error->setWordWrap(true);
  controls.error->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  controls.error->setFixedWidth(width);
  controls.preview->addWidget(valuesPage);
  controls.preview->addWidget(controls.error);
  // The size comes from the values page alone, so switching to a long message does not resize the
  // dialog, whose layout follows its contents.
  controls.preview->setFixedSize(width, valuesPage->sizeHint().height());
  return controls.preview;
}

QWidget* DisplayFormatDialog::CreateButtons() {
  auto* row = new QWidget(this);
  auto* buttons = new QHBoxLayout(row);
  buttons->setContentsMargins(0, 0, 0, 0);
  resetButton_ = new QPushButton(UiText(texts::kResetFormatsButton), row);
  resetButton_->setObjectName(QStringLiteral("ResetButton"));
  okButton_ = new QPushButton(QtText(texts::kOkButton), row);
  okButton_->setObjectName(QStringLiteral("OkButton"));
  okButton_->setDefault(true);
  auto* cancel = new QPushButton(UiText(texts::kCancelButton), row);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  // Push buttons in a dialog are auto-default unless told otherwise, and would take over Enter
  // when focused. With this, OK remains the default button wherever the focus is.
  for (QPushButton* button : {resetButton_, okButton_, cancel}) button->setAutoDefault(button == okButton_);
  cancel->setAccessibleName(WithoutAccessKey(texts::kCancelButton));
  resetButton_->setAccessibleName(WithoutAccessKey(texts::kResetFormatsButton));
  okButton_->setAccessibleName(QtText(texts::kOkButton));
  buttons->addWidget(resetButton_);
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancel);
  connect(resetButton_, &QPushButton::clicked, this, [this] { ResetFormats(); });
  // Accepting checks nothing again; it relies on `UpdatePreview` having disabled the button while
  // a string is refused.
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  return row;
}

// The two connections form a loop, from digits to string and back to digits. It ends in
// `OnFormatEdited`, which sets the digit box with its signals blocked.
void DisplayFormatDialog::ConnectEvents(DisplayStyle style) {
  connect(Format(style), &QLineEdit::textChanged, this, [this, style] { OnFormatEdited(style); });
  connect(Digits(style), &QSpinBox::valueChanged, this, [this, style](int digits) { OnDigitsChanged(style, digits); });
}

// The digit box follows the string, and stands aside for a string it
// cannot stand for.
void DisplayFormatDialog::OnFormatEdited(DisplayStyle style) {
  StyleControls& controls = Controls(style);
  const std::optional<int> digits = FormatDigits(controls.format->text().toStdString());
  controls.digits->setEnabled(digits.has_value());
  if (digits) {
    // Without the blocker, `setValue` would call `OnDigitsChanged`, which could rewrite the string
    // while the user is still typing it. Signals resume at the end of this block.
    const QSignalBlocker quiet(controls.digits);
    controls.digits->setValue(*digits);
  }
  UpdatePreview();
}

// Leaves the string alone when no rewritten one is returned. The preview is not refreshed here:
// `setText` raises `textChanged` if the string differs, and `OnFormatEdited` does the rest.
void DisplayFormatDialog::OnDigitsChanged(DisplayStyle style, int digits) {
  QLineEdit* format = Format(style);
  if (const auto rewritten = WithFormatDigits(format->text().toStdString(), digits)) {
    format->setText(QString::fromStdString(*rewritten));
  }
}

// Replaces just the two strings; the other options stay those the dialog was opened with. The
// digit boxes and previews follow through `textChanged`, and the dialog stays open, so Cancel
// still drops the reset.
void DisplayFormatDialog::ResetFormats() {
  const DisplayOptions defaults = DefaultDisplayOptions();
  Format(DisplayStyle::kPlain)->setText(QString::fromStdString(defaults.significantFormat));
  Format(DisplayStyle::kExponent)->setText(QString::fromStdString(defaults.exponentFormat));
}

void DisplayFormatDialog::UpdatePreview() {
  bool acceptable = true;
  // The call stands left of `&&` so that it runs for both styles. The other way round, a refused
  // plain string would skip the exponent style and leave its column showing old texts.
  for (DisplayStyle style : kStyles) acceptable = !ShowStylePreview(style).has_value() && acceptable;
  okButton_->setEnabled(acceptable);
}

std::optional<std::string> DisplayFormatDialog::ShowStylePreview(DisplayStyle style) {
  StyleControls& controls = Controls(style);
  const DisplayOptions options = OptionsFor(style);
  const std::string& format = style == DisplayStyle::kPlain ? options.significantFormat : options.exponentFormat;
  std::optional<std::string> error;
  if (!ReadsBackAsWritten(format)) error = std::string(texts::kFormatNotStorableMessage);
  // Runs when the first check has passed, so a string failing both shows the storage message.
  if (!error) error = FormatStyleError(options, values_, CurrentNumberLocale());
  controls.error->setText(error ? UiMessage(*error) : QString());
  controls.error->setToolTip(controls.error->text());
  controls.preview->setCurrentIndex(error ? kErrorPage : 0);
  // Runs for a refused string too, clearing the labels and their stored texts, so that
  // `PreviewText` does not return values of an earlier string.
  for (std::size_t row = 0; row < controls.values.size(); ++row) {
    QLabel* label = controls.values.at(row);
    const QString text =
        error ? QString() : QString::fromStdString(FormatValue(values_.at(row), options, CurrentNumberLocale()));
    // A long text (a wide literal) is cut for the cell; the tip has it whole.
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, label->width()));
    label->setToolTip(text);
    // Keeps the uncut text for `PreviewText`, since the label's own text may end in an ellipsis.
    label->setProperty("fullText", text);
  }
  return error;
}

// Starts from the options the dialog was opened with and sets the style flag itself, so each
// column shows its own style whichever one was in use.
DisplayOptions DisplayFormatDialog::OptionsFor(DisplayStyle style) const {
  DisplayOptions options = current_;
  options.showExpFormat = style == DisplayStyle::kExponent;
  const DisplayFormats chosen = ChosenFormats();
  options.significantFormat = chosen.significantFormat;
  options.exponentFormat = chosen.exponentFormat;
  return options;
}

DisplayFormats DisplayFormatDialog::ChosenFormats() const {
  // Both members are strings, so swapping these two would still compile; the order must match
  // `DisplayFormats`. The edits are read as they stand, including a string that is refused at the
  // moment.
  return {Format(DisplayStyle::kPlain)->text().toStdString(), Format(DisplayStyle::kExponent)->text().toStdString()};
}

QSpinBox* DisplayFormatDialog::Digits(DisplayStyle style) const { return Controls(style).digits; }
QLineEdit* DisplayFormatDialog::Format(DisplayStyle style) const { return Controls(style).format; }

QString DisplayFormatDialog::PreviewText(DisplayStyle style, std::size_t row) const {
  // A row above 3 makes `at` throw `std::out_of_range`.
  return Controls(style).values.at(row)->property("fullText").toString();
}

QString DisplayFormatDialog::ErrorText(DisplayStyle style) const { return Controls(style).error->text(); }

}  // namespace manovo2
