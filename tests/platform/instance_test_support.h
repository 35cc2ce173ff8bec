// Small fixtures shared by the single-instance backend tests.
#pragma once

#include <QString>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace manovo2::testing_support {

// Leaves a socket file that nobody listens on, as a crashed copy does.
inline bool LeaveStaleSocket(const QString& path) {
  const QByteArray name = path.toLocal8Bit();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (size_t(name.size()) >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

// Permission bits of path itself, or -1 when it does not exist.
inline int ModeOf(const QString& path) {
  struct stat info {};
  if (::lstat(path.toLocal8Bit().constData(), &info) != 0) return -1;
  return int(info.st_mode & 0777);
}

}  // namespace manovo2::testing_support
