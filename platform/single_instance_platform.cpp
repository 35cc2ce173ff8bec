#include "platform/single_instance_platform.h"

#include <QDeadlineTimer>

#include <unistd.h>

#include <algorithm>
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

QString Text(const std::string& text) { return QString::fromLocal8Bit(text.data(), qsizetype(text.size())); }

std::chrono::milliseconds Remaining(const QDeadlineTimer& deadline) {
  return std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0));
}

}  // namespace

LocalInstancePlatform::LocalInstancePlatform(InstanceOptions options) : options_(std::move(options)) {}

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
  sharedName_ = place.socketName;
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
    // With the lock taken this is the first copy, unless a copy of this user
    // that has no lock holds the name: one look tells, without waiting for
    // a holder that may never answer (another user's squat).
    const std::optional<uid_t> owner = ListenerUid(place.socketName, lock_ ? 0ms : options_.startupWait);
    if (owner == ::getuid()) {  // a copy that has no folder lock
      lock_.reset();
      lockFilePath_.clear();
      socketName_ = place.socketName;
      return LockOutcome::kHeldByAnotherCopy;
    }
    if (lock_) return ListenOnANameOfItsOwn();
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

// The user-wide name is held by another user, or by something that does
// not answer: the lock alone keeps this user to one copy, and later starts
// read this copy's own name from the lock file.
LockOutcome LocalInstancePlatform::ListenOnANameOfItsOwn() {
  const std::string ownName = RandomSocketName(::getuid());
  listener_ = ListenOnName(ownName);
  if (!listener_.valid()) {
    Report(QStringLiteral("later starts cannot reach this copy: %1").arg(ErrorText(errno)));
    return LockOutcome::kTaken;
  }
  Announce(ownName);
  return LockOutcome::kTaken;
}

std::optional<uid_t> LocalInstancePlatform::ListenerUid(const std::string& socketName, std::chrono::milliseconds wait) {
  QDeadlineTimer deadline(wait);
  for (;;) {
    const UniqueFd probe = ConnectToName(socketName, Remaining(deadline));
    if (probe.valid()) return PeerUid(probe.get());
    // Between its bind and its listen a copy refuses connections: wait. A
    // full queue has had its wait already.
    if (errno != ECONNREFUSED || deadline.hasExpired()) return std::nullopt;
    std::this_thread::sleep_for(kConnectRetryInterval);
  }
}

void LocalInstancePlatform::Announce(const std::string& socketName) {
  if (lock_ && !lock_->RecordSocketName(socketName)) {
    Report(QStringLiteral("later starts cannot reach this copy: cannot write %1").arg(lockFilePath_));
  }
}

// The copy that holds the lock listens on the name it recorded, and every
// first copy listens on the user-wide name when it can: a copy that could
// not record its name (the lock file is no regular file, the disk is full)
// is found there.
std::vector<std::string> LocalInstancePlatform::RunningCopysSocketNames() const {
  if (!socketName_.empty()) return {socketName_};
  const std::string recorded = InstanceLock::RecordedSocketName(lockFilePath_);
  if (recorded.empty() || recorded == sharedName_) return {sharedName_};
  return {recorded, sharedName_};
}

bool LocalInstancePlatform::FindRunningCopy() {
  // The copy holding the lock may not have written its socket's name yet,
  // nor be listening.
  QDeadlineTimer deadline(options_.startupWait);
  QStringList problems;  // one for each name tried last
  for (;;) {
    problems.clear();
    for (const std::string& name : RunningCopysSocketNames()) {
      client_.emplace(options_.replyTimeout);
      if (client_->ConnectTo(name, Remaining(deadline))) return true;
      problems << client_->errorString();
    }
    if (deadline.hasExpired()) break;
    std::this_thread::sleep_for(kConnectRetryInterval);
  }
  ReportNoCopyReached(problems);
  return false;
}

void LocalInstancePlatform::ReportNoCopyReached(const QStringList& problems) const {
  const QString holder = lockFilePath_.isEmpty() ? QStringLiteral("the socket name %1").arg(Text(socketName_))
                                                 : QStringLiteral("the lock %1").arg(lockFilePath_);
  Report(QStringLiteral("a running copy holds %1, but none answered within %2 ms: %3. A copy in another network "
                        "namespace (a container, a sandbox) cannot be reached from here: start Manovo2 there, or "
                        "end that copy and start again")
             .arg(holder)
             .arg(options_.startupWait.count())
             .arg(problems.join(QStringLiteral("; "))));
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

// The socket listens since the lock was taken.
std::unique_ptr<ActivationServer> LocalInstancePlatform::AnswerSecondStarts(RunningCopy& copy) {
  auto server = std::make_unique<ActivationServer>(copy, options_.requestDeadline);
  if (listener_.valid()) server->Serve(std::move(listener_));
  return server;
}

}  // namespace manovo2
