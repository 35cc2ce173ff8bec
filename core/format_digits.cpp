#include "core/format_digits.h"

#include <algorithm>

#include "core/format_program.h"

namespace manovo2 {
namespace {

bool IsDigitLetter(char letter) { return letter == 'g' || letter == 'G' || letter == 'e' || letter == 'E'; }

// The one directive of `program` when the digit boxes can stand for it:
// g or e, taking the value (no index or index 0), no "*" and a width the
// formatter accepts.
const FormatDirective* DigitDirective(const FormatProgram& program) {
  const FormatDirective* found = nullptr;
  for (const FormatPiece& piece : program.Pieces()) {
    if (!piece.isDirective) continue;
    if (found != nullptr) return nullptr;
    found = &piece.directive;
  }
  if (found == nullptr || !IsDigitLetter(found->letter)) return nullptr;
  if (found->hasIndex && found->index != 0) return nullptr;
  if (found->width.star || found->width.tooLarge) return nullptr;
  if (found->hasPrecision && found->precision.star) return nullptr;
  return found;
}

}  // namespace

std::optional<int> FormatDigits(std::string_view format) {
  const FormatProgram program(format);
  const FormatDirective* directive = DigitDirective(program);
  if (directive == nullptr) return std::nullopt;
  return SignificantDigits(*directive);
}

std::optional<std::string> WithFormatDigits(std::string_view format, int digits) {
  const FormatProgram program(format);
  const FormatDirective* directive = DigitDirective(program);
  if (directive == nullptr) return std::nullopt;
  // The directive's text lies in the program's copy of the format at the
  // same offset as in `format`; it ends with its one-byte letter.
  const std::string_view text = directive->text;
  const std::size_t start = static_cast<std::size_t>(text.data() - program.Source().data());
  const std::size_t letter = start + text.size() - 1;
  const std::string precision = std::to_string(std::clamp(digits, kMinSignificantDigits, kMaxSignificantDigits));
  std::string result(format);
  if (directive->hasPrecision) {
    // An index or a width holds no ".", so the last one opens the precision.
    const std::size_t digitsStart = start + text.rfind('.') + 1;
    result.replace(digitsStart, letter - digitsStart, precision);
  } else {
    result.insert(letter, "." + precision);
  }
  return result;
}

}  // namespace manovo2
