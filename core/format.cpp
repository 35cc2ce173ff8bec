#include "format.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "conversion_error.h"
#include "format_layouts.h"

namespace manovo2 {
namespace {

constexpr int kDefaultSignificantDigits = 15;
constexpr int kMaxSignificantDigits = 18;
constexpr int kDefaultFixedDecimals = 2;
constexpr int kGeneralExponentDigits = 3;
constexpr int kArgumentCount = 1;  // the program passes exactly one value

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The directive as quoted in an error: its first bytes, never ending in a
// cut character.
std::string_view QuotedDirective(std::string_view text) {
  if (text.size() <= kMaxQuotedDirective) return text;
  std::size_t cut = kMaxQuotedDirective;
  while (cut > 0 && IsUtf8Continuation(static_cast<unsigned char>(text[cut]))) --cut;
  return text.substr(0, cut);
}

struct NumberField {
  int value = 0;
  bool digits = false;
  bool tooLarge = false;
};

struct Directive {
  bool leftJustify = false;
  NumberField width;
  bool hasPrecision = false;
  NumberField precision;
  char letter = 0;
};

class Expander {
 public:
  Expander(TextBuilder& out, std::string_view format, Extended value, const NumberLocale& locale)
      : format_(format), value_(value), locale_(locale), out_(out) {}

  void Run() {
    while (at_ < format_.size()) {
      const std::size_t next = format_.find('%', at_);
      if (next == std::string_view::npos) {
        out_.append(format_.substr(at_));
        break;
      }
      out_.append(format_.substr(at_, next - at_));
      at_ = next;
      if (!ExpandDirective()) break;  // an unfinished directive ends the text
    }
  }

 private:
  bool AtEnd() const { return at_ >= format_.size(); }
  char Peek() const { return format_[at_]; }

  // Digits or "*"; "*" takes an argument, whose value counts only when it
  // is an integer, and the program's one argument never is.
  NumberField ReadNumber() {
    NumberField field;
    if (Peek() == '*') {
      if (position_ < kArgumentCount) ++position_;
      ++at_;
      return field;
    }
    while (!AtEnd() && IsDigit(Peek())) {
      field.digits = true;
      if (field.value <= kMaxWidthOrPrecision) field.value = field.value * 10 + (Peek() - '0');
      ++at_;
    }
    field.tooLarge = field.value > kMaxWidthOrPrecision;
    return field;
  }

  // Reads "%[index:][-][width][.precision]letter"; false when the format
  // ends inside it.
  bool ParseDirective(Directive& d) {
    if (Peek() == '-') {
      d.leftJustify = true;
      if (++at_, AtEnd()) return false;
    }
    d.width = ReadNumber();
    if (AtEnd()) return false;
    if (d.width.digits && Peek() == ':') {
      position_ = d.width.tooLarge ? INT_MAX : d.width.value;
      d.leftJustify = false;  // a "-" before the index does not count
      if (++at_, AtEnd()) return false;
      if (Peek() == '-') {
        d.leftJustify = true;
        if (++at_, AtEnd()) return false;
      }
      d.width = ReadNumber();
      if (AtEnd()) return false;
    }
    if (Peek() == '.') {
      if (++at_, AtEnd()) return false;
      d.hasPrecision = true;
      d.precision = ReadNumber();
      if (AtEnd()) return false;
    }
    d.letter = Peek();
    ++at_;
    // A letter outside ASCII is quoted whole in the error message.
    if (static_cast<unsigned char>(d.letter) >= 0xC0) {
      while (!AtEnd() && IsUtf8Continuation(static_cast<unsigned char>(Peek()))) ++at_;
    }
    return true;
  }

  bool ExpandDirective() {
    const std::size_t start = at_;
    if (++at_, AtEnd()) return false;
    if (Peek() == '%') {
      out_ += '%';
      ++at_;
      return true;
    }
    Directive d;
    if (!ParseDirective(d)) return false;
    const std::string_view text = format_.substr(start, at_ - start);
    if (d.width.tooLarge || d.precision.tooLarge) RaiseConversionError(kInvalidFormatMessage, QuotedDirective(text));
    if (position_ >= kArgumentCount) RaiseConversionError(kMissingArgumentMessage, QuotedDirective(text));
    ++position_;

    const std::size_t bodyStart = out_.size();
    if (!AppendValue(d)) RaiseConversionError(kInvalidFormatMessage, QuotedDirective(text));
    Pad(bodyStart, d, text);
    return true;
  }

  bool AppendValue(const Directive& d) {
    const char letter = static_cast<char>(d.letter | 0x20);
    const bool precisionGiven = d.hasPrecision && d.precision.value <= kMaxSignificantDigits;
    switch (letter) {
      case 'g':
      case 'e': {
        const int digits = precisionGiven ? std::max(d.precision.value, 2) : kDefaultSignificantDigits;
        const DecimalDigits decimal = ToDecimalDigits(value_, digits, kUnlimitedDecimals);
        if (AppendSignOrSpecial(decimal)) return true;
        if (letter == 'g') AppendGeneral(out_, decimal, digits, kGeneralExponentDigits, locale_);
        else AppendScientific(out_, decimal, digits, locale_);
        return true;
      }
      case 'f':
      case 'n':
      case 'm': {
        const int fallback = letter == 'm' ? locale_.CurrencyDigits : kDefaultFixedDecimals;
        const int decimals = precisionGiven ? d.precision.value : fallback;
        AppendFixedKind(letter, ToDecimalDigits(value_, kMaxSignificantDigits, decimals), decimals);
        return true;
      }
      default:
        return false;
    }
  }

  void AppendFixedKind(char letter, const DecimalDigits& decimal, int decimals) {
    const bool huge = !decimal.IsInfinity() && !decimal.IsNotANumber() &&
                      decimal.DecimalExponent > kMaxSignificantDigits;
    if (letter == 'm' && !huge && !decimal.IsInfinity() && !decimal.IsNotANumber()) {
      AppendCurrency(out_, decimal, decimals, locale_);  // the pattern places the sign
      return;
    }
    if (AppendSignOrSpecial(decimal)) return;
    if (huge) AppendGeneral(out_, decimal, kMaxSignificantDigits, decimals, locale_);
    else AppendFixed(out_, decimal, decimals, letter == 'n', locale_);
  }

  // Writes the sign; true when the value is infinity or not-a-number,
  // whose text then replaces the layout.
  bool AppendSignOrSpecial(const DecimalDigits& decimal) {
    if (decimal.IsNegative) out_ += '-';
    if (decimal.IsInfinity()) out_ += "INF";
    else if (decimal.IsNotANumber()) out_ += "NAN";
    else return false;
    return true;
  }

  void Pad(std::size_t bodyStart, const Directive& d, std::string_view text) {
    const std::size_t length = out_.size() - bodyStart;
    const auto width = static_cast<std::size_t>(d.width.value);
    if (length >= width) return;
    if (out_.size() + (width - length) > kMaxExpandedLength)
      RaiseConversionError(kInvalidFormatMessage, QuotedDirective(text));
    if (d.leftJustify) out_.append(width - length, ' ');
    else out_.insert(bodyStart, width - length, ' ');
  }

  std::string_view format_;
  Extended value_;
  const NumberLocale& locale_;
  std::size_t at_ = 0;
  int position_ = 0;
  TextBuilder& out_;
};

}  // namespace

void ExpandFormatInto(TextBuilder& out, std::string_view format, Extended value, const NumberLocale& locale) {
  Expander(out, format, value, locale).Run();
}

std::string ExpandFormat(std::string_view format, Extended value, const NumberLocale& locale) {
  TextBuilder out;
  ExpandFormatInto(out, format, value, locale);
  return std::string(out.view());
}

void AppendExponent(TextBuilder& out, int exponent, std::string_view plus, int minDigits, bool valueIsZero) {
  out += 'E';
  if (valueIsZero) exponent = 0;
  if (exponent < 0) {
    out += '-';
    exponent = -exponent;
  } else {
    out.append(plus);
  }
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + exponent % 10);
    exponent /= 10;
  } while (exponent > 0);
  const int width = minDigits > 4 ? 0 : minDigits;
  for (int i = count; i < width; ++i) out += '0';
  while (count > 0) out += digits[--count];
}

}  // namespace manovo2
