// Shows the main window as it first appears, with a throw-away settings
// file, so that a screenshot can be compared with the designed layout.
//   manovo2_layout_demo [--quit-after MILLISECONDS] [--set-field TAG TEXT]
//                       [--version-dialog] [--format-dialog]
// --set-field puts TEXT into the field of TAG once the window shows, as a
// paste would (a text that is no number brings up the message box).
// --version-dialog opens the version dialog over the window, as the menu
// item バージョン does; --format-dialog opens the display-format dialog, as
// the menu item 表示形式 does.
// Prints the font family the window's font resolved to.
#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "desktop/version_command.h"
#include "core/field_sync.h"
#include "settings/settings_file.h"
#include "ui/display_format_dialog.h"
#include "ui/main_window.h"
#include "ui/qt_translations.h"
#include "ui/version_dialog.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setWindowIcon(manovo2::MainIcon());  // as the program sets it
  manovo2::InstallProgramTexts(app, manovo2::QtFirstUiLanguage());
  int quitAfterMs = 0;
  int fieldTag = 0;
  QString fieldText;
  bool versionDialog = false;
  bool formatDialog = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version-dialog") == 0) versionDialog = true;
    if (std::strcmp(argv[i], "--format-dialog") == 0) formatDialog = true;
    if (i + 1 >= argc) continue;
    if (std::strcmp(argv[i], "--quit-after") == 0) quitAfterMs = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--set-field") == 0 && i + 2 < argc) {
      fieldTag = std::atoi(argv[i + 1]);
      fieldText = QString::fromLocal8Bit(argv[i + 2]);
    }
  }
  QTemporaryDir settingsFolder;
  if (!settingsFolder.isValid()) {
    std::fprintf(stderr, "manovo2_layout_demo: cannot make a temporary folder\n");
    return 1;
  }
  manovo2::SettingsFile settings(std::filesystem::path(settingsFolder.path().toStdString()) / "manovo2.ini");
  manovo2::MainWindow window(settings);
  window.move(16, 16);
  window.show();
  std::printf("font: %s\n", QFontInfo(window.font()).family().toUtf8().constData());
  std::fflush(stdout);
  if (QLineEdit* field = window.Edit(fieldTag)) {
    QTimer::singleShot(0, field, [field, fieldText] { field->setText(fieldText); });
  }
  if (quitAfterMs > 0) QTimer::singleShot(quitAfterMs, &app, &QApplication::quit);
  manovo2::VersionDialog dialog(&window);
  if (versionDialog) {
    QTimer::singleShot(0, &dialog, [&dialog] {
      dialog.ShowModal(
          QString::fromStdString(std::string(manovo2::kVersionLinePrefix) + manovo2::ReadVersionString("FileVersion")),
          QString::fromUtf8(manovo2::kBuildDateText.data(), manovo2::kBuildDateText.size()));
    });
  }
  if (formatDialog) {
    QTimer::singleShot(0, &window, [&window] {
      manovo2::FieldSynchronizer& fields = window.Synchronizer();
      manovo2::DisplayFormatDialog formats(&window, fields.CurrentDisplayOptions(),
                                           manovo2::PreviewValues(fields.State().DisplayValues()));
      formats.exec();
    });
  }
  return app.exec();
}
