// Keeps the eighteen fields showing one pressure: the update pass on every
// text change, the re-format pass on every change of an option that the
// fields show (it listens to the settings store's changes), and the edit
// menu's copy and paste.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "core/field_interfaces.h"
#include "core/format_value.h"
#include "core/options.h"
#include "core/units.h"
#include "core/utf8.h"

namespace manovo2 {

using FieldArray = std::array<Field*, kFieldCount>;  // index tag - 1

class FieldSynchronizer final : public OptionListener {
 public:
  // `locale` gives the decimal mark of parsing and formatting; it must live
  // as long as the synchronizer (a later change to it takes effect at once).
  // The formats are those in force until SetFormats.
  FieldSynchronizer(FieldArray edits, DisplayCheckBoxes& boxes, FieldHost& host, const NumberLocale& locale,
                    std::string significantFormat, std::string exponentFormat);

  // The formats in force; read from the settings when the window is made.
  void SetFormats(std::string significantFormat, std::string exponentFormat);
  const std::string& SignificantFormat() const { return significantFormat_; }
  const std::string& ExponentFormat() const { return exponentFormat_; }

  // Any field's text changed: parse it, convert, rewrite the other
  // seventeen. Does nothing while a pass runs.
  void OnFieldEdited(Field& changed);
  // Options that change the fields' texts (a display box, the formats):
  // the new formats are in force at once, a change of the exponent style
  // enables or disables its two options, and every field is rewritten from
  // its stored value. Other options change nothing here.
  void OptionsChanged(std::span<const OptionChange> changes) override;
  // Rewrites all eighteen fields from the stored values with the options
  // as they now stand (after new formats, for one).
  void Reformat();
  // The two exponent options are usable only in the exponent style.
  void ShowExpEnableDisable();
  // The Edit menu's copy and paste: the focused field's text to the
  // clipboard; a number from the clipboard into the focused field.
  void CopyActiveField();
  void PasteIntoActiveField();

  bool Updating() const { return updating_; }
  const PressureState& State() const { return state_; }
  DisplayOptions CurrentDisplayOptions() const;

 private:
  // The body of the update pass; returns a format error for the report,
  // which comes only after the guard is cleared.
  std::optional<std::string> UpdatePass(Field& changed);
  // Writes every field but the one of `skippedTag` (0: all) from the
  // stored values; a format error stops at that field and is returned.
  std::optional<std::string> WriteFields(int skippedTag);
  bool IsNumber(const std::string& text) const;

  FieldArray edits_;
  DisplayCheckBoxes& boxes_;
  FieldHost& host_;
  const NumberLocale& locale_;
  PressureState state_;
  bool updating_ = false;
  std::string significantFormat_;
  std::string exponentFormat_;
};

}  // namespace manovo2
