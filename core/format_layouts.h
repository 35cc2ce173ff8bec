// How one directive lays out the decimal digits of its value.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/decimal_digits.h"
#include "core/number_locale.h"
#include "core/text_builder.h"

namespace manovo2 {

// What AppendExponent wrote, kept as numbers: "E" at `letterAt`, then a
// sign when `signWritten` ("-", or the plus text), then `digitCount` digits
// of |value|, leading zeros included. The exponent style writes the
// exponent again from these (AppendStyledExponent) and never reads the
// text back: the bytes just stored would not forward to a wider load.
struct WrittenExponent {
  std::size_t letterAt = 0;
  int value = 0;  // 0 for a zero value
  bool signWritten = false;
  int digitCount = 0;

  std::size_t End() const { return letterAt + 1 + (signWritten ? 1 : 0) + static_cast<std::size_t>(digitCount); }
};

// The e layout's exponent: a sign always, at least this many digits.
inline constexpr int kScientificExponentDigits = 3;

inline unsigned ExponentMagnitude(int exponent) {
  return exponent < 0 ? 0u - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
}

// Appends "E", the sign ("-", or `plus`: "+" or nothing) and the exponent
// with at least `minDigits` digits (above 4 means no minimum); a zero value
// writes exponent 0.
//   AppendExponent(out, 4, "+", 3, false) -> "E+004"
//   AppendExponent(out, -5, "", 3, false) -> "E-005"
// What was written goes to `written`.
void AppendExponent(TextBuilder& out, int exponent, std::string_view plus, int minDigits, bool valueIsZero,
                    WrittenExponent& written);

// Appends `magnitude` in decimal with at least `minDigits` digits (leading
// zeros; 4 at most, as the exponents of extended values need); returns the
// number of digits written.
int AppendExponentDigits(TextBuilder& out, unsigned magnitude, int minDigits);

// The layouts that may write an exponent describe it in `written`, filled
// in place: the caller reads it field by field.
// g: fixed form for -3 <= exponent <= precision, exponent form otherwise;
// true when it wrote an exponent.
bool AppendGeneral(TextBuilder& out, const DecimalDigits& d, int precision, int minExponentDigits,
                   const NumberLocale& locale, WrittenExponent& written);
// e: exactly `precision` digits and a signed exponent of three digits or more.
// The mantissa alone: the digits and the decimal mark.
void AppendScientificMantissa(TextBuilder& out, const DecimalDigits& d, int precision, const NumberLocale& locale);
void AppendScientific(TextBuilder& out, const DecimalDigits& d, int precision, const NumberLocale& locale,
                      WrittenExponent& written);
// f, and n with group marks: exactly `decimals` digits after the point.
void AppendFixed(TextBuilder& out, const DecimalDigits& d, int decimals, bool grouped, const NumberLocale& locale);
// m: the grouped magnitude set into the locale's currency pattern.
void AppendCurrency(TextBuilder& out, const DecimalDigits& d, int decimals, const NumberLocale& locale);

}  // namespace manovo2
