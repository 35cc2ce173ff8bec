// Messages made from a marked text with one value put in at "%s": which
// text a message was made from, so that it can be said in another language.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace manovo2 {

// The value that `message` has at the "%s" of `marked`, when `message` is
// `marked` filled in; nothing otherwise.
//   ("'1x' は整数ではありません", "'%s' は整数ではありません") -> "1x"
std::optional<std::string_view> FilledValue(std::string_view message, std::string_view marked);

// `marked` with `value` at its "%s".
std::string FillIn(std::string_view marked, std::string_view value);

}  // namespace manovo2
