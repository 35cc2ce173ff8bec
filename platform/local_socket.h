// Stream sockets in Linux's abstract AF_UNIX namespace: a name there is no
// file, so nothing in the file system can take it over, and it is gone the
// moment its last socket closes, however its process ended. Any local
// process may connect or bind any name, so each side checks the other's uid
// (SO_PEERCRED).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace manovo2 {

// A file descriptor closed with its owner.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  ~UniqueFd();

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release();

 private:
  int fd_ = -1;
};

// The longest name the abstract namespace takes (sun_path less its first 0).
inline constexpr std::size_t kMaxSocketNameBytes = 107;

// A listening socket (close-on-exec, non-blocking) bound to `name`, or an
// invalid one with errno set: EADDRINUSE when another socket holds the name.
UniqueFd ListenOnName(std::string_view name);
// A connected socket (close-on-exec, non-blocking) to whoever listens on
// `name`, or an invalid one with errno set: ECONNREFUSED when nobody
// listens, ETIMEDOUT when the listener's queue of waiting connections stayed
// full for `patience` (its owner does not accept: stopped, hung, flooded, or
// another user who squats the name). With no patience it does not wait.
UniqueFd ConnectToName(std::string_view name, std::chrono::milliseconds patience = {});
// The uid of the process at the other end of a connected socket.
std::optional<uid_t> PeerUid(int fd);

// "manovo2-<uid>-<16 hex digits>", the hex naming `home`: the same for every
// start of one user with one home, whatever else its environment says.
std::string SocketNameForHome(uid_t uid, std::string_view home);
// "manovo2-<uid>-r<32 random hex digits>": a name nobody can hold in advance.
std::string RandomSocketName(uid_t uid);

}  // namespace manovo2
