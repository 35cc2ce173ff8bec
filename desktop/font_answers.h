// The window's font answers kept between starts: the fields' face, the
// measures the unit-label layout asked for and each check box's caption
// width. They are the same on every start until the fonts, the language,
// the style or the scale change, and working them out draws and measures
// text before the first show; a start with the same key takes them from
// the file instead and checks them after its first paint. Plain C++: the
// caller works out the answers and the key.
//
//   Manovo2 font answers 1
//   key manovo2 1.4.0|Qt 6.4.2|xcb|fusion|dpr 1|ja-JP|ja_JP|fonts 4f2a...
//   field DejaVu Sans
//   caption ShowExpFormat 145 指数表示
//   measure 12 27 11 2 0 -9 26 3 [TorrA]
//   end
//
// The file is a cache: one that is missing, unreadable, cut short, too
// large, of another format or another key reads as no answers, and the
// next write replaces it.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace manovo2 {

// A larger file is none of ours.
inline constexpr std::size_t kMaxFontAnswersBytes = 16 * 1024;
// Any pixel size or measure beyond this is garbage.
inline constexpr int kMaxFontAnswerMeasure = 4096;
// The longest key, face, name or text in the file.
inline constexpr std::size_t kMaxFontAnswerText = 512;

// advance, ascent, descent, ink left, top, right, bottom (see TextMeasure).
using KeptTextMeasure = std::array<int, 7>;

struct KeptCaption {
  std::string caption;  // the box's text, so another language never matches
  int width = 0;
  bool operator==(const KeptCaption&) const = default;
};

struct FontAnswers {
  std::string key;
  std::string fieldFamily;
  std::map<std::string, KeptCaption> captions;                         // by box name
  std::map<std::pair<std::string, int>, KeptTextMeasure> measures;  // by (text, pixels)
  bool operator==(const FontAnswers&) const = default;
};

// The file's bytes for `answers`. Texts must hold no line break or other
// control character and names no space (they never do: they come from the
// program's own tables and the font database); such an entry is left out.
std::string FormatFontAnswers(const FontAnswers& answers);

// The answers in `bytes` when they are whole, well formed and for `key`;
// nullopt otherwise.
//   (FormatFontAnswers(a), a.key) -> a
//   (FormatFontAnswers(a), "other key") -> nullopt
//   (the same bytes cut before "end") -> nullopt
std::optional<FontAnswers> ParseFontAnswers(std::string_view bytes, std::string_view key);

// Where the answers are kept: $XDG_CACHE_HOME/manovo2/window-fonts when
// that is an absolute path, else ~/.cache/manovo2/window-fonts; empty
// without either (nothing is kept).
//   ("/x/cache", "/home/ann") -> "/x/cache/manovo2/window-fonts"
//   ("relative", "/home/ann") -> "/home/ann/.cache/manovo2/window-fonts"
std::string FontAnswersPath(std::string_view xdgCacheHome, std::string_view home);

}  // namespace manovo2
