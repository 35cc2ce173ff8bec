#pragma once
// Where the settings file lives.

#include <string>
#include <string_view>

namespace manovo2 {

// The folder under the per-user configuration folder used when the
// program's own folder is not writable.
inline constexpr std::string_view kSettingsFolderName = "manovo2";

// The program file's path with the text from the last "." of the file name
// on replaced by ".ini"; a file name without a dot gets ".ini" appended.
// Dots in folder names do not count.
//   "/opt/m/manovo2"       -> "/opt/m/manovo2.ini"
//   "/opt/m/manovo2.bin"   -> "/opt/m/manovo2.ini"
//   "/opt/m.d/manovo2"     -> "/opt/m.d/manovo2.ini"
std::string SettingsPathFor(std::string_view programPath);

// What the choice knows about the program's own folder, for the user who
// runs the program.
struct ProgramFolder {
  bool writable = false;
  bool ownedByUser = false;
};

// The values the choice depends on; empty means unset.
struct SettingsEnvironment {
  std::string_view xdgConfigHome;
  std::string_view home;           // the user's own home (platform/home_folder.h)
  std::string_view installPrefix;  // where the build installs the program
};

// A portable copy keeps its settings beside itself: the program's folder is
// the user's own (owned and writable by them) and lies outside the system's
// program folders, /usr, /bin, /sbin and the install prefix. An installed
// program never writes beside itself, not even when root runs it.
//   ("/home/u/tools", {true, true}, "/usr/local")  -> true
//   ("/usr/bin", {true, true}, "/usr/local")       -> false (root, say)
//   ("/opt/shared", {true, false}, "/usr/local")   -> false (not the user's)
bool IsPortableFolder(std::string_view folder, const ProgramFolder& access, std::string_view installPrefix);

// The settings file for a program. A portable copy keeps its file beside
// it. Otherwise the file, with the same name, lives in
// $XDG_CONFIG_HOME/manovo2/, or ~/.config/manovo2/ when XDG_CONFIG_HOME is
// unset, empty or relative (relative values are invalid for that variable).
// With no usable home folder either there is no settings file: an empty
// path, which reads as the defaults and takes no writes.
//   ("/usr/bin/manovo2", {true, true}, {"", "/root", "/usr"})
//       -> "/root/.config/manovo2/manovo2.ini"
std::string ResolveSettingsPath(std::string_view programPath, const ProgramFolder& access,
                                const SettingsEnvironment& environment);

// ResolveSettingsPath for the running program, from /proc/self/exe, its
// folder's owner and writability, the user's own home, XDG_CONFIG_HOME
// where this user may make that folder, and the install prefix of this
// build. An empty path when the program's own path cannot be found.
std::string ProgramSettingsPath();

}  // namespace manovo2
