// The home folder a process keeps its files in (the settings, the instance
// lock), chosen as careful programs choose it: never a folder of another
// user. A root started with a user's HOME (`sudo -E`) would otherwise make
// root-owned folders in that home, which the user then cannot use.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace manovo2 {

// The canonical path of `path` (links, "." and ".." resolved) when it is an
// existing folder owned by `uid`; "" otherwise.
//   ("/home/link-to-ann", ann) -> "/home/ann"
//   ("/home/ann", root)        -> ""
std::string OwnFolder(std::string_view path, uid_t uid);

// Whether the running uid may make `path`: it exists and is that uid's own
// folder, or the nearest folder above it that exists is.
//   ("/home/ann/.cfg", ann), /home/ann owned by ann -> true
//   ("/home/ann/.cfg", root)                        -> false
bool MayMakeFolder(std::string_view path, uid_t uid);

// The folder an XDG base-directory variable names ("XDG_CONFIG_HOME",
// "XDG_CACHE_HOME") where the running uid may make it, else "": a root run
// with a user's environment must not leave root's files in that user's
// folders.
std::string_view UsableXdgFolder(const char* variable);

// The home of the running uid: $HOME when it names a folder that the uid
// owns, else the home of its password database entry when the uid owns
// that, else "" (no home). Canonical, so that every spelling of one folder
// (a link, a trailing slash) gives one path.
//   uid ann, HOME=/home/link-to-ann         -> "/home/ann"
//   root, HOME=/home/ann, its entry's /root -> "/root"
std::string OwnHome();

}  // namespace manovo2
