#include "platform/instance_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/home_folder.h"
#include "platform/local_socket.h"
#include "platform/path_names.h"

namespace manovo2 {
namespace {

std::string OctalMode(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

}  // namespace

std::string PrivateFolderProblem(const std::string& path, uid_t uid) {
  // lstat: a link could point anywhere, also after we checked its target.
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) {
    return path + " cannot be read: " + std::strerror(errno);
  }
  if (S_ISLNK(info.st_mode)) return path + " is a symbolic link";
  if (!S_ISDIR(info.st_mode)) return path + " is not a folder";
  if (info.st_uid != uid) {
    return path + " belongs to uid " + std::to_string(info.st_uid);
  }
  if ((info.st_mode & 077) != 0) {
    return path + " is open to group or others (mode " + OctalMode(info.st_mode) + ")";
  }
  // Owning a folder is not enough to make files in it (mode 0500).
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return path + " is not writable";
  }
  return {};
}

std::string NormalHome(std::string_view home) {
  if (!home.starts_with('/')) return {};
  std::string normal = NormalPath(home);
  while (normal.size() > 1 && normal.ends_with('/')) normal.pop_back();
  return normal;
}

InstanceFolder ResolveInstanceFolder(std::string_view home, uid_t uid) {
  const std::string normalHome = NormalHome(home);
  if (normalHome.empty()) return {{}, std::string(kNoHomeProblem)};
  const std::string folder = (normalHome == "/" ? "" : normalHome) + "/.local/state/" + std::string(kStateFolderName);
  struct stat info;
  if (::lstat(folder.c_str(), &info) != 0) {
    if (!MayMakeFolder(folder, uid)) return {{}, folder + " would be made in a folder of another user"};
    // Each folder is private; the check below reports any failure.
    MakeFolders(folder, 0700);
  }
  std::string problem = PrivateFolderProblem(folder, uid);
  if (problem.empty()) return {folder, {}};
  return {{}, std::move(problem)};
}

InstancePlace InstancePlaceForThisUser() {
  const uid_t uid = ::getuid();
  const std::string home = OwnHome();
  return {ResolveInstanceFolder(home, uid), SocketNameForHome(uid, home)};
}

std::string LockFilePath(const std::string& folder) { return folder + '/' + std::string(kInstanceName) + ".lock"; }

}  // namespace manovo2
