// The program's one number syntax, for typed, pasted and command-line text.
#pragma once

#include <string>
#include <string_view>

#include "core/float80.h"
#include "core/number_locale.h"

namespace manovo2 {

// Exponent digits are read while the exponent so far is below this.
inline constexpr int kExponentReadLimit = 500;

// [blanks][+|-][digits][mark digits][(e|E)[+|-][digits]][blanks], with at
// least one digit or the decimal mark before the exponent; blanks are
// spaces only.
//   "12" -> 12    " -.5e1 " -> -5    "." -> 0    "1e" -> 1    "1e-4999" -> 0
//   "", "-", "e5", "1,5", "1 e5", "1e5000" (digit left over), "1e4999"
//   (overflow) -> ConversionError "'<text>' は浮動小数点数ではありません"
Extended ParseNumber(std::string_view text, std::string_view decimalMark);

// Same rules without the exception, for hot paths and validation.
bool TryParseNumber(std::string_view text, std::string_view decimalMark, Extended& value);

// The message for a text that is not a number: the text in double quotes,
// an empty line, then "は数値ではありません。" (line breaks CR LF).
std::string NotANumberMessage(std::string_view text);

// Reads a 32-bit integer as the runtime library's string-to-integer does:
// blanks, an optional sign, then decimal digits to the end, or a hex number
// after "$", "x", "X", "0x" or "0X". Returns false for anything else.
//   " -005" -> -5    "+$1F" -> 31    "005 ", "", "+", "2147483648" -> false
bool ReadInt32(std::string_view text, int& value);

}  // namespace manovo2
