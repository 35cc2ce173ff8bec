// What a keystroke or a click does to a pressure field: only number
// characters pass, and the minus key toggles the sign of the mantissa or
// of the exponent, depending on where the caret stands.
#pragma once

#include <string>
#include <string_view>

#include "core/field_interfaces.h"

namespace manovo2 {

inline constexpr char32_t kDiscardKey = 0;
inline constexpr char32_t kCtrlC = 3;
inline constexpr char32_t kBackspace = 8;
inline constexpr char32_t kEnter = 13;
inline constexpr char32_t kCtrlV = 22;

// The characters that reach the field unchanged (the minus key never does).
// `decimalMark` is the decimal mark that parsing accepts (the locale's, "."
// or ","): it is the one mark typed, so a fraction can be typed under every
// locale.
//   IsAcceptedKey(U',', U',') -> true; IsAcceptedKey(U',', U'.') -> false
bool IsAcceptedKey(char32_t key, char32_t decimalMark);

// Filters one typed character; returns the key the field should act on, or
// kDiscardKey. The minus key rewrites the field itself (which runs the
// update pass) and is always discarded. A second decimal mark is refused.
char32_t FilterTypedKey(Field& field, char32_t key, char32_t decimalMark);

// The decimal mark as one typed character: the first character of a UTF-8
// mark, "." for an empty or broken one.
//   DecimalMarkKey(",") -> U','; DecimalMarkKey("") -> U'.'
char32_t DecimalMarkKey(std::string_view utf8Mark);

// A mouse press anywhere in the field selects its whole text.
void SelectAllOnPress(Field& field);

// The minus rule alone: the new text and caret for text `text` with the
// caret at `caret`.
struct MinusResult {
  std::string text;
  int caret;
};
MinusResult ApplyMinusRule(const std::string& text, int caret);

}  // namespace manovo2
