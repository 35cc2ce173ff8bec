#include "ui/ui_text.h"

#include <QCoreApplication>

#include <array>
#include <string>

#include "core/conversion_error.h"
#include "core/core_texts.h"
#include "core/translatable.h"
#include "ui/qt_text.h"

namespace manovo2 {
namespace {

// The marked texts that others fill in: "%s" stands for the inserted value.
// The not-a-number text is its tail after the quoted input ("\"abc" + tail).
constexpr std::array<std::string_view, 4> kTemplates{kInvalidFormatMessage, kMissingArgumentMessage,
                                                     kNotAnIntegerMessage, kNotAFloatMessage};

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The value `message` fills into `marked` at "%s", if it is made so.
bool FillsTemplate(std::string_view message, std::string_view marked, std::string_view& value) {
  const std::size_t hole = marked.find("%s");
  if (hole == std::string_view::npos) return false;
  const std::string_view before = marked.substr(0, hole);
  const std::string_view after = marked.substr(hole + 2);
  if (message.size() < before.size() + after.size() || !StartsWith(message, before) || !EndsWith(message, after))
    return false;
  value = message.substr(before.size(), message.size() - before.size() - after.size());
  return true;
}

}  // namespace

QString UiText(std::string_view source) {
  const std::string terminated(source);
  return QCoreApplication::translate(kTextContext, terminated.c_str());
}

QString UiMessage(std::string_view message) {
  for (std::string_view marked : kTemplates) {
    std::string_view value;
    if (FillsTemplate(message, marked, value)) return UiText(marked).replace(QStringLiteral("%s"), QtText(value));
  }
  if (EndsWith(message, kNotANumberTail))
    return QtText(message.substr(0, message.size() - kNotANumberTail.size())) + UiText(kNotANumberTail);
  return UiText(message);
}

}  // namespace manovo2
