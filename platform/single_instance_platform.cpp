#include "platform/single_instance_platform.h"

#include <QDeadlineTimer>

#include <cstdio>
#include <thread>

#include "platform/instance_folder.h"

namespace manovo2 {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kConnectRetryInterval = 20ms;

}  // namespace

LocalInstancePlatform::LocalInstancePlatform(FirstCopyHooks hooks, InstanceOptions options)
    : hooks_(std::move(hooks)), options_(std::move(options)) {}

LocalInstancePlatform::~LocalInstancePlatform() = default;

void LocalInstancePlatform::report(const QString& problem) const {
  if (options_.report) {
    options_.report(problem);
    return;
  }
  std::fprintf(stderr, "Manovo2: %s\n", problem.toLocal8Bit().constData());
}

LockOutcome LocalInstancePlatform::takeInstanceLock() {
  const InstanceFolder folder = InstanceFolderForThisUser();
  if (!folder.ok()) {
    report(QStringLiteral("running without the single-instance check: %1").arg(QString::fromStdString(folder.error)));
    return LockOutcome::Failed;
  }
  socketPath_ = QString::fromStdString(SocketPath(folder.path));
  lock_.emplace(QString::fromStdString(LockFilePath(folder.path)));
  const LockOutcome outcome = lock_->tryTake();
  if (outcome == LockOutcome::Failed) {
    report(QStringLiteral("running without the single-instance check: %1").arg(lock_->errorString()));
  }
  return outcome;
}

bool LocalInstancePlatform::findRunningCopy() {
  // The copy holding the name may still be starting: it listens only once
  // its window exists. Not found after the wait is the normal case for a
  // copy that is ending.
  QDeadlineTimer deadline(options_.startupWait);
  for (;;) {
    client_.emplace(options_.replyTimeout);
    if (client_->connectTo(socketPath_)) return true;
    if (deadline.hasExpired()) return false;
    std::this_thread::sleep_for(kConnectRetryInterval);
  }
}

bool LocalInstancePlatform::sendActivationAndWait() {
  if (client_->requestShowAndRestore()) return true;
  report(QStringLiteral("the running copy was not activated: %1").arg(client_->errorString()));
  return false;
}

void LocalInstancePlatform::giveForegroundToRunningCopy() {
  // On X11 only the window's own process can ask the window manager for the
  // focus, so this asks the running copy to take it.
  if (!client_->requestForeground()) {
    report(QStringLiteral("the running copy did not take the foreground: %1").arg(client_->errorString()));
  }
}

void LocalInstancePlatform::initializeApplication() { hooks_.initialize(); }

void LocalInstancePlatform::createForms() { handlers_ = hooks_.createForms(); }

void LocalInstancePlatform::startAnsweringSecondStarts() {
  server_ = std::make_unique<ActivationServer>(handlers_, options_.idleClientTimeout);
  if (!server_->listen(socketPath_)) {
    report(QStringLiteral("later starts cannot reach this copy: %1").arg(server_->errorString()));
  }
}

int LocalInstancePlatform::runEventLoop() { return hooks_.run(); }

}  // namespace manovo2
