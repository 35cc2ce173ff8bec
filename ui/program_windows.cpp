#include "ui/program_windows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <functional>
#include <utility>

#include "core/field_sync.h"
#include "desktop/frame_question.h"
#include "desktop/lifecycle.h"
#include "desktop/screen_pixels.h"
#include "desktop/startup_trace.h"
#include "desktop/version_command.h"
#include "platform/x11_window_system.h"
#include "settings/settings_file.h"
#include "ui/control_table.h"
#include "ui/display_format_dialog.h"
#include "ui/main_window.h"
#include "ui/main_window_font.h"
#include "ui/qt_desktop_platform.h"
#include "ui/running_session.h"
#include "ui/version_dialog.h"
#include "ui/window_font_answers.h"

namespace manovo2 {

// The version command's view of the main window.
class VersionHost final : public VersionCommandHost {
 public:
  VersionHost(QtDesktopPlatform& desktop, MainWindowLifecycle& lifecycle, std::function<VersionDialog&()> dialog)
      : desktop_(desktop), lifecycle_(lifecycle), dialog_(std::move(dialog)) {}
  void SetMainWindowTopmost(bool topmost) override { desktop_.SetTopmost(topmost); }
  void SetVersionBoxShowing(bool showing) override { lifecycle_.State().versionBoxShowing = showing; }
  bool StayOnTopChecked() const override { return lifecycle_.State().stayOnTopChecked; }
  void ShowVersionDialog(const std::string& versionLine, const std::string& dateLine) override {
    dialog_().ShowModal(QString::fromStdString(versionLine), QString::fromStdString(dateLine));
  }

 private:
  QtDesktopPlatform& desktop_;
  MainWindowLifecycle& lifecycle_;
  std::function<VersionDialog&()> dialog_;
};

namespace {

// How long a shown window may go without a paint before the rest of the
// set-up runs anyway.
constexpr std::chrono::milliseconds kSetUpWithoutPaint{500};

// The X id of a top-level window as the window manager sees it now: Qt may
// replace the native window after a flag change, so ask the QWindow.
WindowId CurrentWindowId(QWidget& widget) {
  QWindow* handle = widget.windowHandle();
  return handle != nullptr ? static_cast<WindowId>(handle->winId()) : 0;
}

// The menu bar is one line of the window's 12-pixel font, some 20 units
// high; no font makes it taller than this.
constexpr int kMenuBarHeightBound = 64;

// Whether the frame may change where the window goes at start, judged before
// the window is built: by its designed client area under a menu bar of any
// height up to kMenuBarHeightBound, on the primary screen. The placement
// judges again by the built window, and asks then where this missed.
bool FrameMayChangeStartPlace(const SettingsStore& settings) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return false;  // no work area: the place is kept as stored
  const ScreenPoint corner{settings.ReadNumber(Option::kLeft), settings.ReadNumber(Option::kTop)};
  const double ratio = screen->devicePixelRatio();
  const WindowRect smallest = OuterRect(corner, {kClientWidth, kClientHeight}, ratio, FrameExtents{});
  const WindowRect largest =
      OuterRect(corner, {kClientWidth, kClientHeight + kMenuBarHeightBound}, ratio, FrameExtents{});
  return FrameCanChangePlace(corner, {smallest.width(), smallest.height()}, {largest.width(), largest.height()},
                             PixelWorkArea(*screen));
}

// Where the frame may change the place, the window manager answers the
// frame question while the window is built, instead of while the placement
// waits before the first show.
std::shared_ptr<X11WindowManager> AskFrameEarly(const SettingsStore& settings) {
  if (RunningSession() != SessionKind::kX11 || !FrameMayChangeStartPlace(settings)) return nullptr;
  auto x11 = std::make_shared<X11WindowManager>();
  x11->AskFrameForNewWindow();
  return x11;
}

// The window's font substitutes fill the font database that the key
// looks at; the window would install them first thing anyway.
std::string KeyAfterSubstitutes(std::string key) {
  InstallWindowFontSubstitutes();
  MarkStartupPhase("window font substitutes");
  return key.empty() ? FontAnswersKey() : key;
}

std::optional<FontAnswers> ReadAtStart(const std::string& path, const std::string& key) {
  std::optional<FontAnswers> kept = ReadKeptFontAnswers(path, key);
  MarkStartupPhase("font answers kept from the last start read");
  return kept;
}

}  // namespace

ProgramWindows::ProgramWindows(const std::string& settingsPath, std::string fontAnswersPath,
                               std::string fontAnswersKey)
    : settingsFile_(std::make_unique<SettingsFile>(settingsPath)),
      frameQuestion_(AskFrameEarly(*settingsFile_)),
      fontAnswersPath_(std::move(fontAnswersPath)),
      fontAnswersKey_(KeyAfterSubstitutes(std::move(fontAnswersKey))),
      keptFonts_(ReadAtStart(fontAnswersPath_, fontAnswersKey_)),
      window_(std::make_unique<MainWindow>(*settingsFile_, keptFonts_ ? &*keptFonts_ : nullptr)) {
  MarkStartupPhase("window construction");
  MainWindow& window = *window_;
  desktop_ = std::make_unique<QtDesktopPlatform>(QtDesktopParts{&window, window.TrayMenu(), window.StayInTrayItem(),
                                                                window.StayOnTopItem(), window.StartInTrayItem(),
                                                                window.ExitItem(), TrayIcon()});
  desktop_->TakeFrameQuestion(std::exchange(frameQuestion_, nullptr));
  MarkStartupPhase("desktop backend: signal and session watches");
  lifecycle_ = std::make_unique<MainWindowLifecycle>(*desktop_, *settingsFile_);
  desktop_->SetEvents(lifecycle_.get());
  window.SetCloseQuery([this] { return lifecycle_->CloseRequested(); });
  QObject::connect(&window, &MainWindow::WindowShown, [this] { lifecycle_->OnWindowShown(); });
  QObject::connect(&window, &MainWindow::WindowPainted, [this] { lifecycle_->OnWindowPainted(); });
  ConnectMenus();
  lifecycle_->SetUpWindow(window);
  MarkStartupPhase("exponent options and tray mode");

  versionHost_ = std::make_unique<VersionHost>(*desktop_, *lifecycle_, [this]() -> VersionDialog& { return Dialog(); });
}

ProgramWindows::~ProgramWindows() = default;

// Built at its first opening: its texts would otherwise load their fonts
// (a second Japanese face among them) into a program that may never show it.
VersionDialog& ProgramWindows::Dialog() {
  if (!dialog_) dialog_ = std::make_unique<VersionDialog>(window_.get());
  return *dialog_;
}

void ProgramWindows::ConnectMenus() {
  MainWindow& window = *window_;
  QObject::connect(&window, &MainWindow::ExitClicked, &window, [&window] { window.close(); });
  QObject::connect(&window, &MainWindow::StayOnTopClicked, [this] { lifecycle_->ToggleStayOnTop(); });
  QObject::connect(&window, &MainWindow::StayInTrayClicked, [this] { lifecycle_->ToggleTrayMode(); });
  QObject::connect(&window, &MainWindow::StartInTrayClicked, [this] { lifecycle_->ToggleStartInTray(); });
  QObject::connect(&window, &MainWindow::OpenClicked, [this] { lifecycle_->ShowAndRestoreWindow(); });
  QObject::connect(&window, &MainWindow::VersionClicked, [this] { ShowVersion(*versionHost_); });
  QObject::connect(&window, &MainWindow::CloseFoldersClicked, [this] { CloseFolderWindows(); });
  QObject::connect(&window, &MainWindow::DisplayFormatClicked, [this] { ChooseDisplayFormats(); });
}

// OK keeps both strings in one write of the settings file (a failed write
// is not reported, as no settings write is: the strings are in force for
// this run and the close-time write tries again); the life cycle takes
// them for the close-time write and the fields are re-formatted, both told
// by the store.
void ProgramWindows::ChooseDisplayFormats() {
  FieldSynchronizer& fields = window_->Synchronizer();
  DisplayFormatDialog dialog(window_.get(), fields.CurrentDisplayOptions(),
                             PreviewValues(fields.State().DisplayValues()));
  if (dialog.exec() != QDialog::Accepted) return;
  const DisplayFormats chosen = dialog.ChosenFormats();
  const OptionChange formats[] = {{Option::kSignificantFormat, chosen.significantFormat},
                                  {Option::kExponentFormat, chosen.exponentFormat}};
  settingsFile_->Change(formats);
}

void ProgramWindows::CloseFolderWindows() {
  if (RunningSession() == SessionKind::kNativeWayland) {
    // Nothing here can see the folder windows; saying so every time would
    // only nag.
    if (!std::exchange(toldNoWindowAccess_, true)) desktop_->ShowInformation(std::string(kNoWindowAccessText));
    return;
  }
  std::vector<WindowId> own = {CurrentWindowId(*window_)};
  if (dialog_) own.push_back(CurrentWindowId(*dialog_));
  X11WindowSystem windows(nullptr, std::move(own));
  manovo2::CloseFolderWindows(windows, folderWindows_,
                              [this](const std::string& text) { desktop_->ShowInformation(text); });
}

// The tray icon and the tray-host watch wait until the window has painted
// (the backend sees that paint). Without a window to paint they wait only
// for the event loop; a window that is shown but never exposed gets them a
// little later all the same.
void ProgramWindows::ShowAtStart() {
  QtDesktopPlatform* desktop = desktop_.get();
  const bool shown = desktop->ShowWindowAtStart();
  if (shown) {
    // Checked once the first paint is on the screen, not within it.
    QObject::connect(
        window_.get(), &MainWindow::WindowPainted, window_.get(),
        [this] { QTimer::singleShot(0, window_.get(), [this] { CheckFontAnswers(); }); }, Qt::SingleShotConnection);
    window_->show();
  }
  const auto wait = shown ? kSetUpWithoutPaint : std::chrono::milliseconds(0);
  QTimer::singleShot(wait, desktop, [desktop] { desktop->FinishSetUp(); });
  QTimer::singleShot(wait, window_.get(), [this] { CheckFontAnswers(); });
}

void ProgramWindows::CheckFontAnswers() {
  if (std::exchange(fontAnswersChecked_, true)) return;
  // A window built from kept answers checks them; one that worked them out
  // has them already.
  FontAnswers answers = keptFonts_ ? window_->CheckFontAnswers() : window_->UsedFontAnswers();
  answers.key = fontAnswersKey_;
  if (!keptFonts_ || answers != *keptFonts_) KeepFontAnswers(fontAnswersPath_, answers);
  keptFonts_.reset();
}

}  // namespace manovo2
