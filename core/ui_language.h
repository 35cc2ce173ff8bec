// Which language the program speaks. Japanese is its own language: it is
// kept under a Japanese user-interface language and under C/POSIX (no
// language); every other language gets its catalogue, English by default.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace manovo2 {

// The first user-interface language as Qt reads it on Unix: the first entry
// of LANGUAGE when that is set, else LC_ALL, LC_MESSAGES or LANG, the first
// that is set ("de_DE.UTF-8"); "" when none is.
std::string FirstUiLanguage(const std::function<const char*(const char*)>& environment);

// "ja", "ja_JP.UTF-8", "ja-JP", "C", "C.UTF-8", "POSIX" and "" keep the
// Japanese texts; anything else ("en-US", "de_DE.UTF-8") does not.
bool KeepsJapanese(std::string_view uiLanguage);

}  // namespace manovo2
