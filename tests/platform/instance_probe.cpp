// A copy of the program without any window, for tests that start real
// processes. It runs the real entry and backend; its "window" only writes
// down what a second start asked of it.
//
//   instance_probe [--log FILE] [--handler-delay-ms N] [--reply-timeout-ms N]
//                  [--startup-delay-ms N] [--startup-wait-ms N] [--quit-after-foreground]
//
// First start: prints "starting" once it holds the instance name, takes
// --startup-delay-ms to make its "window", prints "ready" once later starts
// can reach it, then appends
// "show-and-restore" and "foreground" lines to FILE as it is asked to. The
// show-and-restore line is written after the delay, as a slow window would.
// Second start: prints "second start" and ends with the entry's exit code;
// --startup-wait-ms shortens its wait for a copy that holds the name but
// does not answer, for tests where none ever will.
#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "desktop/second_start.h"
#include "platform/single_instance_platform.h"

namespace {

struct ProbeOptions {
  std::string logPath;
  std::chrono::milliseconds handlerDelay{0};
  std::chrono::milliseconds startupDelay{0};
  std::chrono::milliseconds replyTimeout = manovo2::kReplyTimeout;
  std::chrono::milliseconds startupWait = manovo2::kStartupWait;
  bool quitAfterForeground = false;
};

ProbeOptions ParseOptions(int argc, char** argv) {
  ProbeOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--log" && hasValue) {
      options.logPath = argv[++i];
    } else if (arg == "--handler-delay-ms" && hasValue) {
      options.handlerDelay = std::chrono::milliseconds(std::atoi(argv[++i]));
    } else if (arg == "--startup-delay-ms" && hasValue) {
      options.startupDelay = std::chrono::milliseconds(std::atoi(argv[++i]));
    } else if (arg == "--startup-wait-ms" && hasValue) {
      options.startupWait = std::chrono::milliseconds(std::atoi(argv[++i]));
    } else if (arg == "--reply-timeout-ms" && hasValue) {
      options.replyTimeout = std::chrono::milliseconds(std::atoi(argv[++i]));
    } else if (arg == "--quit-after-foreground") {
      options.quitAfterForeground = true;
    } else {
      std::fprintf(stderr, "instance_probe: unknown argument %s\n", argv[i]);
      std::exit(2);
    }
  }
  return options;
}

void AppendLine(const std::string& path, const char* line) {
  if (path.empty()) return;
  std::ofstream(path, std::ios::app) << line << '\n';
}

// Writes down what a second start asked of it.
class LoggingCopy final : public manovo2::RunningCopy {
 public:
  explicit LoggingCopy(const ProbeOptions& options) : options_(options) {}

  void ShowAndRestoreWindow() override {
    std::this_thread::sleep_for(options_.handlerDelay);
    AppendLine(options_.logPath, "show-and-restore");
  }
  void TakeForeground(std::string_view) override {
    AppendLine(options_.logPath, "foreground");
    if (options_.quitAfterForeground) QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
  }

 private:
  const ProbeOptions& options_;
};

}  // namespace

int main(int argc, char** argv) {
  const ProbeOptions options = ParseOptions(argc, argv);
  std::optional<QCoreApplication> app;

  manovo2::FirstCopyHooks hooks;
  hooks.initialize = [&] {
    std::printf("starting\n");
    std::fflush(stdout);
    app.emplace(argc, argv);
  };
  LoggingCopy copy(options);
  hooks.createWindows = [&]() -> manovo2::RunningCopy& {
    std::this_thread::sleep_for(options.startupDelay);
    return copy;
  };
  hooks.run = [&] {
    std::printf("ready\n");
    std::fflush(stdout);
    return app->exec();
  };

  manovo2::InstanceOptions instanceOptions;
  instanceOptions.replyTimeout = options.replyTimeout;
  instanceOptions.startupWait = options.startupWait;
  manovo2::LocalInstancePlatform platform(std::move(hooks), instanceOptions);
  const int exitCode = manovo2::RunProgramEntry(platform);
  if (!app) {
    std::printf("second start\n");
    std::fflush(stdout);
  }
  return exitCode;
}
