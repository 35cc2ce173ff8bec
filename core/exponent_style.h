// The exponent as the exponent style shows it. The one writer of that rule:
// the direct writer of a lone directive and the general expansion both
// write the field's exponent through it, so the two cannot drift apart.
#pragma once

#include "core/format_layouts.h"
#include "core/text_builder.h"

namespace manovo2 {

// Appends "E"; then "+" when `plusSign` and `exponent` is not negative;
// then the exponent in decimal without leading zeros ("-" first when
// negative) when `zeroSuppress`, else what `appendKept` appends: what stays
// of the exponent as written after its "E", all of it for a negative
// exponent and all but its first character otherwise. That character is
// the e directive's sign; the g directive writes none and loses a digit.
//   written "+005", plus off, suppress off -> "E005"
//   written "+005", plus on, suppress on -> "E+5"
//   written "-005", plus on, suppress off -> "E-005"
//   written "005" (g), plus on, suppress off -> "E+05"
template <typename AppendKept>
void AppendStyledExponent(TextBuilder& out, int exponent, bool plusSign, bool zeroSuppress,
                          const AppendKept& appendKept) {
  const bool negative = exponent < 0;
  out += 'E';
  if (plusSign && !negative) out += '+';
  if (!zeroSuppress) {
    appendKept();
    return;
  }
  if (negative) out += '-';
  AppendExponentDigits(out, ExponentMagnitude(exponent), 1);
}

// The same for an exponent known by the numbers it was written from: what
// stays are its digits, "-" first when negative, less the first digit when
// no sign was written.
inline void AppendStyledExponent(TextBuilder& out, const WrittenExponent& written, bool plusSign, bool zeroSuppress) {
  AppendStyledExponent(out, written.value, plusSign, zeroSuppress, [&] {
    const unsigned magnitude = ExponentMagnitude(written.value);
    if (written.value < 0) out += '-';
    if (written.value < 0 || written.signWritten) {
      AppendExponentDigits(out, magnitude, written.digitCount);
      return;
    }
    constexpr unsigned kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    const int kept = written.digitCount - 1;
    if (kept > 0) AppendExponentDigits(out, magnitude % kPowersOfTen[kept], kept);
  });
}

}  // namespace manovo2
