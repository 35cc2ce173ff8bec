// Where one user's instance lock and activation socket live: a folder that
// only that user can enter, so no other user can take, fake or reach them.
#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>

namespace manovo2 {

// The instance name; the lock and the socket are named after it.
inline constexpr std::string_view kInstanceName = "Manov2_MUTEX";
// The folder made under the user's state folder when the runtime folder
// cannot be used.
inline constexpr std::string_view kStateFolderName = "manovo2";
// The last resort, made under the temporary folder, is this prefix plus the
// uid.
inline constexpr std::string_view kFallbackFolderPrefix = "manovo2-";

struct InstanceFolder {
  std::string path;   // empty when error is set
  std::string error;  // why no folder could be used
  bool ok() const { return error.empty(); }
};

// Why `path` is not a private folder of `uid` that this process can use, or
// "" when it is one: it must be a real folder (not a symbolic link) owned by
// uid, with no group or other access, that this process may write, and short
// enough for a socket path.
//   "/run/user/1000", mode 0700, owner 1000 -> ""
//   "/tmp/x", mode 0755                     -> "/tmp/x is open to group or others (mode 0755)"
//   "/run/user/1000", mode 0500             -> "/run/user/1000 is not writable"
std::string PrivateFolderProblem(const std::string& path, uid_t uid);

// The environment values the choice depends on; empty means unset.
struct InstanceEnvironment {
  std::string_view xdgRuntimeDir;
  std::string_view xdgStateHome;
  std::string_view home;
  std::string_view tmpDir;
};

// The instance folder, the first usable of:
//   1. $XDG_RUNTIME_DIR (absolute, private to uid, writable), never created;
//   2. $XDG_STATE_HOME/manovo2, or ~/.local/state/manovo2 when
//      XDG_STATE_HOME is unset or relative: under the user's own home, so no
//      other user can put anything there first;
//   3. $TMPDIR (or /tmp)/manovo2-<uid>, for a home that cannot be used.
// Folders 2 and 3 are created 0700 (with missing parents) when missing; one
// that exists but is not private to uid is passed over, never changed.
// An error naming every problem when none can be used.
InstanceFolder ResolveInstanceFolder(const InstanceEnvironment& environment, uid_t uid);

// The same for this process, from its environment (home from the password
// database when HOME is unset).
InstanceFolder InstanceFolderForThisUser();

// "<folder>/Manov2_MUTEX.lock" and "<folder>/Manov2_MUTEX.socket".
std::string LockFilePath(const std::string& folder);
std::string SocketPath(const std::string& folder);

}  // namespace manovo2
