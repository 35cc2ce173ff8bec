/*
 * Lays out a value, already reduced to decimal digits and an exponent, as general, scientific,
 * fixed or currency text at the end of the caller's TextBuilder. The digits read as 0.d1d2...
 * times ten to decimalExponent, so 101325 has exponent 6 and the scientific exponent is one less.
 * Nothing here rounds, so the digits must arrive rounded. Layouts that write an exponent end in
 * AppendExponent, which records what it wrote; currency text goes through AppendFixed. The value's
 * minus sign is left to the caller, except in AppendCurrency.
 */
#include "core/format_layouts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace manovo2 {
namespace {

// The `count` digits from `from` on.
void AppendDigitRun(TextBuilder& out, const DecimalDigits& d, int from, int count) {
  out.appendFromChunk<DecimalDigits::kCopyChunk>(d.digits + from, static_cast<std::size_t>(count));
}

// Marks are nearly always one character.
void AppendMark(TextBuilder& out, const std::string& mark) {
  if (mark.size() == 1)
    out += mark[0];
  else
    out.append(mark);
}

// Positions outside the stored digits read as zero on both sides, so callers need no bounds
// checks. Negative positions are the zeros between the decimal mark and the first digit of a small
// value.
char DigitAt(const DecimalDigits& d, int position) {
  return position >= 0 && position < d.count ? d.digits[position] : '0';
}

void AppendIntegerPart(TextBuilder& out, const DecimalDigits& d, bool grouped, const NumberLocale& locale) {
  const int exponent = d.decimalExponent;
  if (exponent <= 0) {
    out += '0';
    return;
  }
  const bool marks = grouped && !locale.groupMark.empty();
  // Size of the leading group, 1 to 3: exponent 7 gives 1 ("1,234,567"), exponent 6 gives 3
  // ("123,456").
  int untilMark = (exponent - 1) % 3 + 1;
  for (int i = 0; i < exponent; ++i) {
    if (untilMark == 0) {
      if (marks) AppendMark(out, locale.groupMark);
      untilMark = 3;
    }
    out += DigitAt(d, i);
    --untilMark;
  }
}

// The first `length` digits, "0" for each one missing.
void AppendDigitsPadded(TextBuilder& out, const DecimalDigits& d, int length) {
  const int present = std::min(length, d.count);
  AppendDigitRun(out, d, 0, present);
  if (length > present) out.append(static_cast<std::size_t>(length - present), '0');
}

// Windows currency patterns: '$' the symbol, '1' the magnitude, '-' the sign.
constexpr const char* kPositivePatterns[] = {"$1", "1$", "$ 1", "1 $"};
constexpr const char* kNegativePatterns[] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
                                             "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};

}  // namespace

bool AppendGeneral(TextBuilder& out, const DecimalDigits& d, int precision, int minExponentDigits,
                   const NumberLocale& locale, WrittenExponent& written) {
  const int exponent = d.decimalExponent;
  // The exponent here is one above the scientific one. 0.0005 has -3 and stays fixed, 0.00005 has
  // -4 and takes the exponent form; with precision 5, 12345 (exponent 5) is still fixed.
  if (exponent >= -3 && exponent <= precision) {
    if (exponent > 0) {
      AppendDigitsPadded(out, d, exponent);
      if (d.count > exponent) {
        AppendMark(out, locale.decimalMark);
        AppendDigitRun(out, d, exponent, d.count - exponent);
      }
    } else {
      out += '0';
      if (!d.IsZero()) {
        AppendMark(out, locale.decimalMark);
        out.append(static_cast<std::size_t>(-exponent), '0');
        AppendDigitRun(out, d, 0, d.count);
      }
    }
    return false;
  }
  out += DigitAt(d, 0);
  if (d.count > 1) {
    AppendMark(out, locale.decimalMark);
    AppendDigitRun(out, d, 1, d.count - 1);
  }
  AppendExponent(out, exponent - 1, "", minExponentDigits, d.IsZero(), written);
  return true;
}

void AppendScientificMantissa(TextBuilder& out, const DecimalDigits& d, int precision, const NumberLocale& locale) {
  out += DigitAt(d, 0);
  AppendMark(out, locale.decimalMark);
  // The leading digit is already out and counts towards the precision, even when no digit is
  // stored. Digits "1" with precision 4 give present = 1 and three zeros: "1.000".
  const int present = std::min(precision, std::max(d.count, 1));
  if (present > 1) AppendDigitRun(out, d, 1, present - 1);
  if (precision > present) out.append(static_cast<std::size_t>(precision - present), '0');
}

void AppendScientific(TextBuilder& out, const DecimalDigits& d, int precision, const NumberLocale& locale,
                      WrittenExponent& written) {
  AppendScientificMantissa(out, d, precision, locale);
  AppendExponent(out, d.decimalExponent - 1, "+", kScientificExponentDigits, d.IsZero(), written);
}

void AppendFixed(TextBuilder& out, const DecimalDigits& d, int decimals, bool grouped, const NumberLocale& locale) {
  AppendIntegerPart(out, d, grouped, locale);
  if (decimals <= 0) return;
  AppendMark(out, locale.decimalMark);
  // For 0.004 (digits "4", exponent -2) and three decimals the positions are -2, -1 and 0, which
  // gives "004".
  for (int j = 0; j < decimals; ++j) out += DigitAt(d, d.decimalExponent + j);
}

void AppendCurrency(TextBuilder& out, const DecimalDigits& d, int decimals, const NumberLocale& locale) {
  // The pattern carries the sign, so a caller that also wrote "-" would double it. Pattern numbers
  // above the last entry use the last one.
  const char* pattern = d.isNegative ? kNegativePatterns[std::min<int>(locale.negativeCurrencyPattern, 15)]
                                     : kPositivePatterns[std::min<int>(locale.currencyPattern, 3)];
  for (const char* p = pattern; *p != '\0'; ++p) {
    switch (*p) {
      case '$': out += locale.currencySymbol; break;
      case '1': AppendFixed(out, d, decimals, true, locale); break;
      default: out += *p; break;
    }
  }
}

void AppendExponent(TextBuilder& out, int exponent, std::string_view plus, int minDigits, bool valueIsZero,
                    WrittenExponent& written) {
  // The offset is taken before the "E" goes out, so truncating to it removes the whole exponent.
  // signWritten is set but not cleared below: pass a fresh WrittenExponent.
  written.letterAt = out.size();
  written.value = valueIsZero ? 0 : exponent;
  out += 'E';
  if (written.value < 0) {
    out += '-';
    written.signWritten = true;
  } else if (!plus.empty()) {
    out.append(plus);
    written.signWritten = true;
  }
  written.digitCount = AppendExponentDigits(out, ExponentMagnitude(written.value), minDigits > 4 ? 0 : minDigits);
}

int AppendExponentDigits(TextBuilder& out, unsigned magnitude, int minDigits) {
  constexpr unsigned kFourDigits = 10000;
  // The pair lookup below holds only for magnitudes under 10000, where both halves stay within 0
  // to 99.
  if (magnitude >= kFourDigits) {
    const std::string digits = std::to_string(magnitude);
    out.append(digits);
    return static_cast<int>(digits.size());
  }
  // Four digits, leading zeros included, built in a register (the first
  // digit in the lowest byte), then the last `count` of them.
  std::uint16_t high;
  std::uint16_t low;
  std::memcpy(&high, kDigitPairs + 2 * (magnitude / 100), 2);
  std::memcpy(&low, kDigitPairs + 2 * (magnitude % 100), 2);
  const int natural = magnitude >= 1000 ? 4 : magnitude >= 100 ? 3 : magnitude >= 10 ? 2 : 1;
  const int count = std::max(natural, std::min(minDigits, 4));
  // Shifting drops the unwanted leading digits. Magnitude 5 with minDigits 3 starts as "0005",
  // count is 3, and one byte goes: "005".
  const std::uint32_t digits = (high | static_cast<std::uint32_t>(low) << 16) >> (8 * (4 - count));
  char chunk[4];
  std::memcpy(chunk, &digits, 4);
  out.appendFromChunk<4>(chunk, static_cast<std::size_t>(count));
  return count;
}

}  // namespace manovo2
