// Small fixtures shared by the single-instance backend tests.
#pragma once

#include <QString>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/local_socket.h"

namespace manovo2::testing_support {

// The unprivileged user that root's tests act as.
inline constexpr uid_t kNobody = 65534;

// Permission bits of path itself, or -1 when it does not exist.
inline int ModeOf(const QString& path) {
  struct stat info {};
  if (::lstat(path.toLocal8Bit().constData(), &info) != 0) return -1;
  return int(info.st_mode & 0777);
}

// A client that speaks raw bytes, as any local process of the user can.
class RawClient {
 public:
  bool ConnectTo(std::string_view socketName) {
    fd_ = ConnectToName(socketName);
    return fd_.valid();
  }
  // Sends what the socket takes now; the rest is dropped.
  void send(std::string_view bytes) {
    [[maybe_unused]] const ssize_t sent = ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }
  // Reads until the peer hangs up or `limit` ms pass (0: what is there now);
  // what came meanwhile.
  std::string readUntilClosed(int limit) {
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit);
    do {
      pollfd entry{fd_.get(), POLLIN, 0};
      if (::poll(&entry, 1, limit == 0 ? 0 : 20) <= 0) continue;
      char buffer[256];
      const ssize_t got = ::recv(fd_.get(), buffer, sizeof buffer, MSG_DONTWAIT);
      if (got <= 0) {
        closed_ = true;
        break;
      }
      received.append(buffer, std::size_t(got));
    } while (std::chrono::steady_clock::now() < deadline);
    return received;
  }
  bool closed() const { return closed_; }
  int fd() const { return fd_.get(); }

 private:
  UniqueFd fd_;
  bool closed_ = false;
};

// A socket listening on an abstract name whose queue of waiting
// connections is full: what another user who squats a name, or a copy that
// is stopped (SIGSTOP) and flooded, leaves for a connect to meet.
class FullQueueListener {
 public:
  explicit FullQueueListener(std::string_view name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    name.copy(address.sun_path + 1, sizeof address.sun_path - 1);
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const auto* at = reinterpret_cast<const sockaddr*>(&address);
    listener_ = UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // A backlog of 0 holds one waiting connection: ours.
    if (::bind(listener_.get(), at, length) != 0 || ::listen(listener_.get(), 0) != 0) return;
    waiting_ = UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (::connect(waiting_.get(), at, length) != 0) return;
    // Full once a further connect would have to wait.
    const UniqueFd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    full_ = ::connect(probe.get(), at, length) != 0 && errno == EAGAIN;
  }
  bool full() const { return full_; }

 private:
  UniqueFd listener_;
  UniqueFd waiting_;
  bool full_ = false;
};

// Runs `body` in a child process as user nobody; its exit code, or -1 when
// this process cannot act as another user (not root).
inline int RunAsNobody(const std::function<int()>& body) {
  if (::geteuid() != 0) return -1;
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(120);
    ::_exit(body());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 120) return -1;
  return WEXITSTATUS(status);
}

}  // namespace manovo2::testing_support
