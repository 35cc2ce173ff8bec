// The number formatter: a format string with directives, expanded with one
// extended argument.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "core/float80.h"
#include "core/format_layouts.h"
#include "core/format_program.h"
#include "core/number_locale.h"
#include "core/text_builder.h"

namespace manovo2 {

// Padding that would take a text beyond this also raises it.
inline constexpr std::size_t kMaxExpandedLength = 1 << 20;
// Error messages quote at most this many bytes of the directive.
inline constexpr std::size_t kMaxQuotedDirective = 31;

// Expands `format` with `value` as argument 0. Directives:
//   %[index:][-][width][.precision]letter, width and precision digits or "*";
//   letters e f g m n (either case); "%%" writes "%".
//   ExpandFormat("%-4.5g", 101.325L)  -> "101.33"
//   ExpandFormat("%3.3e", 101325)     -> "1.01E+005"
//   ExpandFormat("%-6.5g", 1)         -> "1     "
//   ExpandFormat("x%-4.", 1)          -> "x" (unfinished directive: dropped)
//   ExpandFormat("%.10000g", 101.325L) -> "101.325" (precision above 18: 15)
// Throws ConversionError: kInvalidFormatMessage for another letter or a
// width beyond the limit, kMissingArgumentMessage when a
// directive finds no argument left (a second one without "0:").
std::string ExpandFormat(std::string_view format, Extended value, const NumberLocale& locale);

// Whether a locale mark holds the exponent letter.
inline bool HoldsLetterE(const std::string& text) {
  if (text.size() == 1) return text[0] == 'E';
  return text.find('E') != std::string::npos;
}

inline constexpr int kDefaultSignificantDigits = 15;
inline constexpr int kMaxSignificantDigits = 18;
inline constexpr int kGeneralExponentDigits = 3;  // at least, in the g directive

// Whether a directive gives a precision that counts: 0 to 18.
inline bool PrecisionGiven(const FormatDirective& d) {
  return d.hasPrecision && !d.precision.tooLarge && d.precision.value <= kMaxSignificantDigits;
}

// The significant digits of a g or e directive: a precision of 0 to 18
// (0 and 1 act as 2), else 15.
inline int SignificantDigits(const FormatDirective& d) {
  return PrecisionGiven(d) ? std::max(d.precision.value, 2) : kDefaultSignificantDigits;
}

// Where the first "E" of an expanded text came from, so that the exponent
// style rewrites a directive's exponent from its numbers.
struct FirstLetterE {
  enum class Source {
    kNone,      // the text holds no "E"
    kExponent,  // the letter of `exponent`, written by a directive
    kOtherText  // literal text or a locale mark may hold an "E" first
  };
  Source source = Source::kNone;
  WrittenExponent exponent;
};

// The same, appending to `out`, with a format read before; `first` tells
// where the first "E" came from.
void ExpandFormatInto(TextBuilder& out, const FormatProgram& format, const Extended& value, const NumberLocale& locale,
                      FirstLetterE& first);

}  // namespace manovo2
