// The window program: one running copy per user; a second start brings the
// running copy's window forward and ends.
#include <QApplication>

#include <ext/stdio_sync_filebuf.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "app/program_options.h"
#include "core/number_locale.h"
#include "desktop/lifecycle.h"
#include "desktop/second_start.h"
#include "desktop/session_platform.h"
#include "desktop/startup_trace.h"
#include "platform/broken_pipe.h"
#include "platform/file_size_limit.h"
#include "platform/single_instance_platform.h"
#include "platform/x11_startup_notification.h"
#include "settings/settings_path.h"
#include "ui/main_window.h"
#include "ui/program_windows.h"
#include "ui/qt_translations.h"
#include "ui/window_font_answers.h"

namespace {

// The program's arguments, with "-platform xcb" added when a Wayland session
// also offers X11 and the user chose no platform. Passed as arguments, not
// set in the environment, so that programs started from here choose their
// own platform.
std::vector<char*> QtArguments(int argc, char** argv) {
  static std::string platformOption = "-platform";
  static std::string platformName;
  std::vector<char*> arguments(argv, argv + argc);
  const std::optional<std::string> platform = manovo2::PlatformToRequest(
      {std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY")});
  if (platform) {
    platformName = *platform;
    arguments.push_back(platformOption.data());
    arguments.push_back(platformName.data());
  }
  arguments.push_back(nullptr);
  return arguments;
}

// The answer's streams are made only for a command line that may ask:
// std::cout would build the C++ locale and its streams at every start.
// They write through C's stdout and stderr, as std::cout and std::cerr do.
std::optional<int> AnswerOptions(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  __gnu_cxx::stdio_sync_filebuf<char> outBuffer(stdout);
  __gnu_cxx::stdio_sync_filebuf<char> errBuffer(stderr);
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  return manovo2::AnswerProgramOptions(argc, argv, out, err);
}

// What every window of the program shares: its desktop file, icon, texts
// and number locale.
void PrepareApplication(QApplication& app) {
  // The desktop shell, Wayland and a StatusNotifierItem host find the
  // program's name ("Manovo2") and icon through its desktop file. No display
  // name: Qt would append it to every caption on X11 ("情報 — Manovo2"), and
  // the captions are the program's own.
  QGuiApplication::setDesktopFileName(QStringLiteral("manovo2"));
  QApplication::setWindowIcon(manovo2::MainIcon());
  manovo2::InstallProgramTexts(app, manovo2::QtFirstUiLanguage());
  manovo2::ReloadNumberLocale();
}

// The first copy: the application object, the windows, the answering of
// later starts and the event loop. The locals end in reverse: the windows
// first, then the answering, then the application object.
int RunFirstCopy(int argc, char** argv, manovo2::LocalInstancePlatform& instance, bool answerSecondStarts) {
  manovo2::MarkStartupPhase("single instance lock");
  std::vector<char*> qtArguments = QtArguments(argc, argv);
  int qtArgumentCount = static_cast<int>(qtArguments.size()) - 1;
  manovo2::RememberLaunchId();  // before Qt takes it out of the environment
  QApplication app(qtArgumentCount, qtArguments.data());
  manovo2::MarkStartupPhase("QApplication, platform plugin");
  PrepareApplication(app);
  manovo2::MarkStartupPhase("icon, translations, locale");

  // Made once there is a window to bring forward, ended after the windows:
  // a start that comes while they close waits in its queue and is let go
  // when it ends, instead of waiting out the start-up wait for a listener.
  std::unique_ptr<manovo2::ActivationServer> answering;
  manovo2::ProgramWindows windows(manovo2::ProgramSettingsPath(), manovo2::ProgramFontAnswersPath());
  if (answerSecondStarts) answering = instance.AnswerSecondStarts(windows.Lifecycle());
  manovo2::MarkStartupPhase("answering second starts");

  QObject::connect(
      &windows.Window(), &manovo2::MainWindow::WindowPainted, &windows.Window(),
      [] { manovo2::MarkStartupPhase("show to first paint"); }, Qt::SingleShotConnection);
  windows.ShowAtStart();
  return app.exec();
}

}  // namespace

// Answer the options; take the instance name or hand over to the copy that
// holds it and end; otherwise build the windows and run.
int main(int argc, char** argv) {
  manovo2::IgnoreFileSizeLimitSignal();
  manovo2::MarkStartupPhase("main");
  // Answered like the converter answers: `| head` may end it by SIGPIPE.
  if (const std::optional<int> answered = AnswerOptions(argc, argv)) return *answered;
  manovo2::LetBrokenPipesFailWrites();

  manovo2::LocalInstancePlatform instance;
  const manovo2::StartDecision start = manovo2::TakeInstanceOrHandOver(instance);
  if (start.secondStartExitCode) return *start.secondStartExitCode;
  return RunFirstCopy(argc, argv, instance, start.answerSecondStarts);
}
