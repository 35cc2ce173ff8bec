#include "core/format_value.h"

#include <cstdint>

#include "core/conversion_error.h"
#include "core/format.h"
#include "core/text_builder.h"

namespace manovo2 {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::size_t HexPrefixLength(std::string_view rest) {
  if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) return 1;
  if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) return 2;
  return 0;
}

}  // namespace

bool ReadInt32(std::string_view text, int& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const std::size_t prefix = HexPrefixLength(text.substr(i));
  const int base = prefix != 0 ? 16 : 10;
  i += prefix;
  if (i >= text.size()) return false;

  const std::uint64_t limit = negative ? 0x80000000ULL : 0x7FFFFFFFULL;
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = HexValue(text[i]);
    if (digit < 0 || digit >= base) return false;
    magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
    if (magnitude > limit) return false;
  }
  value = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude)) : static_cast<int>(magnitude);
  return true;
}

std::string_view TrimControlAndBlank(std::string_view text) {
  auto isTrimmed = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isTrimmed(text[begin])) ++begin;
  while (end > begin && isTrimmed(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

namespace {

// Appends the rewritten text; false when it holds no "E".
bool RewriteExponentInto(TextBuilder& out, std::string_view text, bool plusSign, bool zeroSuppress) {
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

}  // namespace

std::string RewriteExponent(std::string_view text, bool plusSign, bool zeroSuppress) {
  TextBuilder out;
  if (!RewriteExponentInto(out, text, plusSign, zeroSuppress)) return std::string(kNotExpFormatText);
  return std::string(out.view());
}

std::string FormatValue(Extended value, const DisplayOptions& options, const NumberLocale& locale) {
  TextBuilder expanded;
  if (!options.ShowExpFormat) {
    ExpandFormatInto(expanded, options.SignificantFormat, value, locale);
    return std::string(TrimControlAndBlank(expanded.view()));
  }
  ExpandFormatInto(expanded, options.ExponentFormat, value, locale);
  TextBuilder rewritten;
  if (!RewriteExponentInto(rewritten, expanded.view(), options.ShowExpPlusSign, options.ShowExpZeroSuppress)) {
    return std::string(kNotExpFormatText);
  }
  return std::string(TrimControlAndBlank(rewritten.view()));
}
FieldTexts FormatAllFields(const DisplayArray& values, const DisplayOptions& options, const NumberLocale& locale,
                           int skippedTag) {
  FieldTexts fields;
  for (int tag = 1; tag <= kFieldCount; ++tag) {
    if (tag == skippedTag) continue;
    try {
      fields.texts[tag - 1] = FormatValue(values[tag - 1], options, locale);
    } catch (const ConversionError& error) {
      fields.failedTag = tag;
      fields.error = error.what();
      break;
    }
  }
  return fields;
}

}  // namespace manovo2
