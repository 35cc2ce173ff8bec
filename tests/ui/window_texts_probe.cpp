// Builds the main window and both dialogs in the language the environment
// chooses, as the program does at start, and prints every caption, menu
// item and message one line each as "<where>\t<text>" (line breaks as
// "\n"). window_texts_test reads it.
//   language <the program's language>
// With --as-before it installs Qt's Japanese catalogue only, as the
// program did before it spoke other languages.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "core/core_texts.h"
#include "core/format_check.h"
#include "core/number_locale.h"
#include "desktop/lifecycle_texts.h"
#include "settings/display_settings.h"
#include "settings/settings_file.h"
#include "ui/display_format_dialog.h"
#include "ui/main_window.h"
#include "ui/qt_translations.h"
#include "ui/ui_text.h"
#include "ui/version_dialog.h"

namespace {

void Print(const QString& where, QString text) {
  text.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
  std::printf("%s\t%s\n", where.toUtf8().constData(), text.toUtf8().constData());
}

void PrintMenus(const QWidget& window) {
  for (const QMenu* menu : window.findChildren<QMenu*>()) {
    if (!menu->title().isEmpty()) Print(QStringLiteral("menu ") + menu->objectName(), menu->title());
    for (const QAction* action : menu->actions())
      if (!action->isSeparator()) Print(QStringLiteral("item ") + action->objectName(), action->text());
  }
}

// Every caption of a dialog: its title, group boxes, labels and buttons.
void PrintDialog(const QString& name, const QWidget& dialog) {
  Print(name + QStringLiteral(" title"), dialog.windowTitle());
  for (const QGroupBox* box : dialog.findChildren<QGroupBox*>()) Print(name + QStringLiteral(" box"), box->title());
  for (const QLabel* label : dialog.findChildren<QLabel*>())
    if (!label->text().isEmpty()) Print(name + QStringLiteral(" label"), label->text());
  for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
    Print(name + QStringLiteral(" button"), button->text());
}

// The messages that only show when something goes wrong.
void PrintMessages() {
  Print(QStringLiteral("message tray tip"), manovo2::UiText(manovo2::kTrayTip));
  Print(QStringLiteral("message caption"), manovo2::UiText(manovo2::kInformationCaption));
  Print(QStringLiteral("message not a number"), manovo2::UiMessage("\"abc" + std::string(manovo2::kNotANumberTail)));
  Print(QStringLiteral("message clipboard"), manovo2::UiMessage(std::string(manovo2::kClipboardWriteFailedMessage)));
  manovo2::DisplayOptions options = manovo2::DefaultDisplayOptions();
  options.showExpFormat = false;
  options.significantFormat = "%d";
  const std::optional<std::string> error = manovo2::FormatStyleError(options, {}, manovo2::CurrentNumberLocale());
  Print(QStringLiteral("message format"), manovo2::UiMessage(error.value_or("")));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--as-before") == 0)
    manovo2::InstallQtJapaneseTexts(app);
  else
    std::printf("language %s\n",
                manovo2::InstallProgramTexts(app, manovo2::QtFirstUiLanguage()).toUtf8().constData());
  QTemporaryDir folder;
  if (!folder.isValid()) return 1;
  manovo2::SettingsFile settings(std::filesystem::path(folder.path().toStdString()) / "manovo2.ini");
  manovo2::MainWindow window(settings);
  Print(QStringLiteral("window title"), window.windowTitle());
  for (const QAbstractButton* box : window.findChildren<QAbstractButton*>())
    Print(QStringLiteral("check ") + box->objectName(), box->text());
  PrintMenus(window);
  const std::unique_ptr<QMenu> fieldMenu(window.findChild<QLineEdit*>()->createStandardContextMenu());
  for (const QAction* action : fieldMenu->actions())
    if (!action->isSeparator()) Print(QStringLiteral("field menu"), action->text());
  const manovo2::VersionDialog version(&window);
  PrintDialog(QStringLiteral("version"), version);
  const manovo2::DisplayFormatDialog formats(&window, manovo2::DefaultDisplayOptions(), {});
  PrintDialog(QStringLiteral("formats"), formats);
  PrintMessages();
  return 0;
}
