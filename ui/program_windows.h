// The running program's windows joined to their desktop: the main window,
// its life cycle and tray, the version dialog and the folder-window closer.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "desktop/folder_windows.h"
#include "desktop/font_answers.h"

namespace manovo2 {

class MainWindow;
class VersionDialog;
class QtDesktopPlatform;
class MainWindowLifecycle;
class SettingsFile;
class VersionHost;
class X11WindowManager;

class ProgramWindows {
 public:
  // The window's font answers are kept in `fontAnswersPath` (none when
  // empty) under the key `fontAnswersKey` (FontAnswersKey() when empty).
  explicit ProgramWindows(const std::string& settingsPath, std::string fontAnswersPath = {},
                          std::string fontAnswersKey = {});
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  // Shows the main window unless the program starts in the tray. After the
  // first paint (or at once, in the tray) the fonts' answers are checked.
  void ShowAtStart();
  // Whether that check has run.
  bool FontAnswersChecked() const { return fontAnswersChecked_; }

  MainWindow& Window() { return *window_; }
  // The version dialog, built when first asked for.
  VersionDialog& Dialog();
  // The window's decisions; they also answer second starts.
  MainWindowLifecycle& Lifecycle() { return *lifecycle_; }

 private:
  void ConnectMenus();
  void CloseFolderWindows();  // tray menu "フォルダを閉じる(&C)": the folder closer
  void ChooseDisplayFormats();  // "表示形式(&D)...": the display-format dialog
  // Works the answers out afresh, lays the window out again where the kept
  // ones were wrong, and keeps them for the next start when they changed.
  void CheckFontAnswers();

  // The run's one settings store: the window, its field passes and the life
  // cycle all read and write through it.
  std::unique_ptr<SettingsFile> settingsFile_;
  // Asked before the window is built, handed to the desktop backend.
  std::shared_ptr<X11WindowManager> frameQuestion_;
  std::string fontAnswersPath_;
  std::string fontAnswersKey_;
  std::optional<FontAnswers> keptFonts_;  // read before the window is built
  bool fontAnswersChecked_ = false;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<QtDesktopPlatform> desktop_;
  std::unique_ptr<MainWindowLifecycle> lifecycle_;
  std::unique_ptr<VersionDialog> dialog_;
  std::unique_ptr<VersionHost> versionHost_;
  FolderWindows folderWindows_;
  bool toldNoWindowAccess_ = false;
};

}  // namespace manovo2
