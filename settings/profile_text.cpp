#include "settings/profile_text.h"

#include <algorithm>
#include <cstdint>

namespace manovo2::profile {
namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Where the lines begin: after the UTF-8 byte-order mark some editors put
// first, which is no part of the first line.
std::size_t LinesStart(std::string_view text) {
  return text.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
}

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

enum class LineKind { kOther, kSection, kKey };

struct ParsedLine {
  LineKind kind = LineKind::kOther;
  std::string_view name;     // section name or key name, trimmed
  std::string_view value;    // key lines only, trimmed, quotes still on
  std::size_t valueEnd = 0;  // key lines only: where in the line the value
                             // ends and the bytes a rewrite keeps begin
};

ParsedLine ParseLine(std::string_view content) {
  const std::string_view trimmed = Trim(content);
  if (!trimmed.empty() && trimmed.front() == '[') {
    std::string_view inside = trimmed.substr(1);
    inside = inside.substr(0, inside.find(']'));
    return {LineKind::kSection, Trim(inside), {}};
  }
  if (!trimmed.empty() && trimmed.front() == ';') return {};
  const auto equals = content.find('=');
  if (equals == std::string_view::npos) return {};
  // No value the program writes holds a CR, so a lone one ends the value:
  // what follows it is the user's own text, which a rewrite keeps.
  const std::size_t valueEnd = std::min(content.find('\r', equals + 1), content.size());
  return {LineKind::kKey, Trim(content.substr(0, equals)), Trim(content.substr(equals + 1, valueEnd - equals - 1)),
          valueEnd};
}

struct KeySearch {
  std::optional<TextLine> keyLine;      // first matching key line
  ParsedLine key;                       // that line's parts
  std::optional<TextLine> insertAfter;  // last key line, or the header, of
                                        // the first matching section
};

KeySearch SearchKey(std::string_view text, std::string_view section, std::string_view key) {
  KeySearch found;
  bool inSection = false;
  bool inFirstSection = false;
  for (auto line = NextLine(text, LinesStart(text)); line; line = NextLine(text, line->end)) {
    const ParsedLine parsed = ParseLine(text.substr(line->begin, line->contentEnd - line->begin));
    if (parsed.kind == LineKind::kSection) {
      inSection = EqualsIgnoringAsciiCase(parsed.name, section);
      inFirstSection = inSection && !found.insertAfter;
      if (inFirstSection) found.insertAfter = line;
    } else if (parsed.kind == LineKind::kKey && inSection) {
      if (inFirstSection) found.insertAfter = line;
      if (EqualsIgnoringAsciiCase(parsed.name, key)) {
        found.keyLine = line;
        found.key = parsed;
        return found;
      }
    }
  }
  return found;
}

}  // namespace

std::optional<TextLine> NextLine(std::string_view text, std::size_t from) {
  if (from >= text.size()) return std::nullopt;
  const auto lineFeed = text.find('\n', from);
  if (lineFeed == std::string_view::npos) {
    return TextLine{from, text.size(), text.size()};
  }
  const bool crBefore = lineFeed > from && text[lineFeed - 1] == '\r';
  return TextLine{from, crBefore ? lineFeed - 1 : lineFeed, lineFeed + 1};
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::string_view RemoveEnclosingQuotes(std::string_view value) {
  if (value.size() < 2) return value;
  const char quote = value.front();
  if ((quote == '"' || quote == '\'') && value.back() == quote) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key) {
  const KeySearch found = SearchKey(text, section, key);
  if (!found.keyLine) return std::nullopt;
  return RemoveEnclosingQuotes(found.key.value);
}

std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value) {
  const KeySearch found = SearchKey(text, section, key);
  std::string result;
  result.reserve(text.size() + section.size() + key.size() + value.size() + 8);

  if (found.keyLine) {
    result.append(text.substr(0, found.keyLine->begin));
    result.append(found.key.name).append("=").append(value);
    result.append(text.substr(found.keyLine->begin + found.key.valueEnd));
    return result;
  }

  if (found.insertAfter) {
    const TextLine& anchor = *found.insertAfter;
    result.append(text.substr(0, anchor.end));
    if (anchor.end == anchor.contentEnd) result.append("\r\n");
    result.append(key).append("=").append(value).append("\r\n");
    result.append(text.substr(anchor.end));
    return result;
  }

  result.append(text);
  if (text.size() > LinesStart(text) && text.back() != '\n') result.append("\r\n");
  result.append("[").append(section).append("]\r\n");
  result.append(key).append("=").append(value).append("\r\n");
  return result;
}

bool IsUtf16Text(std::string_view text) {
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return true;
  // Without a mark: a first character from ASCII, a NUL byte beside an
  // ASCII one. A file of NULs (zeroed by a crash) is no text at all.
  const auto isAscii = [](char c) { return c != '\0' && static_cast<unsigned char>(c) < 0x80u; };
  return text.size() >= 2 && ((text[0] == '\0' && isAscii(text[1])) || (isAscii(text[0]) && text[1] == '\0'));
}

int ParseProfileInt(std::string_view value) {
  std::size_t pos = value.find_first_not_of(kBlanks);
  if (pos == std::string_view::npos) return 0;
  const bool negative = value[pos] == '-';
  if (negative) ++pos;

  // Unsigned arithmetic wraps instead of overflowing, whatever the length.
  std::uint32_t magnitude = 0;
  for (; pos < value.size() && value[pos] >= '0' && value[pos] <= '9'; ++pos) {
    magnitude = magnitude * 10u + static_cast<std::uint32_t>(value[pos] - '0');
  }
  if (negative) magnitude = 0u - magnitude;
  return static_cast<std::int32_t>(magnitude);
}

}  // namespace manovo2::profile
