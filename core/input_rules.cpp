/*
 * Decides what a keystroke does to a number field. FilterTypedKey sends the minus key through
 * ApplyMinusRule, which computes a new text and caret to write back to the field; other keys are
 * passed on or discarded. Carets and letter positions count characters while string edits need
 * bytes, so ByteOffset converts between them.
 */
#include "core/input_rules.h"

#include <string_view>

#include "core/utf8.h"

namespace manovo2 {
namespace {

// Byte offset of character `index` in a UTF-8 text.
std::size_t ByteOffset(std::string_view text, int index) {
  std::size_t at = 0;
  for (int seen = 0; at < text.size(); ++at) {
    if (IsUtf8Continuation(text[at])) continue;
    if (seen++ == index) return at;
  }
  // An index at or past the end gives the text's size, so a minus behind a trailing "e" is
  // appended: "1e" becomes "1e-".
  return text.size();
}

// 1-based character position of the first "e", else of the first "E",
// else 0.
int ExponentLetterPosition(std::string_view text) {
  std::size_t at = text.find('e');
  if (at == std::string_view::npos) at = text.find('E');
  if (at == std::string_view::npos) return 0;
  return CharacterCount(text.substr(0, at)) + 1;
}

}  // namespace

char32_t DecimalMarkKey(std::string_view utf8Mark) { return DecodeFirstUtf8(utf8Mark, U'.'); }

bool IsAcceptedKey(char32_t key, char32_t decimalMark) {
  if (key == decimalMark) return true;
  switch (key) {
    case kCtrlC:
    case kBackspace:
    case kEnter:
    case kCtrlV:
    case U'E':
    case U'e': return true;
    default: return key >= U'0' && key <= U'9';
  }
}

MinusResult ApplyMinusRule(const std::string& text, int caret) {
  const int letter = ExponentLetterPosition(text);
  // The letter's 1-based position equals the caret just behind it, so that caret already means the
  // exponent: "1e5" with caret 2 becomes "1e-5" with caret 3, while caret 1 gives "-1e5".
  if (letter > 0 && caret >= letter) {
    const std::size_t afterLetter = ByteOffset(text, letter);
    std::string result = text;
    if (afterLetter < text.size() && text[afterLetter] == '-') {
      result.erase(afterLetter, 1);
      return {result, caret - 1};
    }
    result.insert(afterLetter, 1, '-');
    return {result, caret + 1};
  }
  if (!text.empty() && text[0] == '-') return {text.substr(1), caret == 0 ? 0 : caret - 1};
  return {"-" + text, caret + 1};
}

char32_t FilterTypedKey(Field& field, char32_t key, char32_t decimalMark) {
  if (key == U'-') {
    const MinusResult minus = ApplyMinusRule(field.Text(), field.CaretPosition());
    field.SetText(minus.text);  // runs the update pass first
    // The caret counts in the new text, so it is set after that text is in place.
    field.SetSelection(minus.caret, 0);
    return kDiscardKey;
  }
  if (!IsAcceptedKey(key, decimalMark)) return kDiscardKey;
  const std::string text = field.Text();
  if (key == decimalMark && text.find(EncodeUtf8(decimalMark)) != std::string::npos) return kDiscardKey;
  if ((key == U'e' || key == U'E') && text.find_first_of("eE") != std::string::npos) return kDiscardKey;
  return key;
}

void SelectAllOnPress(Field& field) { field.SetSelection(0, CharacterCount(field.Text())); }

}  // namespace manovo2
