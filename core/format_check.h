// Whether a format string may go to the fields: the display-format dialog
// asks before it lets OK store a string.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "core/float80.h"
#include "core/format_value.h"
#include "core/number_locale.h"

namespace manovo2 {

// The message of the first error that FormatValue meets with `options` (in
// the style ShowExpFormat picks) on `values` and on a few probe values that
// reach every layout (zero, a fraction, large and four-digit exponents,
// negatives); nothing when it formats them all. An empty format of that
// style gives kEmptyFormatMessage: it would blank every field.
//   plain "%-4.5g"  -> nothing      plain "%d" -> "書式文字列 '%d' は正しく..."
//   exponent "%3.3e kPa" -> "'+005 kPa' は整数ではありません"
std::optional<std::string> FormatStyleError(const DisplayOptions& options, std::span<const Extended> values,
                                            const NumberLocale& locale);

}  // namespace manovo2
