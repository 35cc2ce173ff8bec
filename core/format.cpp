#include "core/format.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/conversion_error.h"
#include "core/format_layouts.h"
#include "core/format_program.h"
#include "core/utf8.h"

namespace manovo2 {
namespace {

constexpr int kDefaultSignificantDigits = 15;
constexpr int kMaxSignificantDigits = 18;
constexpr int kDefaultFixedDecimals = 2;
constexpr int kGeneralExponentDigits = 3;
constexpr int kArgumentCount = 1;  // the program passes exactly one value

// The directive as quoted in an error: its first bytes, never ending in a
// cut character.
std::string_view QuotedDirective(std::string_view text) { return Utf8Prefix(text, kMaxQuotedDirective); }

class Expander {
 public:
  Expander(TextBuilder& out, Extended value, const NumberLocale& locale) : value_(value), locale_(locale), out_(out) {}

  void Run(const FormatProgram& program) {
    for (const FormatPiece& piece : program.Pieces()) {
      if (piece.isDirective)
        ExpandDirective(piece.directive);
      else
        out_.append(piece.literal);
    }
  }

 private:
  // "*" takes an argument when one is left.
  void TakeStar(const FormatNumber& number) {
    if (number.star && position_ < kArgumentCount) ++position_;
  }

  void ExpandDirective(const FormatDirective& d) {
    if (d.hasIndex) position_ = d.index;
    TakeStar(d.width);
    if (d.hasPrecision) TakeStar(d.precision);
    // A long precision is simply above 18 and takes the fallback below;
    // only a long width would make a long text.
    if (d.width.tooLarge) RaiseConversionError(kInvalidFormatMessage, QuotedDirective(d.text));
    if (position_ >= kArgumentCount) RaiseConversionError(kMissingArgumentMessage, QuotedDirective(d.text));
    ++position_;

    const std::size_t bodyStart = out_.size();
    if (!AppendValue(d)) RaiseConversionError(kInvalidFormatMessage, QuotedDirective(d.text));
    Pad(bodyStart, d);
  }

  bool AppendValue(const FormatDirective& d) {
    const char letter = static_cast<char>(d.letter | 0x20);
    const bool precisionGiven = d.hasPrecision && !d.precision.tooLarge && d.precision.value <= kMaxSignificantDigits;
    switch (letter) {
      case 'g':
      case 'e': {
        const int digits = precisionGiven ? std::max(d.precision.value, 2) : kDefaultSignificantDigits;
        const DecimalDigits decimal = ToDecimalDigits(value_, digits, kUnlimitedDecimals);
        if (AppendSignOrSpecial(decimal)) return true;
        if (letter == 'g')
          AppendGeneral(out_, decimal, digits, kGeneralExponentDigits, locale_);
        else
          AppendScientific(out_, decimal, digits, locale_);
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
      default: return false;
    }
  }

  void AppendFixedKind(char letter, const DecimalDigits& decimal, int decimals) {
    const bool huge =
        !decimal.IsInfinity() && !decimal.IsNotANumber() && decimal.DecimalExponent > kMaxSignificantDigits;
    if (letter == 'm' && !huge && !decimal.IsInfinity() && !decimal.IsNotANumber()) {
      AppendCurrency(out_, decimal, decimals, locale_);  // the pattern places the sign
      return;
    }
    if (AppendSignOrSpecial(decimal)) return;
    if (huge)
      AppendGeneral(out_, decimal, kMaxSignificantDigits, decimals, locale_);
    else
      AppendFixed(out_, decimal, decimals, letter == 'n', locale_);
  }

  // Writes the sign; true when the value is infinity or not-a-number,
  // whose text then replaces the layout.
  bool AppendSignOrSpecial(const DecimalDigits& decimal) {
    if (decimal.IsNegative) out_ += '-';
    if (decimal.IsInfinity())
      out_ += "INF";
    else if (decimal.IsNotANumber())
      out_ += "NAN";
    else
      return false;
    return true;
  }

  void Pad(std::size_t bodyStart, const FormatDirective& d) {
    const std::size_t length = out_.size() - bodyStart;
    const auto width = static_cast<std::size_t>(d.width.value);
    if (length >= width) return;
    if (out_.size() + (width - length) > kMaxExpandedLength)
      RaiseConversionError(kInvalidFormatMessage, QuotedDirective(d.text));
    if (d.leftJustify)
      out_.append(width - length, ' ');
    else
      out_.insert(bodyStart, width - length, ' ');
  }

  Extended value_;
  const NumberLocale& locale_;
  int position_ = 0;
  TextBuilder& out_;
};

}  // namespace

void ExpandFormatInto(TextBuilder& out, std::string_view format, Extended value, const NumberLocale& locale) {
  Expander(out, value, locale).Run(CompiledFormat(format));
}

std::string ExpandFormat(std::string_view format, Extended value, const NumberLocale& locale) {
  TextBuilder out;
  ExpandFormatInto(out, format, value, locale);
  return std::string(out.view());
}

}  // namespace manovo2
