// Marks a text as one the window translates. The program's own language is
// Japanese, so the Japanese text is the source; lupdate reads this marker
// as QT_TRANSLATE_NOOP (see ui/CMakeLists.txt) and the window looks the text
// up in the context kTextContext when it shows it. Nothing here needs Qt.
#pragma once

#define MANOVO2_TEXT(context, text) text

namespace manovo2 {

inline constexpr const char* kTextContext = "Manovo2";

}  // namespace manovo2
