/*
 * Turns values into field texts. The format for the chosen style comes from the compiled cache; a
 * directive that DirectlyWritable accepts is written directly, and other formats are expanded,
 * given the styled exponent if that style is on, and trimmed. FormatValue lets a ConversionError
 * through, while FormatAllFields catches it and reports the tag where the pass stopped.
 */
#include "core/format_value.h"

#include "core/conversion_error.h"
#include "core/exponent_style.h"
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
  const std::string_view tail = text.substr(letter + 1);
  int exponent = 0;
  // The whole rest of the text must be the integer, so "1.01E+005 kPa" raises an error that quotes
  // "+005 kPa".
  if (!ReadInt32(tail, exponent)) RaiseConversionError(kNotAnIntegerMessage, tail);
  out.append(text.substr(0, letter));
  AppendStyledExponent(out, exponent, plusSign, zeroSuppress,
                       [&] { out.append(exponent >= 0 ? tail.substr(1) : tail); });
  return true;
}

// The exponent style's text, untrimmed, in `out`; false when it holds no "E".
bool ExpandExponentStyle(TextBuilder& out, const FormatProgram& format, Extended value, const DisplayOptions& options,
                         const NumberLocale& locale) {
  FirstLetterE first;
  ExpandFormatInto(out, format, value, locale, first);
  switch (first.source) {
    case FirstLetterE::Source::kNone: return false;
    case FirstLetterE::Source::kExponent:
      // The recorded numbers suffice only when the exponent ends the text. "1.01E+005" has
      // letterAt 4 and End() 9, its full length, so the text is cut back to "1.01" and the
      // exponent written anew. With " kPa" behind it the length is 13, and the text route below
      // decides.
      if (first.exponent.End() == out.size()) {
        out.truncate(first.exponent.letterAt);
        AppendStyledExponent(out, first.exponent, options.showExpPlusSign, options.showExpZeroSuppress);
        return true;
      }
      break;
    case FirstLetterE::Source::kOtherText: break;
  }
  // The rewrite reads from a view of `out`, so it needs a builder of its own; `out` is emptied
  // only once the new text is complete.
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

// The reference points into the two-entry cache of this thread. Compiling another format can
// replace the entry, so finish with it first.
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
  // Trimming comes last, after the exponent is rewritten, so blanks behind an exponent still reach
  // the integer check. The view points into the local builder and must be copied out before
  // returning.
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
    // Skipping comes before formatting, so the value of this field cannot stop the pass.
    if (tag == skippedTag) continue;
    try {
      fields.texts[tag - 1] = FormatWith(format, values[tag - 1], options, locale);
    } catch (const ConversionError& error) {
      // If tag 3 fails, texts[0] and texts[1] stay filled, the later ones stay empty and
      // Written(3) is false. Other exception types still leave the function.
      fields.failedTag = tag;
      fields.error = error.what();
      break;
    }
  }
  return fields;
}

}  // namespace manovo2
