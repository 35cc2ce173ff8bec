#pragma once
// The program's settings file: single keys of section "Setup" in an INI-style
// text file, read and written one at a time. Every call opens and closes the
// file; nothing is cached, so a change made by hand or by another copy of the
// program is seen by the next read.
//
// Reading (see profile_text.h for the line rules):
//   - Section and key names match without regard to ASCII case; the first
//     matching key line of any [Setup] section wins.
//   - A value is trimmed of blanks and loses one pair of enclosing quotes,
//     double or single.
//   - A missing, unreadable or oversized file, one that is not a regular
//     file, a file in UTF-16, a missing section or a missing key reads as
//     the default given by the caller. A UTF-8 byte-order mark is skipped.
// Writing:
//   - Creates the file (and missing folders) and the section when needed,
//     replaces the value of an existing key in place, adds a new key after
//     the section's last key, and leaves every other byte as it was.
//     New lines end in CR LF; files using LF alone are read as well.
//   - The file is replaced atomically and keeps its permissions; a symbolic
//     link of this user (or of root) is followed and its target replaced, so
//     the link survives. A link of another user is not followed: the write
//     fails (reads still go through it).
//   - A file the user may not write (e.g. mode 0444) is never replaced: the
//     write fails as any failed write does. For root, who may write any
//     file, the file's write bits decide: the owner's bit on root's own
//     file, any write bit on another user's.
//   - A file in UTF-16 is never written; a UTF-8 byte-order mark is kept.
//   - Values are written verbatim: surrounding blanks and enclosing quotes
//     (single or double) are therefore lost when the value is read back.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/options.h"
#include "settings/settings_path.h"
#include "settings/settings_store.h"

namespace manovo2 {

// Longest string a read returns; longer values are cut.
inline constexpr std::size_t kMaxSettingStringLength = 1023;

// Larger files are not settings files: they read as the defaults and are
// never rewritten, which bounds the memory a read or write can take.
inline constexpr std::size_t kMaxSettingsFileBytes = 16 * 1024 * 1024;

// Not final: the file tests reach the by-name functions below through a
// subclass, to try keys that are not in the table.
class SettingsFile : public SettingsStore {
 public:
  explicit SettingsFile(std::string path);

  const std::string& Path() const { return path_; }

 protected:
  // The key's value read as an integer: optional '-' and the leading decimal
  // digits; a present value without them (also an empty one) gives 0; a
  // missing key gives defaultValue. Overlong digit strings wrap modulo 2^32.
  //   "12abc" -> 12;  "abc" -> 0;  "" -> 0;  "-3000" -> -3000
  int ReadSettingInt(std::string_view key, int defaultValue) const override;

  // The key's value, or defaultValue when the key is missing; either is cut
  // at a NUL byte and to kMaxSettingStringLength bytes, less the bytes of a
  // UTF-8 character that would not fit whole.
  std::string ReadSettingString(std::string_view key, std::string_view defaultValue) const override;

  // Sets the key's value. False when the file could not be written (the
  // file is then unchanged), when an existing file could not be read (it is
  // never overwritten blindly), or when the key or value would not read back
  // as the same key: an empty key, a key with '=', a leading '[' or ';' or
  // surrounding blanks, or a CR, LF or NUL in either.
  bool WriteSettingString(std::string_view key, std::string_view value) const override;
  // The same for several keys, in one replacement of the file: it holds
  // all the new values or, on any failure, stays as it was.
  bool WriteSettingStrings(std::span<const KeyValue> values) const override;

 private:
  std::string path_;
};

// Whether a string value reads back from the file exactly as written: at
// most kMaxSettingStringLength bytes, no CR, LF or NUL, no blanks around it
// and no pair of enclosing quotes, which a read would remove.
//   "%-4.5g" -> true;  "\"%g\"" -> false;  "%g " -> false;  "" -> true
bool ReadsBackAsWritten(std::string_view value);

// Why `path` is no settings file that can be read, in a few words for a
// message; empty when it is one (a missing file is a problem here).
//   "No such file or directory", "Is a directory", "not a regular file",
//   "larger than 16777216 bytes", "UTF-16 text, which is not read (...)"
std::string SettingsFileProblem(const std::string& path);

}  // namespace manovo2
