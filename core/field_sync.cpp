#include "core/field_sync.h"

#include <utility>

#include "core/conversion_error.h"
#include "core/core_texts.h"
#include "core/parse.h"

namespace manovo2 {
namespace {

// Clears the guard on every way out of a pass.
class UpdatingScope {
 public:
  explicit UpdatingScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~UpdatingScope() { flag_ = false; }
  UpdatingScope(const UpdatingScope&) = delete;
  UpdatingScope& operator=(const UpdatingScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

FieldSynchronizer::FieldSynchronizer(FieldArray edits, DisplayCheckBoxes& boxes, FieldHost& host,
                                     const NumberLocale& locale, std::string significantFormat,
                                     std::string exponentFormat)
    : edits_(edits),
      boxes_(boxes),
      host_(host),
      locale_(locale),
      significantFormat_(std::move(significantFormat)),
      exponentFormat_(std::move(exponentFormat)) {}

void FieldSynchronizer::SetFormats(std::string significantFormat, std::string exponentFormat) {
  significantFormat_ = std::move(significantFormat);
  exponentFormat_ = std::move(exponentFormat);
}

DisplayOptions FieldSynchronizer::CurrentDisplayOptions() const {
  DisplayOptions options;
  options.showExpFormat = boxes_.IsChecked(Option::kShowExpFormat);
  options.showExpPlusSign = boxes_.IsChecked(Option::kShowExpPlusSign);
  options.showExpZeroSuppress = boxes_.IsChecked(Option::kShowExpZeroSuppress);
  options.significantFormat = significantFormat_;
  options.exponentFormat = exponentFormat_;
  return options;
}

bool FieldSynchronizer::IsNumber(const std::string& text) const {
  Extended ignored = 0.0L;
  return TryParseNumber(text, locale_.decimalMark, ignored);
}

void FieldSynchronizer::OnFieldEdited(Field& changed) {
  if (updating_) return;
  std::optional<std::string> error;
  {
    UpdatingScope scope(updating_);
    error = UpdatePass(changed);
  }
  if (error) host_.ReportError(*error);
}

std::optional<std::string> FieldSynchronizer::UpdatePass(Field& changed) {
  state_.SetAbsolutePa(0.0L);

  // Check: only a non-empty text that is no number gets the message.
  const std::string text = changed.Text();
  if (!text.empty() && !IsNumber(text)) {
    host_.ShowNotANumber(NotANumberMessage(text));
    changed.SetSelection(0, CharacterCount(changed.Text()));
  }

  // Conversion: any failure leaves zero pressure, silently.
  Extended number = 0.0L;
  if (TryParseNumber(changed.Text(), locale_.decimalMark, number)) {
    try {
      if (const auto pa = ToAbsolutePa(changed.Tag(), number)) state_.SetAbsolutePa(*pa);
    } catch (const ArithmeticOverflow&) {
    }
  }
  state_.Recompute();
  return WriteFields(changed.Tag());
}

void FieldSynchronizer::OptionsChanged(std::span<const OptionChange> changes) {
  bool reformat = false;
  for (const OptionChange& change : changes) {
    if (change.option == Option::kSignificantFormat) significantFormat_ = change.text;
    if (change.option == Option::kExponentFormat) exponentFormat_ = change.text;
    if (change.option == Option::kShowExpFormat) ShowExpEnableDisable();
    reformat = reformat || RowOf(change.option).follows == AfterChange::kReformatFields;
  }
  if (reformat) Reformat();
}

void FieldSynchronizer::Reformat() {
  std::optional<std::string> error;
  {
    UpdatingScope scope(updating_);
    error = WriteFields(0);
  }
  if (error) host_.ReportError(*error);
}

void FieldSynchronizer::ShowExpEnableDisable() {
  const bool exponentStyle = boxes_.IsChecked(Option::kShowExpFormat);
  boxes_.SetEnabled(Option::kShowExpPlusSign, exponentStyle);
  boxes_.SetEnabled(Option::kShowExpZeroSuppress, exponentStyle);
}

std::optional<std::string> FieldSynchronizer::WriteFields(int skippedTag) {
  const FieldTexts fields = FormatAllFields(state_.DisplayValues(), CurrentDisplayOptions(), locale_, skippedTag);
  for (int tag = 1; tag <= kFieldCount && fields.Written(tag); ++tag) {
    if (tag != skippedTag) edits_[tag - 1]->SetText(fields.texts[tag - 1]);
  }
  if (fields.failedTag != 0) return fields.error;
  return std::nullopt;
}

void FieldSynchronizer::CopyActiveField() {
  Field* field = host_.ActiveField();
  if (field == nullptr) return;
  if (!host_.SetClipboardText(field->Text())) host_.ReportError(std::string(kClipboardWriteFailedMessage));
}

void FieldSynchronizer::PasteIntoActiveField() {
  const std::optional<std::string> text = host_.ClipboardText();
  if (!text || !IsNumber(*text)) {
    host_.ShowNotANumber(NotANumberMessage(text.value_or("")));
    return;
  }
  if (Field* field = host_.ActiveField()) field->SetText(*text);
}

}  // namespace manovo2
