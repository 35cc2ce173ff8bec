// The field text for a format that is one g or e directive alone, as both
// default formats are, written in one go: no padding for the trim to take
// off again, and the exponent written once in the field's own style rather
// than in the directive's and then rewritten, by the same writer as the
// general expansion's rewrite (AppendStyledExponent).
#pragma once

#include <string>

#include "core/format.h"
#include "core/format_program.h"
#include "core/format_value.h"

namespace manovo2 {

// The directive of `format` when the direct writer below gives the same
// text as the general expansion, rewrite and trim; null otherwise (other
// letters, literal text, a left-justified exponent style, a decimal mark
// holding "E" in the exponent style).
inline const FormatDirective* DirectlyWritable(const FormatProgram& format, const DisplayOptions& options,
                                               const NumberLocale& locale) {
  const FormatDirective* d = format.LoneDirective();
  if (d == nullptr) return nullptr;
  const char letter = static_cast<char>(d->letter | 0x20);
  if (!options.showExpFormat) return letter == 'e' || letter == 'g' ? d : nullptr;
  // Blanks after the exponent would fail the rewrite; an "E" in the mark
  // would be taken for the exponent letter.
  if (letter != 'e' || (d->leftJustify && d->width.value > 0) || HoldsLetterE(locale.decimalMark)) return nullptr;
  return d;
}

// The field text of `value` under that directive.
std::string FormatLoneDirective(const FormatDirective& directive, const Extended& value, const DisplayOptions& options,
                                const NumberLocale& locale);

}  // namespace manovo2
