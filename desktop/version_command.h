// The version command of the main window and the version text it shows.
#pragma once

#include <string>
#include <string_view>

namespace manovo2 {

inline constexpr std::string_view kVersionLinePrefix = "Manovo2 ";
inline constexpr std::string_view kBuildDateText = "2008-Feb-24(Sun)";

// Where the user guide lies: the build folder, the guide in the source tree
// that goes with it, and the installed documentation folder relative to the
// installed program's folder.
struct GuideLocations {
  std::string_view buildDir;
  std::string_view sourceGuide;
  std::string_view docDirFromProgramDir;
};
inline constexpr std::string_view kGuideFileName = "guide.html";

// This build's locations, fixed when it was configured.
GuideLocations BuiltInGuideLocations();

// The user guide for a program running from `programDir`: the source tree's
// copy for a program inside the build folder, otherwise the installed copy,
// found from the program's folder so that a package installed under another
// prefix finds its own.
//   ("/usr/bin", {.., .., "../share/doc/manovo2"}) -> "/usr/share/doc/manovo2/guide.html"
//   ("<build>/app", {"<build>", "<source>/docs/guide.html", ..}) -> "<source>/docs/guide.html"
std::string GuidePathFor(std::string_view programDir, const GuideLocations& where);

// One string of the program's built-in version information, trimmed of
// characters 0..32 at both ends; empty for an unknown key.
//   ReadVersionString("FileVersion") -> "0.9.0.11"
std::string ReadVersionString(std::string_view key);

// Same lookup over a given table of "key", "value" pairs, so the trimming
// and the empty result can be tested with other tables.
struct VersionEntry {
  std::string_view key;
  std::string_view value;
};
std::string ReadVersionStringFrom(const VersionEntry* begin, const VersionEntry* end, std::string_view key);

// What the version command needs from the main window.
class VersionCommandHost {
 public:
  virtual ~VersionCommandHost() = default;
  virtual void SetMainWindowTopmost(bool topmost) = 0;
  virtual void SetVersionBoxShowing(bool showing) = 0;
  virtual bool StayOnTopChecked() const = 0;
  // Fills the dialog's two lines and shows it modally; returns when closed.
  virtual void ShowVersionDialog(const std::string& versionLine, const std::string& dateLine) = 0;
};

// Keeps the main window out of the always-on-top band while the dialog is
// up, so the dialog can never end up behind it.
void ShowVersion(VersionCommandHost& host);

}  // namespace manovo2
