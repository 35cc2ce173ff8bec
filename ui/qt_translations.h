// Qt's own texts (a field's right-click menu, the buttons of its standard
// boxes) in Japanese, like the rest of the program.
#pragma once

class QCoreApplication;
class QTranslator;

namespace manovo2 {

// Loads Qt's Japanese catalogue from Qt's translations folder and installs
// it on `app`, which owns it. nullptr when the catalogue is not installed:
// Qt's texts then stay English, and nothing else changes.
QTranslator* InstallQtJapaneseTexts(QCoreApplication& app);

}  // namespace manovo2
