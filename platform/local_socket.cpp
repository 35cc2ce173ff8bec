#include "platform/local_socket.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/stable_hash.h"

namespace manovo2 {
namespace {

struct AbstractAddress {
  sockaddr_un address{};
  socklen_t length = 0;
};

// The leading 0 byte puts the name in the abstract namespace; the length
// given, not a terminating 0, ends it. nullopt, with errno ENAMETOOLONG, for
// a name that cannot be one.
std::optional<AbstractAddress> AddressOf(std::string_view name) {
  if (name.empty() || name.size() > kMaxSocketNameBytes) {
    errno = ENAMETOOLONG;
    return std::nullopt;
  }
  AbstractAddress result;
  result.address.sun_family = AF_UNIX;
  std::memcpy(result.address.sun_path + 1, name.data(), name.size());
  result.length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return result;
}

// How long a blocking connect may wait; at least a millisecond, since a
// zero timeout would wait for ever.
bool SetSendTimeout(int fd, std::chrono::steady_clock::duration left) {
  const auto micro = std::max<long long>(std::chrono::duration_cast<std::chrono::microseconds>(left).count(), 1000);
  const timeval timeout{static_cast<time_t>(micro / 1000000), static_cast<suseconds_t>(micro % 1000000)};
  return ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) == 0;
}

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

int UniqueFd::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

UniqueFd ListenOnName(std::string_view name) {
  const auto address = AddressOf(name);
  if (!address) return {};
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd.valid()) return {};
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address->address), address->length) != 0) return {};
  if (::listen(fd.get(), SOMAXCONN) != 0) return {};
  return fd;
}

UniqueFd ConnectToName(std::string_view name, std::chrono::milliseconds patience) {
  using Clock = std::chrono::steady_clock;
  const auto address = AddressOf(name);
  if (!address) return {};
  // A blocking connect waits in the kernel for room in the listener's queue,
  // for as long as SO_SNDTIMEO allows; a non-blocking one does not wait.
  const bool waits = patience.count() > 0;
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (waits ? 0 : SOCK_NONBLOCK), 0));
  if (!fd.valid()) return {};
  const Clock::time_point deadline = Clock::now() + patience;
  for (;;) {
    if (waits && !SetSendTimeout(fd.get(), deadline - Clock::now())) return {};
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address->address), address->length) == 0) break;
    if (errno == EINTR && Clock::now() < deadline) continue;
    if (errno == EAGAIN || errno == EINTR) errno = ETIMEDOUT;
    return {};
  }
  // Every later call on it is to have a deadline of its own.
  if (waits && ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) | O_NONBLOCK) != 0) return {};
  return fd;
}

std::optional<uid_t> PeerUid(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return std::nullopt;
  return credentials.uid;
}

std::string SocketNameForHome(uid_t uid, std::string_view home) {
  StableHash hash;
  for (const char c : home) hash.Add(static_cast<unsigned char>(c));
  return "manovo2-" + std::to_string(uid) + '-' + SixteenHexDigits(hash.Value());
}

std::string RandomSocketName(uid_t uid) {
  std::uint64_t random[2] = {};
  // getrandom() blocks only before the kernel's pool is ready, at early boot.
  if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) {
    // Still unlikely to be guessed in advance; the folder lock guards anyway.
    random[0] ^=
        std::uint64_t(::getpid()) << 32 ^ std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  return "manovo2-" + std::to_string(uid) + "-r" + SixteenHexDigits(random[0]) + SixteenHexDigits(random[1]);
}

}  // namespace manovo2
