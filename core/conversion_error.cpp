#include "core/conversion_error.h"

namespace manovo2 {

void RaiseConversionError(std::string_view pattern, std::string_view subject) {
  std::string message;
  const auto slot = pattern.find("%s");
  message.reserve(pattern.size() + subject.size());
  message.append(pattern.substr(0, slot));
  message.append(subject);
  message.append(pattern.substr(slot + 2));
  throw ConversionError(message);
}

}  // namespace manovo2
