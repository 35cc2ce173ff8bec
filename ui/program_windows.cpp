#include "ui/program_windows.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <functional>
#include <string_view>
#include <utility>

#include "desktop/lifecycle_controller.h"
#include "desktop/startup_trace.h"
#include "desktop/version_command.h"
#include "platform/x11_window_system.h"
#include "settings/settings_file.h"
#include "ui/main_window.h"
#include "ui/qt_desktop_platform.h"
#include "ui/version_dialog.h"

namespace manovo2 {

// The version command's view of the main window.
class VersionHost final : public VersionCommandHost {
 public:
  VersionHost(QtDesktopPlatform& desktop, MainWindowLifecycle& lifecycle, std::function<TForm2&()> dialog)
      : desktop_(desktop), lifecycle_(lifecycle), dialog_(std::move(dialog)) {}
  void SetMainWindowTopmost(bool topmost) override { desktop_.SetTopmost(topmost); }
  void SetVersionBoxShowing(bool showing) override { lifecycle_.State().VersionBoxShowing = showing; }
  bool StayOnTopChecked() const override { return lifecycle_.State().StayOnTopChecked; }
  void ShowVersionDialog(const std::string& versionLine, const std::string& dateLine) override {
    dialog_().ShowModal(QString::fromStdString(versionLine), QString::fromStdString(dateLine));
  }

 private:
  QtDesktopPlatform& desktop_;
  MainWindowLifecycle& lifecycle_;
  std::function<TForm2&()> dialog_;
};

namespace {

// Qt's Wayland shell hands this token to the compositor with the window's
// next activation request (and then forgets it): a compositor lets a window
// take the focus only with the token of the launch that asked for it.
void UseActivationToken(std::string_view token) {
  if (QGuiApplication::platformName() != QStringLiteral("wayland")) return;
  qputenv("XDG_ACTIVATION_TOKEN", QByteArray(token.data(), static_cast<qsizetype>(token.size())));
}

// How long a shown window may go without a paint before the rest of the
// set-up runs anyway.
constexpr std::chrono::milliseconds kSetUpWithoutPaint{500};

// The X id of a top-level window as the window manager sees it now: Qt may
// replace the native window after a flag change, so ask the QWindow.
WindowId CurrentWindowId(QWidget& widget) {
  QWindow* handle = widget.windowHandle();
  return handle != nullptr ? static_cast<WindowId>(handle->winId()) : 0;
}

}  // namespace

ProgramWindows::ProgramWindows(const std::filesystem::path& settingsPath)
    : settingsFile_(std::make_unique<SettingsFile>(settingsPath)), form1_(std::make_unique<TForm1>(*settingsFile_)) {
  MarkStartupPhase("window construction");
  TForm1& form = *form1_;
  desktop_ = std::make_unique<QtDesktopPlatform>(QtDesktopParts{&form, form.PopupMenu1(), form.MenuSetupStayInTray(),
                                                                form.MenuStayOnTop(), form.MenuSetupStayInTrayAtRun(),
                                                                form.MenuFileExit(), TrayIcon()});
  MarkStartupPhase("tray icon, signal and session watches");
  lifecycle_ = std::make_unique<MainWindowLifecycle>(*desktop_, *settingsFile_);
  desktop_->SetEvents(lifecycle_.get());
  form.SetCloseQuery([this] { return lifecycle_->CloseRequested(); });
  QObject::connect(&form, &TForm1::FormShown, [this] { lifecycle_->FormShow(); });
  QObject::connect(&form, &TForm1::FormPainted, [this] { lifecycle_->FormPaint(); });
  connectMenus();
  lifecycle_->FormCreate(form);
  MarkStartupPhase("settings read and applied");

  versionHost_ = std::make_unique<VersionHost>(*desktop_, *lifecycle_, [this]() -> TForm2& { return Form2(); });
}

ProgramWindows::~ProgramWindows() = default;

// Built at its first opening: its texts would otherwise load their fonts
// (a second Japanese face among them) into a program that may never show it.
TForm2& ProgramWindows::Form2() {
  if (!form2_) form2_ = std::make_unique<TForm2>(form1_.get());
  return *form2_;
}

void ProgramWindows::connectMenus() {
  TForm1& form = *form1_;
  QObject::connect(&form, &TForm1::MenuFileExitClicked, &form, [&form] { form.close(); });
  QObject::connect(&form, &TForm1::MenuStayOnTopClicked, [this] { lifecycle_->MenuStayOnTopClick(); });
  QObject::connect(&form, &TForm1::MenuSetupStayInTrayClicked, [this] { lifecycle_->MenuSetupStayInTrayClick(); });
  QObject::connect(&form, &TForm1::MenuSetupStayInTrayAtRunClicked,
                   [this] { lifecycle_->MenuSetupStayInTrayAtRunClick(); });
  QObject::connect(&form, &TForm1::PupMenuOpenClicked, [this] { lifecycle_->PupMenuOpenClick(); });
  QObject::connect(&form, &TForm1::MenuAboutVersionClicked, [this] { MenuAboutVersionClick(*versionHost_); });
  QObject::connect(&form, &TForm1::C1Clicked, [this] { C1Click(); });
}

void ProgramWindows::C1Click() {
  if (QtDesktopPlatform::NativeWayland()) {
    // Nothing here can see the folder windows; saying so every time would
    // only nag.
    if (!std::exchange(toldNoWindowAccess_, true)) desktop_->ShowInformation(std::string(kNoWindowAccessText));
    return;
  }
  std::vector<WindowId> own = {CurrentWindowId(*form1_)};
  if (form2_) own.push_back(CurrentWindowId(*form2_));
  X11WindowSystem windows(nullptr, std::move(own));
  manovo2::C1Click(windows, folderWindows_, [this](const std::string& text) { desktop_->ShowInformation(text); });
}

// The tray icon and the tray-host watch wait until the window has painted
// (the backend sees that paint). Without a window to paint they wait only
// for the event loop; a window that is shown but never exposed gets them a
// little later all the same.
void ProgramWindows::ShowAtStart() {
  QtDesktopPlatform* desktop = desktop_.get();
  const bool shown = desktop->ShowMainFormAtStart();
  if (shown) form1_->show();
  QTimer::singleShot(shown ? kSetUpWithoutPaint : std::chrono::milliseconds(0), desktop,
                     [desktop] { desktop->FinishSetUp(); });
}

ActivationHandlers ProgramWindows::Activation() {
  return {[this] { lifecycle_->PupMenuOpenClick(); }, [this] { desktop_->Activate(); },
          [](std::string_view token) { UseActivationToken(token); }};
}

}  // namespace manovo2
