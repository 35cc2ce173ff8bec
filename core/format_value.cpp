#include "core/format_value.h"

#include "core/conversion_error.h"
#include "core/format.h"
#include "core/format_layouts.h"
#include "core/format_lone_directive.h"
#include "core/parse.h"
#include "core/text_builder.h"
#include "core/utf8.h"

namespace manovo2 {
namespace {

// The rewrite on text: for an "E" that literal text or a locale mark put
// first, or an exponent with text after it. Appends the rewritten text;
// false when the text holds no "E".
bool RewriteExponentText(TextBuilder& out, std::string_view text, bool plusSign, bool zeroSuppress) {
  const std::size_t letter = text.find('E');
  if (letter == std::string_view::npos) return false;
  const std::string_view mantissa = text.substr(0, letter);
  const std::string_view tail = text.substr(letter + 1);

  int exponent = 0;
  if (!ReadInt32(tail, exponent)) RaiseConversionError(kNotAnIntegerMessage, tail);

  // The e directive always writes a sign first; for a non-negative exponent
  // that first character goes, whatever it is.
  out.append(mantissa);
  out.append((plusSign && exponent >= 0) ? "E+" : "E");
  if (zeroSuppress)
    out.append(std::to_string(exponent));
  else
    out.append(exponent >= 0 ? tail.substr(1) : tail);
  return true;
}

// Exponents of extended values have at most four digits.
constexpr unsigned kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// The same rewrite for an exponent that ends the text, from the numbers it
// was written from: "E", then "+" when asked for a non-negative exponent,
// then the exponent without leading zeros when suppressed, else the written
// tail less its first character when the exponent is not negative.
void RewriteWrittenExponent(TextBuilder& out, const WrittenExponent& written, bool plusSign, bool zeroSuppress) {
  out.truncate(written.letterAt);
  const bool negative = written.value < 0;
  const unsigned magnitude = negative ? 0u - static_cast<unsigned>(written.value) : written.value;
  out += 'E';
  if (negative)
    out += '-';
  else if (plusSign)
    out += '+';
  if (zeroSuppress) {
    AppendExponentDigits(out, magnitude, 1);
    return;
  }
  // Without a sign written, the character that goes is the first digit.
  const int digits = (negative || written.signWritten) ? written.digitCount : written.digitCount - 1;
  if (digits > 0) AppendExponentDigits(out, magnitude % kPowersOfTen[digits], digits);
}

// The exponent style's text, untrimmed, in `out`; false when it holds no "E".
bool ExpandExponentStyle(TextBuilder& out, const FormatProgram& format, Extended value, const DisplayOptions& options,
                         const NumberLocale& locale) {
  FirstLetterE first;
  ExpandFormatInto(out, format, value, locale, first);
  switch (first.source) {
    case FirstLetterE::Source::kNone: return false;
    case FirstLetterE::Source::kExponent:
      if (first.exponent.End() == out.size()) {
        RewriteWrittenExponent(out, first.exponent, options.showExpPlusSign, options.showExpZeroSuppress);
        return true;
      }
      break;
    case FirstLetterE::Source::kOtherText: break;
  }
  TextBuilder rewritten;
  if (!RewriteExponentText(rewritten, out.view(), options.showExpPlusSign, options.showExpZeroSuppress)) return false;
  out.truncate(0);
  out.append(rewritten.view());
  return true;
}

inline std::string FormatWith(const FormatProgram& format, const Extended& value, const DisplayOptions& options,
                              const NumberLocale& locale) {
  if (const FormatDirective* lone = DirectlyWritable(format, options, locale))
    return FormatLoneDirective(*lone, value, options, locale);
  return ExpandFieldText(format, value, options, locale);
}

const FormatProgram& StyleFormat(const DisplayOptions& options) {
  return CompiledFormat(options.showExpFormat ? options.exponentFormat : options.significantFormat);
}

}  // namespace

std::string ExpandFieldText(const FormatProgram& format, const Extended& value, const DisplayOptions& options,
                            const NumberLocale& locale) {
  TextBuilder text;
  if (!options.showExpFormat) {
    FirstLetterE unused;
    ExpandFormatInto(text, format, value, locale, unused);
  } else if (!ExpandExponentStyle(text, format, value, options, locale)) {
    return std::string(kNotExpFormatText);
  }
  return std::string(TrimControlAndBlank(text.view()));
}

std::string RewriteExponent(std::string_view text, bool plusSign, bool zeroSuppress) {
  TextBuilder out;
  if (!RewriteExponentText(out, text, plusSign, zeroSuppress)) return std::string(kNotExpFormatText);
  return std::string(out.view());
}

std::string FormatValue(const Extended& value, const DisplayOptions& options, const NumberLocale& locale) {
  return FormatWith(StyleFormat(options), value, options, locale);
}

FieldTexts FormatAllFields(const DisplayArray& values, const DisplayOptions& options, const NumberLocale& locale,
                           int skippedTag) {
  FieldTexts fields;
  // One reading of the format serves the eighteen fields.
  const FormatProgram& format = StyleFormat(options);
  for (int tag = 1; tag <= kFieldCount; ++tag) {
    if (tag == skippedTag) continue;
    try {
      fields.texts[tag - 1] = FormatWith(format, values[tag - 1], options, locale);
    } catch (const ConversionError& error) {
      fields.failedTag = tag;
      fields.error = error.what();
      break;
    }
  }
  return fields;
}

}  // namespace manovo2
