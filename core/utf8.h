// The few text helpers the program needs over UTF-8 and ASCII, in one place:
// fields, formats and settings all hold UTF-8 bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace manovo2 {

// A byte that continues a multi-byte character (10xxxxxx).
constexpr bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal but for the case of ASCII letters: "mmhga" == "mmHgA".
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// Length in characters: bytes that start a character.
//   CharacterCount("1.5") -> 3; CharacterCount("圧力") -> 2
constexpr int CharacterCount(std::string_view text) {
  int count = 0;
  for (char c : text) {
    if (!IsUtf8Continuation(c)) ++count;
  }
  return count;
}

// The longest prefix of at most `maxBytes` bytes that does not end inside a
// character.
constexpr std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t cut = maxBytes;
  while (cut > 0 && IsUtf8Continuation(text[cut])) --cut;
  return text.substr(0, cut);
}

// The first `maxChars` characters of a text, never cut inside one:
//   Utf8Characters("abc", 2) -> "ab"; Utf8Characters("äö", 1) -> "ä"
constexpr std::string_view Utf8Characters(std::string_view text, std::size_t maxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsUtf8Continuation(text[i])) continue;
    if (chars == maxChars) return text.substr(0, i);
    ++chars;
  }
  return text;
}

// Without the characters of codes 0 to 32 (controls and blank) at either
// end: "  1.01E5 \t" -> "1.01E5".
constexpr std::string_view TrimControlAndBlank(std::string_view text) {
  auto isTrimmed = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isTrimmed(text[begin])) ++begin;
  while (end > begin && isTrimmed(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// One character in UTF-8.
std::string EncodeUtf8(char32_t character);

// The first character of a UTF-8 text; `fallback` for an empty text or a
// broken sequence.
char32_t DecodeFirstUtf8(std::string_view text, char32_t fallback);

}  // namespace manovo2
