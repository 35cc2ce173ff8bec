// The significant digits of a format string, as the display-format dialog's
// digit boxes and `manovo2-convert --digits` read and set them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/format.h"

namespace manovo2 {

// The fewest digits a g or e directive writes (a precision of 0 or 1 acts
// as 2); the most is kMaxSignificantDigits.
inline constexpr int kMinSignificantDigits = 2;

// The digits that the one g or e directive of `format` gives its value, as
// the formatter counts them (all digits, in g and e alike). Literal text
// around the directive is allowed; nothing when the format is not exactly
// one such directive taking the value with no "*".
//   "%-4.5g" -> 5    "%3.3e" -> 3    "P=%-4.8G Pa" -> 8    "%0:3.4e" -> 4
//   "%g" -> 15 (no precision)   "%.1e" -> 2   "%.30g" -> 15   "%%%.6g" -> 6
//   "", "abc", "%d", "%5.2f", "%3.3e %3.3e", "%.*g", "%1:3.3e" -> nothing
std::optional<int> FormatDigits(std::string_view format);

// `format` with the precision of its one g or e directive set to `digits`
// (held to kMinSignificantDigits..kMaxSignificantDigits); every other byte
// stays. Nothing where FormatDigits gives nothing.
//   ("%-4.5g", 8) -> "%-4.8g"   ("%3.3e", 8) -> "%3.8e"   ("%g", 7) -> "%.7g"
//   ("%3.e", 4) -> "%3.4e"      ("x%.5gE", 12) -> "x%.12gE"   ("%d", 8) -> nothing
std::optional<std::string> WithFormatDigits(std::string_view format, int digits);

}  // namespace manovo2
