// manovo2-convert speaks one language, chosen as the window chooses it:
// Japanese under a Japanese user-interface language and under C/POSIX,
// English under any other. Its own messages are English; the ones it takes
// from the core (a text that is no number, a format that fails) are
// Japanese and are said in English here.
#pragma once

#include <string>
#include <string_view>

namespace manovo2 {

enum class MessageLanguage { kJapanese, kEnglish };

// A value too large to convert; "%s" is the value.
inline constexpr std::string_view kOutOfRangeMessage = "'%s' は変換できる範囲を超えています";

// The language of the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
MessageLanguage EnvironmentMessageLanguage();

// `message` in `language`; a message with no English form as it is.
std::string InLanguage(const std::string& message, MessageLanguage language);

}  // namespace manovo2
