#include "platform/single_instance.h"

#include <QFile>
#include <QSocketNotifier>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "desktop/second_start.h"

namespace manovo2 {

// --- InstanceLock -----------------------------------------------------------

namespace {

// How often a lock file removed by an ending copy between our open and our
// lock is tried again.
constexpr int kLockAttempts = 10;

// Whether the file open as fd still has this name: a copy that was ending
// may have removed it after we opened it, and a lock on a removed file
// guards nothing.
bool StillNamed(int fd, const QByteArray& path) {
  struct stat opened {
  }, named{};
  return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

}  // namespace

InstanceLock::InstanceLock(const QString& lockFilePath) : path_(QFile::encodeName(lockFilePath)) {}

InstanceLock::~InstanceLock() {
  if (fd_ < 0) return;
  // Removed while still locked, so a start that opened it before sees it
  // gone (StillNamed) and tries again.
  ::unlink(path_.constData());
  ::close(fd_);
}

LockOutcome InstanceLock::TryTake() {
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    const int fd = ::open(path_.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) break;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool held = errno == EWOULDBLOCK;
      ::close(fd);
      if (held) return LockOutcome::kHeldByAnotherCopy;
      break;
    }
    if (StillNamed(fd, path_)) {
      ::fchmod(fd, 0600);  // the folder is private already; the file is too
      fd_ = fd;
      return LockOutcome::kTaken;
    }
    ::close(fd);
  }
  error_ = QStringLiteral("cannot create the lock file %1").arg(QFile::decodeName(path_));
  return LockOutcome::kFailed;
}

bool InstanceLock::RecordSocketName(std::string_view socketName) {
  if (fd_ < 0) return false;
  const std::string line = std::string(socketName) + '\n';
  // Written in one call at the start: a reader sees the whole line or none.
  return ::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, line.data(), line.size(), 0) == ssize_t(line.size());
}

std::string InstanceLock::RecordedSocketName(const QString& lockFilePath) {
  const int fd = ::open(QFile::encodeName(lockFilePath).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  char text[kMaxSocketNameBytes + 1];
  const ssize_t got = ::pread(fd, text, sizeof text, 0);
  ::close(fd);
  if (got <= 0) return {};
  const std::string_view read(text, std::size_t(got));
  const std::size_t end = read.find('\n');
  return end == std::string_view::npos ? std::string() : std::string(read.substr(0, end));
}

// --- ActivationClient -------------------------------------------------------

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? int(left) : 0;
}

// Waits for `events` on fd until the deadline; false on timeout.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd entry{fd, events, 0};
    const int ready = ::poll(&entry, 1, MillisecondsLeft(deadline));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

}  // namespace

ActivationClient::ActivationClient(std::chrono::milliseconds replyTimeout) : replyTimeout_(replyTimeout) {}

bool ActivationClient::ConnectTo(std::string_view socketName, std::chrono::milliseconds patience) {
  const QString name = QString::fromLocal8Bit(socketName.data(), qsizetype(socketName.size()));
  socket_ = ConnectToName(socketName, patience);
  if (!socket_.valid()) {
    switch (errno) {
      case ECONNREFUSED: error_ = QStringLiteral("nothing listens on %1").arg(name); break;
      case ETIMEDOUT:
        error_ = QStringLiteral("%1 did not accept the connection, its queue stayed full").arg(name);
        break;
      default: error_ = QStringLiteral("%1: %2").arg(name, QString::fromLocal8Bit(std::strerror(errno)));
    }
    return false;
  }
  // Anyone can listen on any abstract name: only a copy of this user counts.
  const std::optional<uid_t> owner = PeerUid(socket_.get());
  if (owner != ::getuid()) {
    socket_ = UniqueFd();
    error_ = QStringLiteral("%1 belongs to another user (uid %2)").arg(name).arg(owner ? qint64(*owner) : -1);
    return false;
  }
  return true;
}

bool ActivationClient::RequestShowAndRestore() { return Request(kActivateRequest); }

bool ActivationClient::RequestForeground(std::string_view activationToken) {
  return Request(ForegroundRequest(activationToken));
}

bool ActivationClient::Request(std::string_view bytes) {
  const Clock::time_point deadline = Clock::now() + replyTimeout_;
  const auto timedOut = [&] {
    error_ = QStringLiteral("the running copy did not answer within %1 ms").arg(replyTimeout_.count());
    return false;
  };
  const auto failed = [&](int error) {
    error_ = error == 0 ? QStringLiteral("the running copy closed the connection")
                        : QString::fromLocal8Bit(std::strerror(error));
    return false;
  };
  while (!bytes.empty()) {
    if (!WaitFor(socket_.get(), POLLOUT, deadline)) return timedOut();
    const ssize_t sent = ::send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (sent < 0) return failed(errno);
    bytes.remove_prefix(std::size_t(sent));
  }
  std::string reply;
  while (reply.size() < kOkReply.size()) {
    if (!WaitFor(socket_.get(), POLLIN, deadline)) return timedOut();
    char buffer[8];
    const ssize_t got = ::recv(socket_.get(), buffer, kOkReply.size() - reply.size(), MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (got <= 0) return failed(got == 0 ? 0 : errno);
    reply.append(buffer, std::size_t(got));
  }
  if (reply == kOkReply) return true;
  error_ = QStringLiteral("unexpected answer from the running copy");
  return false;
}

// --- ActivationServer -------------------------------------------------------

namespace {

// How soon a listener that ran out of file descriptors looks again.
constexpr std::chrono::milliseconds kAcceptRetry{200};
// Connections taken per wake-up, so a flood cannot starve the window.
constexpr int kAcceptsPerWakeUp = 64;

// One connected client, from its first byte until it is done or dropped.
class ClientSession : public QObject {
 public:
  ClientSession(UniqueFd client, RunningCopy& copy, std::chrono::milliseconds requestDeadline,
                std::function<void()> ended, QObject* parent)
      : QObject(parent),
        client_(std::move(client)),
        notifier_(client_.get(), QSocketNotifier::Read),
        copy_(copy),
        ended_(std::move(ended)) {
    deadline_.setSingleShot(true);
    deadline_.setInterval(requestDeadline);
    connect(&deadline_, &QTimer::timeout, this, &ClientSession::End);
    connect(&notifier_, &QSocketNotifier::activated, this, &ClientSession::ReadRequests);
    deadline_.start();
    // A request may be waiting already; the notifier reports it.
  }

 private:
  // The bytes a client sends never move its deadline: only an answer does,
  // which gives the next request its own.
  void ReadRequests() {
    char bytes[kMaxRequestBytes + 1];
    const ssize_t got = ::recv(client_.get(), bytes, sizeof bytes, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (got <= 0) return End();
    reader_.Append(std::string_view(bytes, std::size_t(got)));
    const auto answer = [this] {
      deadline_.start();
      return SendOk();
    };
    if (!AnswerRequests(reader_, copy_, answer)) return End();
  }

  bool SendOk() {
    return ::send(client_.get(), kOkReply.data(), kOkReply.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
           ssize_t(kOkReply.size());
  }

  void End() {
    if (!client_.valid()) return;
    notifier_.setEnabled(false);
    deadline_.stop();
    client_ = UniqueFd();
    ended_();
    deleteLater();
  }

  UniqueFd client_;
  QSocketNotifier notifier_;
  RunningCopy& copy_;
  std::function<void()> ended_;
  RequestReader reader_;
  QTimer deadline_;
};

}  // namespace

ActivationServer::ActivationServer(RunningCopy& copy, std::chrono::milliseconds requestDeadline, int maxClients)
    : copy_(copy), requestDeadline_(requestDeadline), maxClients_(maxClients) {
  acceptRetry_.setSingleShot(true);
  acceptRetry_.setInterval(kAcceptRetry);
  QObject::connect(&acceptRetry_, &QTimer::timeout, &sessions_, [this] {
    notifier_->setEnabled(true);
    AcceptPending();
  });
}

ActivationServer::~ActivationServer() = default;

bool ActivationServer::Listen(std::string_view socketName) {
  UniqueFd listener = ListenOnName(socketName);
  if (!listener.valid()) {
    error_ = QStringLiteral("cannot listen on %1: %2")
                 .arg(QString::fromLocal8Bit(socketName.data(), qsizetype(socketName.size())),
                      QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  Serve(std::move(listener));
  return true;
}

void ActivationServer::Serve(UniqueFd listener) {
  listener_ = std::move(listener);
  notifier_ = std::make_unique<QSocketNotifier>(listener_.get(), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, &sessions_, [this] { AcceptPending(); });
}

void ActivationServer::AcceptPending() {
  const uid_t self = ::getuid();
  for (int accepted = 0; accepted < kAcceptsPerWakeUp; ++accepted) {
    UniqueFd client(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!client.valid()) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      // Out of file descriptors or memory: the connection stays queued, and
      // so does the listener; look again once some may be free.
      notifier_->setEnabled(false);
      acceptRetry_.start();
      return;
    }
    // Closing a connection at once tells its sender there is no answer.
    if (clients_ >= maxClients_ || PeerUid(client.get()) != self) continue;
    ++clients_;
    new ClientSession(
        std::move(client), copy_, requestDeadline_, [this] { --clients_; }, &sessions_);
  }
}

}  // namespace manovo2
