// The main window's font answers as this start keeps them (see
// desktop/font_answers.h): their key, worked out from what changes them,
// and their file in the user's cache folder.
#pragma once

#include <QString>

#include <optional>
#include <string>

#include "desktop/font_answers.h"

namespace manovo2 {

// What the answers depend on, known before any font is loaded: the
// program's version, Qt's, the platform plugin, the widget style, the
// device pixel ratio, the user-interface language and the locale, and the
// installed font families. Fills Qt's font database, as the window's font
// substitutes do anyway.
std::string FontAnswersKey(const QString& uiLanguage);
std::string FontAnswersKey();  // in the language Qt reads

// The answers for `key` in the file at `path`; nullopt when there are none
// for it (missing, unreadable, broken, another key).
std::optional<FontAnswers> ReadKeptFontAnswers(const std::string& path, const std::string& key);

// Replaces the file at `path` in one step; false when that failed (the
// next start works the answers out again).
bool KeepFontAnswers(const std::string& path, const FontAnswers& answers);

// The file for the running user (FontAnswersPath over $XDG_CACHE_HOME and
// the user's own home); empty without a home.
std::string ProgramFontAnswersPath();

}  // namespace manovo2
