// The one error kind of the numeric core: a text that is not a number or not
// an integer, or a format string that does not fit its argument. The message
// is the text the user sees.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/translatable.h"

namespace manovo2 {

class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A conversion result outside the extended range.
class ArithmeticOverflow : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Builds the message from a pattern holding one "%s" and raises it.
[[noreturn]] void RaiseConversionError(std::string_view pattern, std::string_view subject);

inline constexpr std::string_view kInvalidFormatMessage = MANOVO2_TEXT("Manovo2", "書式文字列 '%s' は正しくないか引数の型と一致しません");
inline constexpr std::string_view kMissingArgumentMessage = MANOVO2_TEXT("Manovo2", "書式文字列 '%s' の引数が見つかりません");
inline constexpr std::string_view kNotAnIntegerMessage = MANOVO2_TEXT("Manovo2", "'%s' は整数ではありません");
inline constexpr std::string_view kNotAFloatMessage = MANOVO2_TEXT("Manovo2", "'%s' は浮動小数点数ではありません");

}  // namespace manovo2
