/*
 * Picks the message language from the environment and translates finished messages. The core hands
 * over complete Japanese sentences, so InLanguage recognises each by its fixed wording, keeps the
 * value inside and puts English around it. A core message whose wording changes has to change in
 * step with the table here, or it passes through untranslated.
 */
#include "app/convert_texts.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <utility>

#include "core/conversion_error.h"
#include "core/core_texts.h"
#include "core/message_template.h"
#include "core/ui_language.h"

namespace manovo2 {
namespace {

// The English of the core's texts, as translations/manovo2_en.ts has them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kEnglish{{
    {kInvalidFormatMessage, "Format string '%s' is invalid or does not match the argument type"},
    {kMissingArgumentMessage, "Format string '%s' has no argument"},
    {kNotAnIntegerMessage, "'%s' is not an integer"},
    {kNotAFloatMessage, "'%s' is not a floating-point number"},
    {kOutOfRangeMessage, "'%s' is out of the range that can be converted"},
}};
// Starts with the closing quote because it replaces kNotANumberTail, while the text before that
// tail is kept.
constexpr std::string_view kNotANumberTailEnglish = "\"\r\n\r\nis not a number.";

}  // namespace

MessageLanguage EnvironmentMessageLanguage() {
  return KeepsJapanese(FirstUiLanguage(std::getenv)) ? MessageLanguage::kJapanese : MessageLanguage::kEnglish;
}

std::string InLanguage(const std::string& message, MessageLanguage language) {
  if (language == MessageLanguage::kJapanese) return message;
  for (const auto& [marked, english] : kEnglish) {
    // FilledValue gives the value when the message fits the Japanese pattern, and nothing
    // otherwise, so the search moves on to the next pair.
    if (const std::optional<std::string_view> value = FilledValue(message, marked)) return FillIn(english, *value);
  }
  if (message.ends_with(kNotANumberTail))
    return message.substr(0, message.size() - kNotANumberTail.size()).append(kNotANumberTailEnglish);
  return message;
}

}  // namespace manovo2
