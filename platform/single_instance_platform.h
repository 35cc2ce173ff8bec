// The entry's platform on Linux: the single-instance backend joined to the
// program's own start-up steps, which the caller passes in as hooks.
//
//   std::optional<QApplication> app;
//   std::unique_ptr<ProgramWindows> windows;
//   LocalInstancePlatform platform({
//       .initialize = [&] { app.emplace(argc, argv); },
//       .createWindows = [&]() -> RunningCopy& {
//         windows = std::make_unique<ProgramWindows>(ProgramSettingsPath());
//         return windows->Lifecycle(); },
//       .run = [&] { return app->exec(); }});
//   return RunProgramEntry(platform);
//
// A second start builds no application object at all: it needs no display
// and costs little more than starting the process.
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/second_start.h"
#include "platform/instance_folder.h"
#include "platform/local_socket.h"
#include "platform/single_instance.h"

namespace manovo2 {

struct FirstCopyHooks {
  std::function<void()> initialize;             // builds the application object
  std::function<RunningCopy&()> createWindows;  // the main window and what answers second starts
  std::function<int()> run;                     // the message loop
};

struct InstanceOptions {
  std::chrono::milliseconds replyTimeout = kReplyTimeout;
  std::chrono::milliseconds requestDeadline = kRequestDeadline;
  std::chrono::milliseconds startupWait = kStartupWait;
  // Where problems are told; by default standard error. The entry goes on
  // after each of them as its rules say.
  std::function<void(const QString&)> report;
};

class LocalInstancePlatform final : public InstancePlatform {
 public:
  explicit LocalInstancePlatform(FirstCopyHooks hooks, InstanceOptions options = {});
  ~LocalInstancePlatform() override;

  LockOutcome TakeInstanceLock() override;
  bool FindRunningCopy() override;
  bool SendActivationAndWait() override;
  void GiveForegroundToRunningCopy() override;
  void EndLaunch() override;
  void InitializeApplication() override;
  void CreateWindows() override;
  void StartAnsweringSecondStarts() override;
  int RunEventLoop() override;

 private:
  void Report(const QString& problem) const;
  LockOutcome TakeUserWideName(const InstancePlace& place, const QString& folderProblem);
  LockOutcome ListenOnANameOfItsOwn();
  // The uid of whoever listens on socketName, once it listens and takes a
  // connection; none when nobody does within `wait`.
  static std::optional<uid_t> ListenerUid(const std::string& socketName, std::chrono::milliseconds wait);
  // The name later starts are to find this copy by.
  void Announce(const std::string& socketName);
  // The names a second start tries, the running copy's own first.
  std::vector<std::string> RunningCopysSocketNames() const;
  void ReportNoCopyReached(const QStringList& problems) const;

  FirstCopyHooks hooks_;
  InstanceOptions options_;
  QString lockFilePath_;    // a second start that found the lock held reads the name here
  std::string sharedName_;  // the user-wide name, which every first copy tries to listen on
  std::string socketName_;  // a second start that found the user-wide name held uses it
  RunningCopy* runningCopy_ = nullptr;
  // Declared in this order so that the listener closes before the lock is
  // given up, and no later start finds a lock without a copy behind it.
  std::optional<InstanceLock> lock_;
  std::optional<ActivationClient> client_;
  UniqueFd listener_;
  std::unique_ptr<ActivationServer> server_;
};

}  // namespace manovo2
