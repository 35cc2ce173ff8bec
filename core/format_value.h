// The text a field shows for a value, in the plain or the exponent style.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/float80.h"
#include "core/number_locale.h"
#include "core/units.h"

namespace manovo2 {

inline constexpr std::string_view kNotExpFormatText = "not Exp format";

struct DisplayOptions {
  bool showExpFormat = false;        // exponent style instead of plain
  bool showExpPlusSign = false;      // "+" before a non-negative exponent
  bool showExpZeroSuppress = false;  // exponent without leading zeros
  // The formats come from the settings, which hold their defaults.
  std::string significantFormat;  // plain style, e.g. "%-4.5g"
  std::string exponentFormat;     // exponent style, e.g. "%3.3e"
};

// The field text: the style's format expanded with the value, the exponent
// rewritten in the exponent style, blanks and control characters trimmed.
//   plain, 101.325   -> "101.33"     exponent, 101325 -> "1.01E005"
//   exponent + plus + zero suppress, 101325 -> "1.01E+5"
// Throws ConversionError when a format string does not fit the value.
std::string FormatValue(const Extended& value, const DisplayOptions& options, const NumberLocale& locale);

// The eighteen field texts in tag order, as one pass writes them. A format
// error stops the pass at the field where it happens: the texts of the tags
// before it are there, `failedTag` names it and `error` has its message.
// The field of `skippedTag` (0: none) is left empty; it keeps its own text.
struct FieldTexts {
  std::array<std::string, kFieldCount> texts;
  int failedTag = 0;
  std::string error;
  // Whether the pass reached the field of `tag`.
  bool Written(int tag) const { return failedTag == 0 || tag < failedTag; }
};
FieldTexts FormatAllFields(const DisplayArray& values, const DisplayOptions& options, const NumberLocale& locale,
                           int skippedTag);

class FormatProgram;

// The field text the long way: the whole expansion of `format`, the
// exponent rewritten in the exponent style, then the trim. FormatValue
// writes a lone g or e directive (both default formats) directly instead,
// and must give this same text; the tests hold the two together.
std::string ExpandFieldText(const FormatProgram& format, const Extended& value, const DisplayOptions& options,
                            const NumberLocale& locale);

// Rewrites the exponent after the first "E":
//   ("1.01E+005", plus off, suppress off) -> "1.01E005"
//   ("1.01E+005", on, on) -> "1.01E+5"     ("1.01E-005", off, on) -> "1.01E-5"
//   a text without "E" -> "not Exp format"
// Throws ConversionError (kNotAnIntegerMessage) when the text after "E" is
// not a 32-bit integer.
std::string RewriteExponent(std::string_view text, bool plusSign, bool zeroSuppress);

}  // namespace manovo2
