/*
 * Reads numbers from text in a single pass from left to right. TryParseNumber moves a Scanner over
 * sign, mantissa and exponent, then applies one decimal scale at the end; ParseNumber adds the
 * exception. ReadInt32 is a separate reader for integers with its own blank and prefix rules. On
 * failure both readers leave the caller's value untouched.
 */
#include "core/parse.h"

#include <cmath>
#include <cstdint>

#include "core/conversion_error.h"
#include "core/core_texts.h"
#include "core/utf8.h"

namespace manovo2 {
namespace {

// A cursor over text it does not own, so the text must outlive it. The Take methods that test for
// a match move only when they find one, so a caller can try one alternative after another without
// stepping back.
class Scanner {
 public:
  Scanner(std::string_view text, std::string_view mark) : text_(text), mark_(mark) {}

  bool AtEnd() const { return at_ >= text_.size(); }
  bool Take(char c) {
    if (AtEnd() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool TakeDecimalMark() {
    // An empty mark would otherwise match at every position and let a text such as "e5" count as
    // having a mantissa.
    if (mark_.empty() || text_.substr(at_, mark_.size()) != mark_) return false;
    at_ += mark_.size();
    return true;
  }
  bool PeekDigit() const { return !AtEnd() && IsDigit(text_[at_]); }
  // Makes no check of its own: call it only after PeekDigit returned true.
  int TakeDigit() { return text_[at_++] - '0'; }
  void SkipBlanks() {
    while (Take(' ')) {
    }
  }

 private:
  std::string_view text_;
  std::string_view mark_;
  std::size_t at_ = 0;
};

}  // namespace

bool TryParseNumber(std::string_view text, std::string_view decimalMark, Extended& value) {
  Scanner in(text, decimalMark);
  in.SkipBlanks();
  const bool negative = in.Take('-');
  // Tried only when there was no minus, so "-+1" finds no mantissa and is refused.
  if (!negative) in.Take('+');

  // 1. Every mantissa digit: accumulator x 10 + digit, rounded each time.
  Extended accumulator = 0.0L;
  bool mantissaSeen = false;
  long long fractionDigits = 0;
  while (in.PeekDigit()) {
    accumulator = accumulator * 10.0L + static_cast<Extended>(in.TakeDigit());
    mantissaSeen = true;
  }
  if (in.TakeDecimalMark()) {
    mantissaSeen = true;
    while (in.PeekDigit()) {
      accumulator = accumulator * 10.0L + static_cast<Extended>(in.TakeDigit());
      ++fractionDigits;
    }
  }
  if (!mantissaSeen) return false;

  // Exponent digits stop at 500 or more; one left over spoils the text.
  long long exponent = 0;
  if (in.Take('e') || in.Take('E')) {
    const bool negativeExponent = in.Take('-');
    if (!negativeExponent) in.Take('+');
    while (in.PeekDigit() && exponent < kExponentReadLimit) exponent = exponent * 10 + in.TakeDigit();
    if (negativeExponent) exponent = -exponent;
  }
  in.SkipBlanks();
  if (!in.AtEnd()) return false;

  // 2.-3. One scale for exponent and fraction; far below the range is zero.
  const bool accumulatorOverflowed = std::isinf(accumulator);
  // For "1.25e3" the accumulator is 125, the exponent 3 and the fraction count 2, so 125 is scaled
  // by ten to the power 1, giving 1250.
  Extended result = ApplyPowerOfTen(accumulator, exponent - fractionDigits);
  // 4.-5. Sign, and no value beyond the extended range.
  if (negative) result = -result;
  if (accumulatorOverflowed || std::isinf(result)) return false;
  value = result;
  return true;
}

Extended ParseNumber(std::string_view text, std::string_view decimalMark) {
  Extended value = 0.0L;
  if (!TryParseNumber(text, decimalMark, value)) RaiseConversionError(kNotAFloatMessage, text);
  return value;
}

std::string NotANumberMessage(std::string_view text) {
  std::string message;
  message.reserve(text.size() + 40);
  message += '"';
  message.append(text);
  message += kNotANumberTail;
  return message;
}

namespace {

// Gives -1 for a character that is no hex digit; ReadInt32 compares the rest with its base, so "a"
// fails in a decimal number.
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
  // Steps over either sign, but only "-" sets the flag.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const std::size_t prefix = HexPrefixLength(text.substr(i));
  const int base = prefix != 0 ? 16 : 10;
  i += prefix;
  // A sign or prefix with no digits behind it is not a number.
  if (i >= text.size()) return false;

  // The negative side reaches one further: -2147483648 fits, 2147483648 does not.
  const std::uint64_t limit = negative ? 0x80000000ULL : 0x7FFFFFFFULL;
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = HexValue(text[i]);
    if (digit < 0 || digit >= base) return false;
    magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
    // Checking after each digit keeps the magnitude far below the 64-bit limit, however long the
    // text is.
    if (magnitude > limit) return false;
  }
  // Negated in 64 bits, because 2147483648 itself has no int value.
  value = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude)) : static_cast<int>(magnitude);
  return true;
}

}  // namespace manovo2
