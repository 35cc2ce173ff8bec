#include "single_instance.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>

#include "instance_protocol.h"

namespace manovo2 {

// --- InstanceLock -----------------------------------------------------------

InstanceLock::InstanceLock(const QString& lockFilePath) : file_(lockFilePath) {}

LockOutcome InstanceLock::tryTake() {
  // QLockFile creates the file exclusively and flock()s it; a file whose
  // process is gone is removed and taken again inside tryLock(0). A live
  // holder keeps its flock, so it is never taken from it.
  if (file_.tryLock(0)) {
    // The folder is private already; the file is made so as well.
    QFile::setPermissions(file_.fileName(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return LockOutcome::Taken;
  }
  if (file_.error() == QLockFile::LockFailedError) {
    return LockOutcome::HeldByAnotherCopy;
  }
  error_ = QStringLiteral("cannot create the lock file %1").arg(file_.fileName());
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

bool ActivationClient::requestShowAndRestore() {
  return request(kActivateRequest);
}

bool ActivationClient::requestForeground() {
  return request(kForegroundRequest);
}

bool ActivationClient::request(std::string_view bytes) {
  QDeadlineTimer deadline(replyTimeout_);
  socket_->write(bytes.data(), qint64(bytes.size()));
  while (socket_->bytesToWrite() > 0) {
    if (!socket_->waitForBytesWritten(int(deadline.remainingTime()))) break;
  }
  QByteArray reply;
  while (reply.size() < qsizetype(kOkReply.size())) {
    if (socket_->bytesAvailable() == 0 &&
        !socket_->waitForReadyRead(int(deadline.remainingTime()))) {
      error_ = deadline.hasExpired()
                   ? QStringLiteral("the running copy did not answer within %1 ms")
                         .arg(replyTimeout_.count())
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
  ClientSession(QLocalSocket* client, const ActivationHandlers& handlers,
                std::chrono::milliseconds idleTimeout)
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
        case RequestReader::Step::Wait:
          idle_.start();
          return;
        case RequestReader::Step::ShowAndRestore:
          answer(handlers_.showAndRestore);
          break;
        case RequestReader::Step::TakeForeground:
          answer(handlers_.takeForeground);
          break;
        case RequestReader::Step::Done:
          client_->disconnectFromServer();  // after the replies are written
          return;
        case RequestReader::Step::Drop:
          client_->abort();
          return;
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


ActivationServer::ActivationServer(ActivationHandlers handlers,
                                   std::chrono::milliseconds idleTimeout)
    : handlers_(std::move(handlers)), idleTimeout_(idleTimeout) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  QObject::connect(&server_, &QLocalServer::newConnection, &server_,
                   [this] { acceptPending(); });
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
