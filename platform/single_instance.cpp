#include "platform/single_instance.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/instance_protocol.h"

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

LockOutcome InstanceLock::tryTake() {
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    const int fd = ::open(path_.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) break;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool held = errno == EWOULDBLOCK;
      ::close(fd);
      if (held) return LockOutcome::HeldByAnotherCopy;
      break;
    }
    if (StillNamed(fd, path_)) {
      ::fchmod(fd, 0600);  // the folder is private already; the file is too
      fd_ = fd;
      return LockOutcome::Taken;
    }
    ::close(fd);
  }
  error_ = QStringLiteral("cannot create the lock file %1").arg(QFile::decodeName(path_));
  return LockOutcome::Failed;
}

// --- ActivationClient -------------------------------------------------------

ActivationClient::ActivationClient(std::chrono::milliseconds replyTimeout)
    : socket_(std::make_unique<QLocalSocket>()), replyTimeout_(replyTimeout) {}

ActivationClient::~ActivationClient() = default;

bool ActivationClient::connectTo(const QString& socketPath) {
  socket_->connectToServer(socketPath);
  if (socket_->waitForConnected(int(replyTimeout_.count()))) return true;
  error_ = socket_->errorString();
  return false;
}

bool ActivationClient::requestShowAndRestore() { return request(kActivateRequest); }

bool ActivationClient::requestForeground() { return request(kForegroundRequest); }

bool ActivationClient::request(std::string_view bytes) {
  QDeadlineTimer deadline(replyTimeout_);
  socket_->write(bytes.data(), qint64(bytes.size()));
  while (socket_->bytesToWrite() > 0) {
    if (!socket_->waitForBytesWritten(int(deadline.remainingTime()))) break;
  }
  QByteArray reply;
  while (reply.size() < qsizetype(kOkReply.size())) {
    if (socket_->bytesAvailable() == 0 && !socket_->waitForReadyRead(int(deadline.remainingTime()))) {
      error_ = deadline.hasExpired()
                   ? QStringLiteral("the running copy did not answer within %1 ms").arg(replyTimeout_.count())
                   : socket_->errorString();
      return false;
    }
    reply += socket_->read(qint64(kOkReply.size()) - reply.size());
  }
  if (reply.toStdString() == kOkReply) return true;
  error_ = QStringLiteral("unexpected answer from the running copy");
  return false;
}

// --- ActivationServer -------------------------------------------------------

namespace {

// One connected client, from its first byte until it is done or dropped.
// Lives as the socket's child, so it ends with it.
class ClientSession : public QObject {
 public:
  ClientSession(QLocalSocket* client, const ActivationHandlers& handlers, std::chrono::milliseconds idleTimeout)
      : QObject(client), client_(client), handlers_(handlers) {
    // Qt reads ahead into this buffer; keep it no larger than a request.
    client_->setReadBufferSize(qint64(kMaxRequestBytes) + 1);
    idle_.setSingleShot(true);
    idle_.setInterval(idleTimeout);
    connect(&idle_, &QTimer::timeout, client_, &QLocalSocket::abort);
    connect(client_, &QLocalSocket::disconnected, client_, &QObject::deleteLater);
    connect(client_, &QLocalSocket::readyRead, this, &ClientSession::readRequests);
    // A request may have arrived (and readyRead been emitted unheard) before
    // this connection was taken; a second start would then wait in vain.
    if (client_->bytesAvailable() > 0) {
      readRequests();
    } else {
      idle_.start();
    }
  }

 private:
  void readRequests() {
    reader_.append(client_->readAll().toStdString());
    for (;;) {
      switch (reader_.next()) {
        case RequestReader::Step::Wait: idle_.start(); return;
        case RequestReader::Step::ShowAndRestore: answer(handlers_.showAndRestore); break;
        case RequestReader::Step::TakeForeground: answer(handlers_.takeForeground); break;
        case RequestReader::Step::Done:
          client_->disconnectFromServer();  // after the replies are written
          return;
        case RequestReader::Step::Drop: client_->abort(); return;
      }
    }
  }

  // The reply goes only once the handler is done: that is what the second
  // start waits for.
  void answer(const std::function<void()>& handler) {
    if (handler) handler();
    client_->write(kOkReply.data(), qint64(kOkReply.size()));
    client_->flush();  // out now, even if the loop ends right after a handler
  }

  QLocalSocket* client_;
  const ActivationHandlers& handlers_;
  RequestReader reader_;
  QTimer idle_;
};

}  // namespace

ActivationServer::ActivationServer(ActivationHandlers handlers, std::chrono::milliseconds idleTimeout)
    : handlers_(std::move(handlers)), idleTimeout_(idleTimeout) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] { acceptPending(); });
}

bool ActivationServer::listen(const QString& socketPath) {
  // listen() would bind over a stale socket and even take a live server's
  // name; the lock has already told us no live copy owns this one.
  QLocalServer::removeServer(socketPath);
  return server_.listen(socketPath);
}

void ActivationServer::acceptPending() {
  while (QLocalSocket* client = server_.nextPendingConnection()) serve(client);
}

void ActivationServer::serve(QLocalSocket* client) {
  new ClientSession(client, handlers_, idleTimeout_);  // owned by client
}

}  // namespace manovo2
