/*
 * Writes a value under a single g or e directive straight into its final field text. The value is
 * reduced to digits once, then the sign, the mantissa and any exponent follow in reading order.
 * The directive's width is not applied.
 */
#include "core/format_lone_directive.h"

#include "core/decimal_digits.h"
#include "core/exponent_style.h"
#include "core/format.h"
#include "core/format_layouts.h"
#include "core/text_builder.h"

namespace manovo2 {
namespace {

// Setting bit 0x20 folds "G" to "g". Any other letter is laid out as e, so callers must pass only
// directives that DirectlyWritable accepted.
bool IsGeneral(const FormatDirective& d) { return (d.letter | 0x20) == 'g'; }

}  // namespace

std::string FormatLoneDirective(const FormatDirective& directive, const Extended& value, const DisplayOptions& options,
                                const NumberLocale& locale) {
  const int digits = SignificantDigits(directive);
  const DecimalDigits decimal = ToDecimalDigits(value, digits, kUnlimitedDecimals);
  const bool special = decimal.IsInfinity() || decimal.IsNotANumber();
  // "INF" and "NAN" hold no "E".
  if (special && options.showExpFormat) return std::string(kNotExpFormatText);
  TextBuilder out;
  if (decimal.isNegative) out += '-';
  WrittenExponent unused;
  if (special)
    out += decimal.IsInfinity() ? "INF" : "NAN";
  else if (IsGeneral(directive))
    AppendGeneral(out, decimal, digits, kGeneralExponentDigits, locale, unused);
  else if (!options.showExpFormat)
    AppendScientific(out, decimal, digits, locale, unused);
  else {
    AppendScientificMantissa(out, decimal, digits, locale);
    // What stays of the e directive's exponent is all it writes after its
    // sign: "-" when negative, then three digits at least.
    const int exponent = decimal.IsZero() ? 0 : decimal.decimalExponent - 1;
    // The callback supplies the sign and padded digits: 0.00123 has decimalExponent -2, so
    // exponent is -3 and it writes "-003".
    AppendStyledExponent(out, exponent, options.showExpPlusSign, options.showExpZeroSuppress, [&] {
      if (exponent < 0) out += '-';
      AppendExponentDigits(out, ExponentMagnitude(exponent), kScientificExponentDigits);
    });
  }
  return out.str();
}

}  // namespace manovo2
