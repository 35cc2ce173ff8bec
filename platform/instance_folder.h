// Where copies of the program of one user meet: a lock file in a folder of
// the user's home that only that user can enter, and a socket name in the
// abstract namespace. Both follow from the uid and the home alone, so a
// runtime folder that appears, or a start from another environment (a
// terminal, cron, ssh), finds the same running copy.
#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>

namespace manovo2 {

// The instance name; the lock file is named after it. The old spelling
// stays: a running earlier version holds a lock of this name, and two names
// would let two copies run.
inline constexpr std::string_view kInstanceName = "Manov2_MUTEX";
// The folder made under ~/.local/state for the lock file.
inline constexpr std::string_view kStateFolderName = "manovo2";

struct InstanceFolder {
  std::string path;   // empty when error is set
  std::string error;  // why no folder could be used
  bool ok() const { return error.empty(); }
};

// Why `path` is not a private folder of `uid` that this process can use, or
// "" when it is one: it must be a real folder (not a symbolic link) owned by
// uid, with no group or other access, that this process may write.
//   "/home/ann/.local/state/manovo2", mode 0700, owner ann -> ""
//   "/tmp/x", mode 0755 -> "/tmp/x is open to group or others (mode 0755)"
//   "/home/ann/.local/state/manovo2", mode 0500 -> "... is not writable"
std::string PrivateFolderProblem(const std::string& path, uid_t uid);

// "/home/ann//" -> "/home/ann"; relative or empty -> "".
std::string NormalHome(std::string_view home);

// Why there is no folder when no home is.
inline constexpr std::string_view kNoHomeProblem =
    "no home folder of this user is known (HOME and the account's home are unset, relative or another user's)";

// <home>/.local/state/manovo2, made 0700 with every missing parent when
// missing, but only under a folder that uid owns: nothing is made in
// another user's home. One that exists but is not private to uid is never
// changed: the error says why it cannot be used, as it does for an empty
// home.
InstanceFolder ResolveInstanceFolder(std::string_view home, uid_t uid);

struct InstancePlace {
  InstanceFolder folder;   // where the lock file goes, or why nowhere
  std::string socketName;  // the user-wide abstract socket name
};

// The place of this process's user, in its own home (home_folder.h): the
// canonical path, so that every spelling of the home gives one socket name.
InstancePlace InstancePlaceForThisUser();

// "<folder>/Manov2_MUTEX.lock".
std::string LockFilePath(const std::string& folder);

}  // namespace manovo2
