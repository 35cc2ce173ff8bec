#include "platform/instance_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <vector>

namespace manovo2 {
namespace {

std::string OctalMode(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

bool IsAbsolute(std::string_view path) { return path.starts_with('/'); }

// Creates path and its missing parents, each private; what exists is kept.
// Each folder is checked afterwards, so a failure here needs no report.
void MakeFolders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0700);
  }
  ::mkdir(path.c_str(), 0700);
}

std::string StateFolder(const InstanceEnvironment& environment) {
  std::string base;
  if (IsAbsolute(environment.xdgStateHome)) {
    base = environment.xdgStateHome;
  } else if (IsAbsolute(environment.home)) {
    base = std::string(environment.home) + "/.local/state";
  } else {
    return {};
  }
  return base + '/' + std::string(kStateFolderName);
}

std::string TemporaryFolder(const InstanceEnvironment& environment, uid_t uid) {
  const std::string base = IsAbsolute(environment.tmpDir) ? std::string(environment.tmpDir) : "/tmp";
  return base + '/' + std::string(kFallbackFolderPrefix) + std::to_string(uid);
}

std::string HomeFromPasswordDatabase(uid_t uid) {
  const passwd* entry = ::getpwuid(uid);
  return entry && entry->pw_dir ? entry->pw_dir : "";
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
  if (SocketPath(path).size() >= sizeof(sockaddr_un{}.sun_path)) {
    return path + " is too long a path for a socket";
  }
  return {};
}

InstanceFolder ResolveInstanceFolder(const InstanceEnvironment& environment, uid_t uid) {
  std::vector<std::string> problems;
  const std::string runtime(environment.xdgRuntimeDir);
  if (IsAbsolute(runtime)) {
    std::string problem = PrivateFolderProblem(runtime, uid);
    if (problem.empty()) return {runtime, {}};
    problems.push_back(std::move(problem));
  }
  struct Candidate {
    std::string folder;
    bool makeParents;  // only in the home: a missing temporary folder is
                       // not ours to create
  };
  const Candidate candidates[] = {{StateFolder(environment), true}, {TemporaryFolder(environment, uid), false}};
  for (const Candidate& candidate : candidates) {
    if (candidate.folder.empty()) continue;
    if (candidate.makeParents) {
      MakeFolders(candidate.folder);
    } else {
      ::mkdir(candidate.folder.c_str(), 0700);
    }
    std::string problem = PrivateFolderProblem(candidate.folder, uid);
    if (problem.empty()) return {candidate.folder, {}};
    problems.push_back(std::move(problem));
  }
  std::string error;
  for (const std::string& problem : problems) {
    error += (error.empty() ? "" : "; ") + problem;
  }
  return {{}, error};
}

InstanceFolder InstanceFolderForThisUser() {
  const auto variable = [](const char* name) -> std::string_view {
    const char* value = std::getenv(name);
    return value ? value : "";
  };
  const uid_t uid = ::getuid();
  std::string home(variable("HOME"));
  if (!IsAbsolute(home)) home = HomeFromPasswordDatabase(uid);
  return ResolveInstanceFolder({.xdgRuntimeDir = variable("XDG_RUNTIME_DIR"),
                                .xdgStateHome = variable("XDG_STATE_HOME"),
                                .home = home,
                                .tmpDir = variable("TMPDIR")},
                               uid);
}

std::string LockFilePath(const std::string& folder) { return folder + '/' + std::string(kInstanceName) + ".lock"; }

std::string SocketPath(const std::string& folder) { return folder + '/' + std::string(kInstanceName) + ".socket"; }

}  // namespace manovo2
