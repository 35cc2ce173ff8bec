#include "core/format.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/conversion_error.h"
#include "core/decimal_digits.h"
#include "core/utf8.h"

namespace manovo2 {
namespace {

constexpr int kDefaultFixedDecimals = 2;
constexpr int kArgumentCount = 1;  // the program passes exactly one value

// The directive as quoted in an error: its first bytes, never ending in a
// cut character.
std::string_view QuotedDirective(std::string_view text) { return Utf8Prefix(text, kMaxQuotedDirective); }

class Expander {
 public:
  Expander(TextBuilder& out, const Extended& value, const NumberLocale& locale, FirstLetterE& first)
      : value_(value), locale_(locale), out_(out), firstE_(first) {
    firstE_.source = FirstLetterE::Source::kNone;
  }

  void Run(const FormatProgram& program) {
    for (const FormatPiece& piece : program.Pieces()) {
      if (piece.isDirective) {
        ExpandDirective(piece.directive);
      } else {
        if (piece.literalHoldsLetterE) NoteOtherLetterE();
        out_.append(piece.literal);
      }
    }
  }

 private:
  bool LetterEWritten() const { return firstE_.source != FirstLetterE::Source::kNone; }
  void NoteOtherLetterE() {
    if (!LetterEWritten()) firstE_.source = FirstLetterE::Source::kOtherText;
  }
  // Where a layout describes the exponent it writes: the record of the
  // first "E" while there is none yet.
  WrittenExponent& ExponentSlot() { return LetterEWritten() ? laterExponent_ : firstE_.exponent; }
  void NoteExponent(bool written) {
    if (!written || LetterEWritten()) return;
    // The decimal mark written before the exponent might hold an "E".
    firstE_.source =
        HoldsLetterE(locale_.decimalMark) ? FirstLetterE::Source::kOtherText : FirstLetterE::Source::kExponent;
  }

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
    switch (letter) {
      case 'g':
      case 'e': {
        const int digits = SignificantDigits(d);
        const DecimalDigits decimal = ToDecimalDigits(value_, digits, kUnlimitedDecimals);
        if (AppendSignOrSpecial(decimal)) return true;
        if (letter == 'g') {
          NoteExponent(AppendGeneral(out_, decimal, digits, kGeneralExponentDigits, locale_, ExponentSlot()));
        } else {
          AppendScientific(out_, decimal, digits, locale_, ExponentSlot());
          NoteExponent(true);
        }
        return true;
      }
      case 'f':
      case 'n':
      case 'm': {
        // These write the group mark and the currency symbol as well.
        if (HoldsLetterE(locale_.groupMark) || HoldsLetterE(locale_.currencySymbol)) NoteOtherLetterE();
        const int fallback = letter == 'm' ? locale_.currencyDigits : kDefaultFixedDecimals;
        const int decimals = PrecisionGiven(d) ? d.precision.value : fallback;
        AppendFixedKind(letter, ToDecimalDigits(value_, kMaxSignificantDigits, decimals), decimals);
        return true;
      }
      default: return false;
    }
  }

  void AppendFixedKind(char letter, const DecimalDigits& decimal, int decimals) {
    const bool huge =
        !decimal.IsInfinity() && !decimal.IsNotANumber() && decimal.decimalExponent > kMaxSignificantDigits;
    if (letter == 'm' && !huge && !decimal.IsInfinity() && !decimal.IsNotANumber()) {
      AppendCurrency(out_, decimal, decimals, locale_);  // the pattern places the sign
      return;
    }
    if (AppendSignOrSpecial(decimal)) return;
    if (huge)
      NoteExponent(AppendGeneral(out_, decimal, kMaxSignificantDigits, decimals, locale_, ExponentSlot()));
    else
      AppendFixed(out_, decimal, decimals, letter == 'n', locale_);
  }

  // Writes the sign; true when the value is infinity or not-a-number,
  // whose text then replaces the layout.
  bool AppendSignOrSpecial(const DecimalDigits& decimal) {
    if (decimal.isNegative) out_ += '-';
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
    if (d.leftJustify) {
      out_.append(width - length, ' ');
      return;
    }
    out_.insert(bodyStart, width - length, ' ');
    if (firstE_.source == FirstLetterE::Source::kExponent && firstE_.exponent.letterAt >= bodyStart)
      firstE_.exponent.letterAt += width - length;
  }

  // Held by reference: a copy made here through the x87 would be read back
  // in 8-byte halves for each call below, a store that cannot forward.
  const Extended& value_;
  const NumberLocale& locale_;
  int position_ = 0;
  TextBuilder& out_;
  FirstLetterE& firstE_;
  WrittenExponent laterExponent_;
};

}  // namespace

void ExpandFormatInto(TextBuilder& out, const FormatProgram& format, const Extended& value, const NumberLocale& locale,
                      FirstLetterE& first) {
  Expander(out, value, locale, first).Run(format);
}

std::string ExpandFormat(std::string_view format, Extended value, const NumberLocale& locale) {
  TextBuilder out;
  FirstLetterE first;
  ExpandFormatInto(out, CompiledFormat(format), value, locale, first);
  return std::string(out.view());
}

}  // namespace manovo2
