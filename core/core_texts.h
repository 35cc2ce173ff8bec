// The messages the core itself shows, in one place.
#pragma once

#include <string_view>

namespace manovo2 {

// After the quoted text of NotANumberMessage (lines end in CR LF).
inline constexpr std::string_view kNotANumberTail = "\"\r\n\r\nは数値ではありません。";
// The edit menu's copy could not reach the clipboard.
inline constexpr std::string_view kClipboardWriteFailedMessage = "クリップボードに書き込めません。";
// A display format left empty in the display-format dialog.
inline constexpr std::string_view kEmptyFormatMessage = "書式文字列が空です";

}  // namespace manovo2
