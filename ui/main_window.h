// The main window: eighteen pressure fields in two columns with their unit
// labels, three display check boxes, the menu bar and the tray popup.
//
// The window binds its fields and boxes to the field passes itself. The
// life cycle, tray, version and folder commands are decided elsewhere: the
// window announces their menu items through signals and lends its parts
// through accessors, and a close asks the close query set by the caller.
//
// ProgramWindows (program_windows.h) builds it and joins it to the rest:
//
//   MainWindow window(settings);  // the run's one SettingsStore, told of box changes
//   QObject::connect(&window, &MainWindow::StayOnTopClicked, ...);
//   lifecycle.SetUpWindow(window);  // MainWindow is the CreateHooks
#pragma once

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/options.h"
#include "core/units.h"
#include "desktop/font_answers.h"
#include "desktop/lifecycle.h"

class QAction;
class QCheckBox;
class QIcon;
class QLabel;
class QLineEdit;
class QMenu;

namespace manovo2 {

class FieldSynchronizer;
class QtFieldHost;
class SettingsStore;
struct FieldPassParts;

// The program's icon MAINICON: a 32 x 32 and a 16 x 16 image.
QIcon MainIcon();
// The tray's icon: the small image alone, so a tray host of any size draws it
// as it was drawn, not the large one shrunk.
QIcon TrayIcon();

class MainWindow final : public QMainWindow, public CreateHooks {
  Q_OBJECT

 public:
  // A display box's change goes to `settings` (which writes it and tells
  // the field passes, listening there); it must outlive the window. The
  // fonts' answers come from `keptFonts` where it holds them (no drawing or
  // measuring before the first show), else they are worked out.
  explicit MainWindow(SettingsStore& settings, const FontAnswers* keptFonts = nullptr, QWidget* parent = nullptr);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // --- Controls ---
  // The field of `tag` 1..18 (nullptr outside).
  QLineEdit* Edit(int tag) const;
  // The display box that shows `option` (nullptr for an option no box shows).
  QCheckBox* CheckBox(Option option) const;
  // Any control or menu by its name ("mmHgALabel", "ClientArea", "MenuSetup").
  QWidget* Control(std::string_view name) const;
  // A menu item or menu-bar entry by its name ("MenuStayOnTop", "TraySeparator").
  QAction* MenuItem(std::string_view name) const;

  // --- Menu items that the life cycle and the tray act on ---
  // The three Setup items show check marks, but only their handlers set
  // them: a click leaves the mark as it was before the Clicked signal.
  QAction* ExitItem() const { return MenuItem("MenuFileExit"); }
  QAction* StayInTrayItem() const { return MenuItem("MenuSetupStayInTray"); }
  QAction* StartInTrayItem() const { return MenuItem(ControlName(Option::kStartInTray)); }
  QAction* StayOnTopItem() const { return MenuItem(ControlName(Option::kStayOnTop)); }
  QMenu* TrayMenu() const { return trayMenu_; }

  // --- The fonts' answers (window_font_fit.h) ---
  // Those the window is laid out with now (no key).
  const FontAnswers& UsedFontAnswers() const { return usedFonts_; }
  // Works the answers out afresh and, where they differ from the used
  // ones, lays the window out again with them. Returns them.
  FontAnswers CheckFontAnswers();

  // --- The field passes ---
  FieldSynchronizer& Synchronizer();
  // Message boxes, clipboard and focus as the field passes use them.
  QtFieldHost& Host();

  // --- CreateHooks: window creation sets formats and boxes through these ---
  void SetFormats(const std::string& significantFormat, const std::string& exponentFormat) override;
  // A box whose state changes tells the settings store before this
  // returns, and so re-formats the fields; false when that pass reported an
  // error.
  bool SetCheckBox(Option option, bool checked) override;
  void ShowExpEnableDisable() override;

  // Asked on every close request (close box, Alt+F4, QWidget::close):
  // true lets the window close, false keeps it (hidden or not, as the query
  // decides). Without a query every close is allowed.
  void SetCloseQuery(std::function<bool()> query) { closeQuery_ = std::move(query); }

 signals:
  void ExitClicked();
  void StayInTrayClicked();
  void StartInTrayClicked();
  void StayOnTopClicked();
  void DisplayFormatClicked();  // "表示形式(&D)..."
  void VersionClicked();
  void OpenClicked();          // tray menu "開く(&O)"
  void CloseFoldersClicked();  // tray menu "フォルダを閉じる(&C)"
  // Every show and every paint of the window itself.
  void WindowShown();
  void WindowPainted();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void CreateControls(const FontAnswers* keptFonts);
  void CreateMenus();
  QMenu* CreateMenu(std::string_view name, std::string_view caption);
  QAction* CreateMenuItem(QMenu& menu, std::string_view name, std::string_view caption, bool showsCheckMark);
  void ChainTabOrder();
  void BindFields();
  void ConnectEvents();
  void ConnectMenuItem(std::string_view name, void (MainWindow::*clicked)());
  void FixWindowSize();

  SettingsStore& settings_;
  std::array<QLineEdit*, kFieldCount> edits_{};  // index tag - 1
  std::unique_ptr<FieldPassParts> passes_;
  QMenu* trayMenu_ = nullptr;
  std::function<bool()> closeQuery_;
  FontAnswers usedFonts_;
};

}  // namespace manovo2
