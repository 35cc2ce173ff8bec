#include "instance_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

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
    return path + " is open to group or others (mode " +
           OctalMode(info.st_mode) + ")";
  }
  return {};
}

InstanceFolder ResolveInstanceFolder(std::string_view xdgRuntimeDir,
                                     std::string_view fallbackBase, uid_t uid) {
  const std::string xdg(xdgRuntimeDir);
  if (xdg.starts_with('/') && PrivateFolderProblem(xdg, uid).empty()) {
    return {xdg, {}};
  }
  std::string folder(fallbackBase);
  folder += '/';
  folder += kFallbackFolderPrefix;
  folder += std::to_string(uid);
  // mkdir never replaces what is there; whatever is there is checked below.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return {{}, folder + " cannot be created: " + std::strerror(errno)};
  }
  if (std::string problem = PrivateFolderProblem(folder, uid); !problem.empty()) {
    return {{}, std::move(problem)};
  }
  return {folder, {}};
}

InstanceFolder InstanceFolderForThisUser() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  return ResolveInstanceFolder(xdg ? xdg : "", "/tmp", ::getuid());
}

std::string LockFilePath(const std::string& folder) {
  return folder + '/' + std::string(kInstanceName) + ".lock";
}

std::string SocketPath(const std::string& folder) {
  return folder + '/' + std::string(kInstanceName) + ".socket";
}

}  // namespace manovo2
