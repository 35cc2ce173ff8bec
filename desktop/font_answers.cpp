/*
 * Turns the font answers into lines of text and reads them back, all or nothing. ParseFontAnswers
 * first checks the outer lines and the key, then passes each line between to ReadEntry, which
 * takes words and numbers off the front of one shared view. What is left of the line is the free
 * text, so the text stands last and may hold spaces.
 */
#include "desktop/font_answers.h"

#include <charconv>
#include <vector>

#include "platform/path_names.h"

namespace manovo2 {
namespace {

constexpr std::string_view kFirstLine = "Manovo2 font answers 1";
constexpr std::string_view kLastLine = "end";

bool IsPlainText(std::string_view text) {
  if (text.empty() || text.size() > kMaxFontAnswerText) return false;
  for (const char c : text) {
    // Where char is signed, the bytes of UTF-8 text beyond ASCII are negative and would fail the
    // next test as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

bool IsName(std::string_view name) { return IsPlainText(name) && name.find(' ') == std::string_view::npos; }

// The next space-separated word of `rest`, taken off its front.
std::string_view Word(std::string_view& rest) {
  const std::size_t end = rest.find(' ');
  const std::string_view word = rest.substr(0, end);
  // npos + 1 wraps to 0, so without this case the last word would stay in `rest` and be read
  // again.
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return word;
}

std::optional<int> Number(std::string_view& rest) {
  const std::string_view word = Word(rest);
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be the number: "12x" stops short of its end, and two spaces in a row give
  // an empty word; both are refused.
  if (error != std::errc() || end != word.data() + word.size() || word.empty()) return std::nullopt;
  if (value < -kMaxFontAnswerMeasure || value > kMaxFontAnswerMeasure) return std::nullopt;
  return value;
}

// One line after the key, added to `answers`; false when it is malformed
// or repeats an entry.
bool ReadEntry(std::string_view line, FontAnswers& answers) {
  std::string_view rest = line;
  const std::string_view kind = Word(rest);
  if (kind == "field") {
    // An empty family means no field line was read yet, so a second one is refused.
    if (!answers.fieldFamily.empty() || !IsPlainText(rest)) return false;
    answers.fieldFamily = rest;
    return true;
  }
  if (kind == "caption") {
    const std::string_view name = Word(rest);
    const std::optional<int> width = Number(rest);
    if (!IsName(name) || !width || *width <= 0 || !IsPlainText(rest)) return false;
    return answers.captions.emplace(std::string(name), KeptCaption{std::string(rest), *width}).second;
  }
  if (kind == "measure") {
    // For "12 27 11 2 0 -9 26 3 [TorrA]" this takes 12, the loop takes the seven numbers from 27
    // to 3, and "[TorrA]" remains as the text.
    const std::optional<int> pixels = Number(rest);
    if (!pixels || *pixels <= 0) return false;
    KeptTextMeasure measure{};
    for (int& value : measure) {
      const std::optional<int> number = Number(rest);
      if (!number) return false;
      value = *number;
    }
    if (!IsPlainText(rest)) return false;
    return answers.measures.emplace(std::make_pair(std::string(rest), *pixels), measure).second;
  }
  return false;
}

std::vector<std::string_view> Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      lines.push_back(bytes);  // no line break: the file was cut short
      break;
    }
    lines.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

std::string FormatFontAnswers(const FontAnswers& answers) {
  std::string text;
  text.append(kFirstLine).append("\n");
  text.append("key ").append(answers.key).append("\n");
  text.append("field ").append(answers.fieldFamily).append("\n");
  for (const auto& [name, kept] : answers.captions) {
    // Written out, a name with a space would shift the words after it, and ReadEntry's refusal
    // would cost the whole file instead of this one entry.
    if (!IsName(name) || !IsPlainText(kept.caption)) continue;
    text.append("caption ").append(name).append(" ").append(std::to_string(kept.width)).append(" ");
    text.append(kept.caption).append("\n");
  }
  for (const auto& [textAndPixels, measure] : answers.measures) {
    if (!IsPlainText(textAndPixels.first)) continue;
    text.append("measure ").append(std::to_string(textAndPixels.second));
    for (const int value : measure) text.append(" ").append(std::to_string(value));
    text.append(" ").append(textAndPixels.first).append("\n");
  }
  text.append(kLastLine).append("\n");
  return text;
}

std::optional<FontAnswers> ParseFontAnswers(std::string_view bytes, std::string_view key) {
  // The last line break is required too, so a file cut right after "end" is refused.
  if (bytes.size() > kMaxFontAnswersBytes || !bytes.ends_with("\n")) return std::nullopt;
  const std::vector<std::string_view> lines = Lines(bytes);
  // 1. The format, the key and the end: a file of another version, another
  // start's key or one cut short is not read further.
  if (lines.size() < 4 || lines.front() != kFirstLine || lines.back() != kLastLine) return std::nullopt;
  if (!lines[1].starts_with("key ") || lines[1].substr(4) != key || !IsPlainText(key)) return std::nullopt;
  // 2. The entries, every one well formed.
  FontAnswers answers;
  answers.key = key;
  for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
    if (!ReadEntry(lines[i], answers)) return std::nullopt;
  }
  // Captions and measures may be missing, but a file without a field line is no answer.
  if (answers.fieldFamily.empty()) return std::nullopt;
  return answers;
}

std::string FontAnswersPath(std::string_view xdgCacheHome, std::string_view home) {
  // A variable passed as empty text does not start with a slash, so it falls through just as a
  // relative path does.
  const std::string folder = xdgCacheHome.starts_with('/') ? std::string(xdgCacheHome)
                             : home.starts_with('/')       ? JoinPath(home, ".cache")
                                                           : std::string();
  if (folder.empty()) return {};
  return JoinPath(JoinPath(folder, "manovo2"), "window-fonts");
}

}  // namespace manovo2
