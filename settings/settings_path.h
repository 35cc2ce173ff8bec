#pragma once
// Where the settings file lives.

#include <filesystem>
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
std::filesystem::path SettingsPathFor(const std::filesystem::path& programPath);

// The environment values the choice depends on; empty means unset.
struct SettingsEnvironment {
  std::string_view xdgConfigHome;
  std::string_view home;
};

// The settings file for a program. A program in a writable folder (a
// portable copy) keeps its file beside it. Otherwise the file, with the same
// name, lives in $XDG_CONFIG_HOME/manovo2/, or ~/.config/manovo2/ when
// XDG_CONFIG_HOME is unset, empty or relative (relative values are invalid
// for that variable). With no usable HOME either, the file stays beside the
// program: it then reads as the defaults and writes fail.
//   ("/usr/bin/manovo2", false, {"", "/home/u"})
//       -> "/home/u/.config/manovo2/manovo2.ini"
std::filesystem::path ResolveSettingsPath(
    const std::filesystem::path& programPath, bool programFolderWritable,
    const SettingsEnvironment& environment);

// ResolveSettingsPath for the running program, from /proc/self/exe, the
// writability of its folder and the environment. An empty path when the
// program's own path cannot be found.
std::filesystem::path ProgramSettingsPath();

}  // namespace manovo2
