#include "platform/single_instance_platform.h"

#include <QDeadlineTimer>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/x11_startup_notification.h"

namespace manovo2 {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kConnectRetryInterval = 20ms;

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

LocalInstancePlatform::LocalInstancePlatform(FirstCopyHooks hooks, InstanceOptions options)
    : hooks_(std::move(hooks)), options_(std::move(options)) {}

LocalInstancePlatform::~LocalInstancePlatform() = default;

void LocalInstancePlatform::Report(const QString& problem) const {
  if (options_.report) {
    options_.report(problem);
    return;
  }
  std::fprintf(stderr, "Manovo2: %s\n", problem.toLocal8Bit().constData());
}

// The lock file in the home's private folder comes first: nobody else can
// make or hold it. The user-wide socket name comes second.
LockOutcome LocalInstancePlatform::TakeInstanceLock() {
  const InstancePlace place = InstancePlaceForThisUser();
  QString folderProblem = QString::fromStdString(place.folder.error);
  if (place.folder.ok()) {
    lockFilePath_ = QString::fromStdString(LockFilePath(place.folder.path));
    lock_.emplace(lockFilePath_);
    switch (lock_->TryTake()) {
      case LockOutcome::kHeldByAnotherCopy: lock_.reset(); return LockOutcome::kHeldByAnotherCopy;
      case LockOutcome::kTaken: break;
      case LockOutcome::kFailed:
        folderProblem = lock_->errorString();
        lock_.reset();
        lockFilePath_.clear();
        break;
    }
  }
  return TakeUserWideName(place, folderProblem);
}

// Every first copy also listens on the user-wide name, so that a start that
// cannot use the folder (or finds it only later) still meets it; where the
// folder cannot be used, that name alone is the lock.
LockOutcome LocalInstancePlatform::TakeUserWideName(const InstancePlace& place, const QString& folderProblem) {
  listener_ = ListenOnName(place.socketName);
  if (listener_.valid()) {
    Announce(place.socketName);
    return LockOutcome::kTaken;
  }
  const int listenError = errno;
  if (listenError == EADDRINUSE) {
    const std::optional<uid_t> owner = ListenerUid(place.socketName);
    if (owner == ::getuid()) {  // a copy that has no folder lock
      lock_.reset();
      lockFilePath_.clear();
      socketName_ = place.socketName;
      return LockOutcome::kHeldByAnotherCopy;
    }
    if (lock_) {
      // Another user holds the name: the lock alone keeps this user to one
      // copy, and later starts read this name from the lock file.
      const std::string ownName = RandomSocketName(::getuid());
      listener_ = ListenOnName(ownName);
      if (!listener_.valid()) {
        Report(QStringLiteral("later starts cannot reach this copy: %1").arg(ErrorText(errno)));
        return LockOutcome::kTaken;
      }
      Announce(ownName);
      return LockOutcome::kTaken;
    }
    const QString holder =
        owner ? QStringLiteral("another user (uid %1)").arg(*owner) : QStringLiteral("a program that does not answer");
    Report(QStringLiteral("running without the single-instance check: %1; and %2 holds the socket name "
                          "later starts would find this copy by. To have the check back, let HOME name a "
                          "folder of your own that you can write to")
               .arg(folderProblem, holder));
    return LockOutcome::kFailed;
  }
  if (lock_) {
    Report(QStringLiteral("later starts cannot reach this copy: %1").arg(ErrorText(listenError)));
    return LockOutcome::kTaken;
  }
  Report(QStringLiteral("running without the single-instance check: %1; and no socket can be made: %2")
             .arg(folderProblem, ErrorText(listenError)));
  return LockOutcome::kFailed;
}

std::optional<uid_t> LocalInstancePlatform::ListenerUid(const std::string& socketName) const {
  // Between its bind and its listen a copy refuses connections: wait.
  QDeadlineTimer deadline(options_.startupWait);
  for (;;) {
    const UniqueFd probe = ConnectToName(socketName);
    if (probe.valid()) return PeerUid(probe.get());
    if (deadline.hasExpired()) return std::nullopt;
    std::this_thread::sleep_for(kConnectRetryInterval);
  }
}

void LocalInstancePlatform::Announce(const std::string& socketName) {
  if (lock_ && !lock_->RecordSocketName(socketName)) {
    Report(QStringLiteral("later starts cannot reach this copy: cannot write %1").arg(lockFilePath_));
  }
}

std::string LocalInstancePlatform::RunningCopysSocketName() const {
  if (!socketName_.empty()) return socketName_;
  return InstanceLock::RecordedSocketName(lockFilePath_);
}

bool LocalInstancePlatform::FindRunningCopy() {
  // The copy holding the lock may not have written its socket's name yet.
  // Not found after the wait is the normal case for a copy that is ending.
  QDeadlineTimer deadline(options_.startupWait);
  for (;;) {
    client_.emplace(options_.replyTimeout);
    const std::string socketName = RunningCopysSocketName();
    if (!socketName.empty() && client_->ConnectTo(socketName)) return true;
    if (deadline.hasExpired()) return false;
    std::this_thread::sleep_for(kConnectRetryInterval);
  }
}

bool LocalInstancePlatform::SendActivationAndWait() {
  if (client_->RequestShowAndRestore()) return true;
  Report(QStringLiteral("the running copy was not activated: %1").arg(client_->errorString()));
  return false;
}

void LocalInstancePlatform::GiveForegroundToRunningCopy() {
  // On X11 only the window's own process can ask the window manager for the
  // focus, so this asks the running copy to take it.
  // A Wayland launcher hands its activation token to the program it starts;
  // the running copy needs it to be allowed the focus.
  const std::string token = LaunchToken(std::getenv("XDG_ACTIVATION_TOKEN"), std::getenv("DESKTOP_STARTUP_ID"));
  if (!client_->RequestForeground(token)) {
    Report(QStringLiteral("the running copy did not take the foreground: %1").arg(client_->errorString()));
    EndLaunch();
  }
}

// A second start builds no Qt application, so the environment still holds
// the launcher's id.
void LocalInstancePlatform::EndLaunch() {
  if (const char* id = std::getenv("DESKTOP_STARTUP_ID")) EndStartupNotification(id);
}

void LocalInstancePlatform::InitializeApplication() { hooks_.initialize(); }

void LocalInstancePlatform::CreateWindows() { runningCopy_ = &hooks_.createWindows(); }

// The socket listens since the lock was taken; starts that came meanwhile
// wait in its queue and are answered now.
void LocalInstancePlatform::StartAnsweringSecondStarts() {
  server_ = std::make_unique<ActivationServer>(*runningCopy_, options_.idleClientTimeout);
  if (listener_.valid()) server_->Serve(std::move(listener_));
}

int LocalInstancePlatform::RunEventLoop() { return hooks_.run(); }

}  // namespace manovo2
