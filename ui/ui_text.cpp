#include "ui/ui_text.h"

#include <QCoreApplication>

#include <array>
#include <optional>
#include <string>

#include "core/conversion_error.h"
#include "core/core_texts.h"
#include "core/message_template.h"
#include "core/translatable.h"
#include "ui/qt_text.h"

namespace manovo2 {
namespace {

// The marked texts that others fill in at "%s".
constexpr std::array<std::string_view, 4> kTemplates{kInvalidFormatMessage, kMissingArgumentMessage,
                                                     kNotAnIntegerMessage, kNotAFloatMessage};

}  // namespace

QString UiText(std::string_view source) {
  const std::string terminated(source);
  return QCoreApplication::translate(kTextContext, terminated.c_str());
}

QString UiMessage(std::string_view message) {
  for (std::string_view marked : kTemplates) {
    if (const std::optional<std::string_view> value = FilledValue(message, marked))
      return UiText(marked).replace(QStringLiteral("%s"), QtText(*value));
  }
  // The not-a-number text is its tail after the quoted input ("\"abc" + tail).
  if (message.ends_with(kNotANumberTail))
    return QtText(message.substr(0, message.size() - kNotANumberTail.size())) + UiText(kNotANumberTail);
  return UiText(message);
}

}  // namespace manovo2
