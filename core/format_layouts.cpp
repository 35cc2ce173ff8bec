#include "core/format_layouts.h"

#include <algorithm>

namespace manovo2 {
namespace {

char DigitAt(const DecimalDigits& d, int position) {
  return position >= 0 && position < d.count ? d.digits[position] : '0';
}

void AppendIntegerPart(TextBuilder& out, const DecimalDigits& d, bool grouped, const NumberLocale& locale) {
  const int exponent = d.DecimalExponent;
  if (exponent <= 0) {
    out += '0';
    return;
  }
  const bool marks = grouped && !locale.GroupMark.empty();
  int untilMark = (exponent - 1) % 3 + 1;
  for (int i = 0; i < exponent; ++i) {
    if (untilMark == 0) {
      if (marks) out += locale.GroupMark;
      untilMark = 3;
    }
    out += DigitAt(d, i);
    --untilMark;
  }
}

// The first `length` digits, "0" for each one missing.
void AppendDigitsPadded(TextBuilder& out, const DecimalDigits& d, int length) {
  const int present = std::min(length, d.count);
  out.append(d.DigitText().substr(0, static_cast<std::size_t>(present)));
  if (length > present) out.append(static_cast<std::size_t>(length - present), '0');
}

// Windows currency patterns: '$' the symbol, '1' the magnitude, '-' the sign.
constexpr const char* kPositivePatterns[] = {"$1", "1$", "$ 1", "1 $"};
constexpr const char* kNegativePatterns[] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
                                             "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};

}  // namespace

std::optional<WrittenExponent> AppendGeneral(TextBuilder& out, const DecimalDigits& d, int precision,
                                             int minExponentDigits, const NumberLocale& locale) {
  const int exponent = d.DecimalExponent;
  const std::string_view text = d.DigitText();
  if (exponent >= -3 && exponent <= precision) {
    if (exponent > 0) {
      AppendDigitsPadded(out, d, exponent);
      if (d.count > exponent) {
        out += locale.DecimalMark;
        out.append(text.substr(exponent));
      }
    } else {
      out += '0';
      if (!text.empty()) {
        out += locale.DecimalMark;
        out.append(static_cast<std::size_t>(-exponent), '0');
        out.append(text);
      }
    }
    return std::nullopt;
  }
  out += DigitAt(d, 0);
  if (d.count > 1) {
    out += locale.DecimalMark;
    out.append(text.substr(1));
  }
  return AppendExponent(out, exponent - 1, "", minExponentDigits, d.IsZero());
}

WrittenExponent AppendScientific(TextBuilder& out, const DecimalDigits& d, int precision, const NumberLocale& locale) {
  out += DigitAt(d, 0);
  out += locale.DecimalMark;
  const int present = std::min(precision, std::max(d.count, 1));
  if (present > 1) out.append(d.DigitText().substr(1, static_cast<std::size_t>(present - 1)));
  if (precision > present) out.append(static_cast<std::size_t>(precision - present), '0');
  return AppendExponent(out, d.DecimalExponent - 1, "+", 3, d.IsZero());
}

void AppendFixed(TextBuilder& out, const DecimalDigits& d, int decimals, bool grouped, const NumberLocale& locale) {
  AppendIntegerPart(out, d, grouped, locale);
  if (decimals <= 0) return;
  out += locale.DecimalMark;
  for (int j = 0; j < decimals; ++j) out += DigitAt(d, d.DecimalExponent + j);
}

void AppendCurrency(TextBuilder& out, const DecimalDigits& d, int decimals, const NumberLocale& locale) {
  const char* pattern = d.IsNegative ? kNegativePatterns[std::min<int>(locale.NegativeCurrencyPattern, 15)]
                                     : kPositivePatterns[std::min<int>(locale.CurrencyPattern, 3)];
  for (const char* p = pattern; *p != '\0'; ++p) {
    switch (*p) {
      case '$': out += locale.CurrencySymbol; break;
      case '1': AppendFixed(out, d, decimals, true, locale); break;
      default: out += *p; break;
    }
  }
}

WrittenExponent AppendExponent(TextBuilder& out, int exponent, std::string_view plus, int minDigits, bool valueIsZero) {
  WrittenExponent written;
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
  const unsigned magnitude = written.value < 0 ? 0u - static_cast<unsigned>(written.value) : written.value;
  written.digitCount = AppendExponentDigits(out, magnitude, minDigits > 4 ? 0 : minDigits);
  return written;
}

int AppendExponentDigits(TextBuilder& out, unsigned magnitude, int minDigits) {
  char digits[16];
  char* const end = digits + sizeof digits;
  char* first = end;
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  while (end - first < std::min(minDigits, 10)) *--first = '0';
  out.append(std::string_view(first, static_cast<std::size_t>(end - first)));
  return static_cast<int>(end - first);
}

}  // namespace manovo2
