// The entry's platform on Linux: the single-instance backend behind
// TakeInstanceOrHandOver, and the first copy's answering of later starts.
//
//   LocalInstancePlatform instance;
//   const StartDecision start = TakeInstanceOrHandOver(instance);
//   if (start.secondStartExitCode) return *start.secondStartExitCode;
//   QApplication app(argc, argv);
//   std::unique_ptr<ActivationServer> answering;
//   ProgramWindows windows(ProgramSettingsPath());
//   if (start.answerSecondStarts) answering = instance.AnswerSecondStarts(windows.Lifecycle());
//   return app.exec();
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
  explicit LocalInstancePlatform(InstanceOptions options = {});
  ~LocalInstancePlatform() override;

  LockOutcome TakeInstanceLock() override;
  bool FindRunningCopy() override;
  bool SendActivationAndWait() override;
  void GiveForegroundToRunningCopy() override;
  void EndLaunch() override;

  // First copy, once its windows exist: later starts are answered from the
  // event loop by `copy` while the returned server lives. Starts that came
  // since the lock was taken wait in the socket's queue and are answered
  // first. Only for a copy that holds the instance name.
  std::unique_ptr<ActivationServer> AnswerSecondStarts(RunningCopy& copy);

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

  InstanceOptions options_;
  QString lockFilePath_;    // a second start that found the lock held reads the name here
  std::string sharedName_;  // the user-wide name, which every first copy tries to listen on
  std::string socketName_;  // a second start that found the user-wide name held uses it
  // Declared in this order so that a listener not yet served closes before
  // the lock is given up; a served one goes with its server, which the
  // first copy ends before this object.
  std::optional<InstanceLock> lock_;
  std::optional<ActivationClient> client_;
  UniqueFd listener_;
};

}  // namespace manovo2
