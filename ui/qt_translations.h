// The language the program speaks, chosen once at start: Japanese, its own
// language, under a Japanese user-interface language and under C/POSIX;
// otherwise the program's catalogue for that language, English by default.
// Qt's own texts (a field's right-click menu, the buttons of its standard
// boxes) follow the program's language.
#pragma once

#include <QString>

class QCoreApplication;
class QTranslator;

namespace manovo2 {

// The first of Qt's user-interface languages ("de-DE"), "C" when it has none.
QString QtFirstUiLanguage();

// Installs on `app` the catalogues for `uiLanguage`: Qt's Japanese one
// where the program keeps Japanese, else the program's catalogue for that
// language (English where it has none) and Qt's for the same language.
// Returns the program's language ("ja", "en").
QString InstallProgramTexts(QCoreApplication& app, const QString& uiLanguage);

// Loads Qt's Japanese catalogue from Qt's translations folder and installs
// it on `app`, which owns it. nullptr when the catalogue is not installed:
// Qt's texts then stay English, and nothing else changes.
QTranslator* InstallQtJapaneseTexts(QCoreApplication& app);

}  // namespace manovo2
