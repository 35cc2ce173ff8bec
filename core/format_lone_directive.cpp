#include "core/format_lone_directive.h"

#include "core/decimal_digits.h"
#include "core/format.h"
#include "core/format_layouts.h"
#include "core/text_builder.h"

namespace manovo2 {
namespace {

constexpr int kScientificExponentDigits = 3;

bool IsGeneral(const FormatDirective& d) { return (d.letter | 0x20) == 'g'; }

// The exponent as the exponent style shows an e directive's: "E", "-" or
// the asked-for "+", then the digits, three at least unless suppressed.
void AppendFieldExponent(TextBuilder& out, const DecimalDigits& d, const DisplayOptions& options) {
  const int exponent = d.IsZero() ? 0 : d.decimalExponent - 1;
  out += 'E';
  if (exponent < 0)
    out += '-';
  else if (options.showExpPlusSign)
    out += '+';
  const unsigned magnitude = exponent < 0 ? 0u - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
  AppendExponentDigits(out, magnitude, options.showExpZeroSuppress ? 1 : kScientificExponentDigits);
}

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
    AppendFieldExponent(out, decimal, options);
  }
  return out.str();
}

}  // namespace manovo2
