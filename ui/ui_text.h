// The texts the window shows, in the language chosen at start (see
// qt_translations.h). The program keeps its Japanese originals as UTF-8;
// here, at the Qt boundary, each is looked up in the installed catalogue.
#pragma once

#include <QString>

#include <string_view>

namespace manovo2 {

// `source`, a text marked with MANOVO2_TEXT, as the user reads it; the
// source itself where no catalogue is installed or it has no entry.
QString UiText(std::string_view source);

// A message put together outside the window (a marked text with a quoted
// value in it, the not-a-number text after its quote), translated by its
// marked part. Any other message comes back as it is.
QString UiMessage(std::string_view message);

}  // namespace manovo2
