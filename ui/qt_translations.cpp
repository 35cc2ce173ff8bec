#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "core/ui_language.h"

namespace manovo2 {
namespace {

// Where the build puts the program's compiled catalogues (qt_add_translations).
const QString kCatalogueFolder = QStringLiteral(":/i18n");
const QString kDefaultLanguage = QStringLiteral("en");

bool Install(QCoreApplication& app, const QString& name, const QString& folder) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(name, folder) || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

}  // namespace

QString QtFirstUiLanguage() {
  const QStringList languages = QLocale::system().uiLanguages();
  return languages.isEmpty() ? QStringLiteral("C") : languages.first();
}

QString InstallProgramTexts(QCoreApplication& app, const QString& uiLanguage) {
  if (KeepsJapanese(uiLanguage.toStdString())) {
    InstallQtJapaneseTexts(app);
    return QStringLiteral("ja");
  }
  QString language = QLocale(uiLanguage).name().section(u'_', 0, 0);
  if (!Install(app, QStringLiteral("manovo2_") + language, kCatalogueFolder)) {
    language = kDefaultLanguage;
    Install(app, QStringLiteral("manovo2_") + language, kCatalogueFolder);
  }
  // Qt's texts are English in Qt itself.
  if (language != kDefaultLanguage)
    Install(app, QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  return language;
}

QTranslator* InstallQtJapaneseTexts(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  return translator;
}

}  // namespace manovo2
