/*
 * Puts a value into a marked text and gets it back by matching the text around the first "%s";
 * without a "%s", FillIn drops the value.
 */
#include "core/message_template.h"

namespace manovo2 {

std::optional<std::string_view> FilledValue(std::string_view message, std::string_view marked) {
  const std::size_t hole = marked.find("%s");
  if (hole == std::string_view::npos) return std::nullopt;
  const std::string_view before = marked.substr(0, hole);
  const std::string_view after = marked.substr(hole + 2);
  // The size test keeps the two ends from overlapping: "a" starts and ends like "a%sa" but is too
  // short.
  if (message.size() < before.size() + after.size() || !message.starts_with(before) || !message.ends_with(after))
    return std::nullopt;
  return message.substr(before.size(), message.size() - before.size() - after.size());
}

std::string FillIn(std::string_view marked, std::string_view value) {
  const std::size_t hole = marked.find("%s");
  if (hole == std::string_view::npos) return std::string(marked);
  return std::string(marked.substr(0, hole)).append(value).append(marked.substr(hole + 2));
}

}  // namespace manovo2
