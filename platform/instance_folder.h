// Where one user's instance lock and activation socket live: a folder that
// only that user can enter, so no other user can take, fake or reach them.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace manovo2 {

// The instance name; the lock and the socket are named after it.
inline constexpr std::string_view kInstanceName = "Manov2_MUTEX";
// The folder made under the fallback base is this prefix plus the uid.
inline constexpr std::string_view kFallbackFolderPrefix = "manovo2-";

struct InstanceFolder {
  std::string path;   // empty when error is set
  std::string error;  // why no folder could be used
  bool ok() const { return error.empty(); }
};

// Why `path` is not a private folder of `uid`, or "" when it is one: it must
// be a real folder (not a symbolic link) owned by uid, with no group or other
// access.
//   "/run/user/1000", mode 0700, owner 1000 -> ""
//   "/tmp/x", mode 0755                     -> "/tmp/x is open to group or others (mode 0755)"
std::string PrivateFolderProblem(const std::string& path, uid_t uid);

// The instance folder:
//   xdgRuntimeDir usable (absolute, private to uid)  -> xdgRuntimeDir
//   otherwise -> fallbackBase + "/manovo2-" + uid, created 0700 when missing,
//                an error when it exists but is not private to uid
InstanceFolder ResolveInstanceFolder(std::string_view xdgRuntimeDir,
                                     std::string_view fallbackBase, uid_t uid);

// The same for this process: $XDG_RUNTIME_DIR, else under /tmp.
InstanceFolder InstanceFolderForThisUser();

// "<folder>/Manov2_MUTEX.lock" and "<folder>/Manov2_MUTEX.socket".
std::string LockFilePath(const std::string& folder);
std::string SocketPath(const std::string& folder);

}  // namespace manovo2
