// The Linux backend of the single-instance start: the instance name as a lock
// file, and the activation request over a local socket, both in the user's
// private instance folder (instance_folder.h).
#pragma once

#include <QLocalServer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/instance_entry.h"

class QLocalSocket;

namespace manovo2 {

// How long a second start waits for each answer of the running copy, so a
// hung copy cannot hang it.
inline constexpr std::chrono::milliseconds kReplyTimeout{5000};
// How long the running copy keeps a client that sends nothing.
inline constexpr std::chrono::milliseconds kIdleClientTimeout{3000};
// How long a second start waits for a running copy that holds the name but
// is still starting (or already ending) to listen.
inline constexpr std::chrono::milliseconds kStartupWait{2000};

// The instance name: an flock on a lock file. The kernel drops the lock
// when its process ends, however it ends, so a lock file left by a dead
// copy (whatever it holds, even nothing) is taken over at once. Works before
// any QCoreApplication exists.
class InstanceLock {
 public:
  explicit InstanceLock(const QString& lockFilePath);
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  // Removes the file when taken, then lets go of the lock.
  ~InstanceLock();

  // Taken: the file exists with mode 0600 until this object (or the process)
  // ends.
  LockOutcome tryTake();
  QString errorString() const { return error_; }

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
  ~ActivationClient();

  // False when nothing listens at socketPath (no copy, or a crashed one).
  bool connectTo(const QString& socketPath);
  // Each sends one request and waits for its "OK"; false on timeout, a
  // closed connection or another answer.
  bool requestShowAndRestore();
  bool requestForeground();
  QString errorString() const { return error_; }

 private:
  bool request(std::string_view bytes);

  std::unique_ptr<QLocalSocket> socket_;
  std::chrono::milliseconds replyTimeout_;
  QString error_;
};

// What the running copy does for a second start; the main window provides
// both. Each is answered only after it returns.
struct ActivationHandlers {
  // Show the main window on top and restore the program when minimized,
  // as the tray menu's "open" does; the tray icon stays as it is.
  std::function<void()> showAndRestore;
  // Ask the window manager to make the main window the active one.
  std::function<void()> takeForeground;
};

// The running copy's side: answers from its event loop and never blocks on a
// client. Clients that send garbage or too much are dropped, silent ones after
// kIdleClientTimeout.
class ActivationServer {
 public:
  explicit ActivationServer(ActivationHandlers handlers, std::chrono::milliseconds idleTimeout = kIdleClientTimeout);

  // Only call while holding the InstanceLock: a socket file left at
  // socketPath is taken to be a crashed copy's and removed first.
  bool listen(const QString& socketPath);
  QString errorString() const { return server_.errorString(); }

 private:
  void acceptPending();
  void serve(QLocalSocket* client);

  QLocalServer server_;
  ActivationHandlers handlers_;
  std::chrono::milliseconds idleTimeout_;
};

}  // namespace manovo2
