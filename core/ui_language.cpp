/*
 * Picks the user-interface language from the environment and decides whether the Japanese texts
 * stay; a variable that is unset counts the same as an empty one.
 */
#include "core/ui_language.h"

namespace manovo2 {

std::string FirstUiLanguage(const std::function<const char*(const char*)>& environment) {
  const auto value = [&](const char* name) -> std::string_view {
    const char* text = environment(name);
    return text ? std::string_view(text) : std::string_view();
  };
  if (const std::string_view list = value("LANGUAGE"); !list.empty()) return std::string(list.substr(0, list.find(':')));
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const std::string_view locale = value(name); !locale.empty()) return std::string(locale);
  return {};
}

bool KeepsJapanese(std::string_view uiLanguage) {
  // Cuts territory, encoding and modifier, so "C.UTF-8" compares as "C" and "ja-JP" as "ja".
  const std::string_view language = uiLanguage.substr(0, uiLanguage.find_first_of("_-.@"));
  return language.empty() || language == "ja" || language == "C" || language == "POSIX";
}

}  // namespace manovo2
