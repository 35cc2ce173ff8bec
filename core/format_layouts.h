// How one directive lays out the decimal digits of its value.
#pragma once

#include <string>
#include <string_view>

#include "core/decimal_digits.h"
#include "core/number_locale.h"
#include "core/text_builder.h"

namespace manovo2 {

// Appends "E", the sign and the exponent with at least `minDigits` digits
// (above 4 means no minimum); a zero value writes exponent 0.
//   AppendExponent(out, 4, "+", 3, false) -> "E+004"
//   AppendExponent(out, -5, "", 3, false) -> "E-005"
void AppendExponent(TextBuilder& out, int exponent, std::string_view plus, int minDigits, bool valueIsZero);

// g: fixed form for -3 <= exponent <= precision, exponent form otherwise.
void AppendGeneral(TextBuilder& out, const DecimalDigits& d, int precision, int minExponentDigits,
                   const NumberLocale& locale);
// e: exactly `precision` digits and a signed exponent of three digits or more.
void AppendScientific(TextBuilder& out, const DecimalDigits& d, int precision, const NumberLocale& locale);
// f, and n with group marks: exactly `decimals` digits after the point.
void AppendFixed(TextBuilder& out, const DecimalDigits& d, int decimals, bool grouped, const NumberLocale& locale);
// m: the grouped magnitude set into the locale's currency pattern.
void AppendCurrency(TextBuilder& out, const DecimalDigits& d, int decimals, const NumberLocale& locale);

}  // namespace manovo2
