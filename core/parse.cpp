#include "core/parse.h"

#include <cmath>

#include "core/conversion_error.h"
#include "core/core_texts.h"
#include "core/utf8.h"

namespace manovo2 {
namespace {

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
    if (mark_.empty() || text_.substr(at_, mark_.size()) != mark_) return false;
    at_ += mark_.size();
    return true;
  }
  bool PeekDigit() const { return !AtEnd() && IsDigit(text_[at_]); }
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

}  // namespace manovo2
