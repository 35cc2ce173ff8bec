// The Linux backend of the single-instance start: the instance name as a lock
// file in the user's private instance folder, and the activation request over
// a socket in the abstract namespace (instance_folder.h, local_socket.h). What
// the requests mean is decided in desktop/second_start.h.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "desktop/second_start.h"
#include "platform/local_socket.h"

class QSocketNotifier;

namespace manovo2 {

// How long a second start waits for each answer of the running copy, so a
// hung copy cannot hang it.
inline constexpr std::chrono::milliseconds kReplyTimeout{5000};
// How long the running copy waits for each whole request of a client, from
// the accept or from its answer to the request before, whatever the client
// sends meanwhile: a valid exchange takes a few milliseconds.
inline constexpr std::chrono::milliseconds kRequestDeadline{2000};
// How long a second start waits for a running copy that holds the name but
// is still starting (or already ending) to listen, or whose queue is full.
inline constexpr std::chrono::milliseconds kStartupWait{2000};
// How many clients the running copy serves at once; more are hung up on at
// once, so a flood of connections cannot use up its file descriptors.
inline constexpr int kMaxClients = 32;

// The instance name: an flock on a lock file. The kernel drops the lock
// when its process ends, however it ends, so a lock file left by a dead
// copy (whatever it holds, even nothing) is taken over at once. Works before
// any QCoreApplication exists. The holder writes the name of its socket into
// the file, for later starts to find it by.
class InstanceLock {
 public:
  explicit InstanceLock(const QString& lockFilePath);
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  // Removes the file when taken, then lets go of the lock.
  ~InstanceLock();

  // Taken: the file exists with mode 0600 until this object (or the process)
  // ends.
  LockOutcome TryTake();
  QString errorString() const { return error_; }

  // Only while taken: the file then holds "<socketName>\n".
  bool RecordSocketName(std::string_view socketName);
  // The name the holder of the lock file at `lockFilePath` recorded; "" when
  // it has not done so yet (or there is no such file).
  static std::string RecordedSocketName(const QString& lockFilePath);

 private:
  QByteArray path_;
  int fd_ = -1;
  QString error_;
};

// A second start's side of the exchange: blocking calls with deadlines, no
// event loop and no QCoreApplication needed.
class ActivationClient {
 public:
  explicit ActivationClient(std::chrono::milliseconds replyTimeout = kReplyTimeout);

  // False when nothing of this user listens on socketName: no copy, a
  // crashed one, or a socket of another user; also when the listener's queue
  // stays full for `patience` (a copy that is stopped or flooded, or a
  // squatter that never accepts).
  bool ConnectTo(std::string_view socketName, std::chrono::milliseconds patience = {});
  // Each sends one request and waits for its "OK"; false on timeout, a
  // closed connection or another answer.
  bool RequestShowAndRestore();
  // With the launcher's activation token, when there is a valid one, so a
  // Wayland compositor lets the running copy take the focus.
  bool RequestForeground(std::string_view activationToken = {});
  QString errorString() const { return error_; }

 private:
  bool Request(std::string_view bytes);

  UniqueFd socket_;
  std::chrono::milliseconds replyTimeout_;
  QString error_;
};

// The running copy's side: answers from its event loop and never blocks on a
// client. Clients of another user, and those that send garbage or too much,
// are dropped, and so is one whose request is not whole by its deadline
// (kRequestDeadline), so no client can hold a place for long. Running out of
// file descriptors never ends the listening: the waiting connections are
// taken once some are free again.
class ActivationServer {
 public:
  explicit ActivationServer(RunningCopy& copy, std::chrono::milliseconds requestDeadline = kRequestDeadline,
                            int maxClients = kMaxClients);
  ~ActivationServer();

  // Listens on socketName; false with errorString() when it cannot.
  bool Listen(std::string_view socketName);
  // Serves a socket that already listens.
  void Serve(UniqueFd listener);
  QString errorString() const { return error_; }
  int clientCount() const { return clients_; }

 private:
  void AcceptPending();

  RunningCopy& copy_;
  std::chrono::milliseconds requestDeadline_;
  int maxClients_;
  int clients_ = 0;
  UniqueFd listener_;
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer acceptRetry_;
  QObject sessions_;  // parent of the client sessions
  QString error_;
};

}  // namespace manovo2
