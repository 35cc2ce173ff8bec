#pragma once
// The text of an INI-style profile file: finding a key's value and setting
// it, as plain string work with no file access, so the rules can be tested
// on their own.
//
// Rules (all of them tolerate any bytes, including NUL and bytes >= 0x80):
//   - A UTF-8 byte-order mark at the very start is skipped (and kept by a
//     write).
//   - Lines end at LF; a CR just before the LF belongs to the line ending.
//     A last line without LF is a line too. A lone CR does not end a line.
//   - A line whose first non-blank byte is '[' is a section header; its name
//     is the text up to the first ']' (or the end of the line), trimmed.
//     Text after the ']' is ignored: "[Setup] ; main" is section "Setup".
//   - A line whose first non-blank byte is ';' is a comment.
//   - Any other line holding '=' is a key line: the key is the text before
//     the first '=', the value the text after it up to a lone CR (or the
//     line's end), both trimmed of blanks. Text after a lone CR is no key.
//     Key lines before the first header belong to no section and are never
//     found. Lines without '=' (comments, blank lines, junk) are skipped.
//   - Section and key names match without regard to ASCII case only.
//   - Blanks are space, tab, CR, VT and FF.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace manovo2::profile {

// One line of the text, as byte offsets: [begin, contentEnd) is the line's
// text, [contentEnd, end) its ending ("\r\n", "\n" or nothing at the end).
struct TextLine {
  std::size_t begin = 0;
  std::size_t contentEnd = 0;
  std::size_t end = 0;
};

// The line starting at `from`, or nothing when `from` is at the end.
//   NextLine("a\r\nb", 0) -> {0, 1, 3};  NextLine("a\r\nb", 3) -> {3, 4, 4}
std::optional<TextLine> NextLine(std::string_view text, std::size_t from);

// Case-insensitive comparison of ASCII letters; other bytes compare exactly.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Removes one pair of enclosing quotes, double or single, nothing else.
//   "\"%g\"" -> "%g";  "'%g'" -> "%g";  "\"\"x\"\"" -> "\"x\"";  "\"a" -> "\"a";
//   "\"" -> "\"";  "'x\"" -> "'x\""
std::string_view RemoveEnclosingQuotes(std::string_view value);

// The value of `key` in the sections named `section`, trimmed and with one
// pair of enclosing quotes removed; nothing when no such key line exists.
// Duplicate sections are searched in file order and the first matching key
// line wins, which is also the line SetProfileValue replaces.
//   FindProfileValue("[Setup]\r\nLeft = \"-8\"\r\n", "setup", "LEFT") -> "-8"
std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section, std::string_view key);

// The text with `key` set to `value`; every other byte stays as it was.
//   - An existing key line (the one FindProfileValue reads) becomes
//     "<key as spelled in the file>=<value>"; what follows its old value (a
//     lone CR and the text after it) and its line ending stay as they were:
//       "Left=300\rMyNote=x\r\n" -> "Left=400\rMyNote=x\r\n"
//   - A new key goes right after the last key line of the first matching
//     section (or after its header when it has none), before any blank lines,
//     comments or the next section that follow, as "<key>=<value>\r\n".
//   - A missing section is added at the end: "[<section>]\r\n<key>=<value>\r\n".
//   - When the line new text follows has no line ending, "\r\n" is added to it.
// The caller makes sure key and value hold no line breaks.
std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value);

// The profile's integer read of a value that exists: optional blanks, an
// optional '-', then the leading decimal digits; no digits gives 0.
// Digits accumulate modulo 2^32 (like 32-bit unsigned arithmetic), so any
// length of digits is safe.
//   "12abc" -> 12;  "abc" -> 0;  "" -> 0;  "-3000" -> -3000;  "+5" -> 0;
//   "4294967295" -> -1;  "4294967296" -> 0
int ParseProfileInt(std::string_view value);

// Whether the text is UTF-16, which these rules cannot read: it starts with
// a UTF-16 byte-order mark (FF FE or FE FF), or, without one, its first two
// bytes are a NUL and an ASCII byte, as an ASCII character in UTF-16 is.
//   "\xFF\xFE..." -> true;  "[\0S\0..." -> true;  "\0\0\0" -> false;
//   "[Setup]" -> false
bool IsUtf16Text(std::string_view text);

}  // namespace manovo2::profile
