#include "settings/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "settings/atomic_file.h"
#include "settings/profile_text.h"

namespace manovo2 {
namespace {

constexpr std::string_view kLineBreaksAndNul{"\r\n\0", 3};

bool IsWritableValue(std::string_view value) {
  return value.find_first_of(kLineBreaksAndNul) == std::string_view::npos;
}

// A key that reads back as itself: not empty, no '=', no line break or NUL,
// no blanks around it, and not mistaken for a section header or a comment.
bool IsWritableKey(std::string_view key) {
  if (key.empty() || !IsWritableValue(key)) return false;
  if (key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';') {
    return false;
  }
  constexpr std::string_view kBlanks = " \t\v\f";
  return kBlanks.find(key.front()) == std::string_view::npos && kBlanks.find(key.back()) == std::string_view::npos;
}

std::optional<std::string> FindValue(const std::string& path, std::string_view key) {
  const file_io::FileContents file = file_io::ReadRegularFile(path, kMaxSettingsFileBytes);
  if (file.outcome != file_io::ReadOutcome::kRead || profile::IsUtf16Text(file.bytes)) return std::nullopt;
  const auto value = profile::FindProfileValue(file.bytes, kSettingsSection, key);
  if (!value) return std::nullopt;
  return std::string(*value);
}

// Only a link this user (or root, who could write anywhere anyway) made is
// followed for a write, as the kernel does in sticky folders: in a folder
// that others can write, a link of theirs would otherwise redirect our write
// to a file of their choice.
bool MayFollowForWrite(const std::filesystem::path& link) {
  struct stat info {};
  if (::lstat(link.c_str(), &info) != 0) return false;
  return info.st_uid == ::geteuid() || info.st_uid == 0;
}

// Writing through a symbolic link must keep the link, so the file it points
// at is the one replaced, also when that file does not exist yet. Nothing
// when a link cannot be read, belongs to another user, or the links go round
// in a loop.
std::optional<std::filesystem::path> WriteTarget(std::filesystem::path path) {
  constexpr int kMaxLinks = 40;
  for (int links = 0; links <= kMaxLinks; ++links) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return path;
    if (!MayFollowForWrite(path)) return std::nullopt;
    const std::filesystem::path next = std::filesystem::read_symlink(path, error);
    if (error) return std::nullopt;
    path = path.parent_path() / next;  // an absolute `next` replaces it all
  }
  return std::nullopt;
}

// A file the user may not write keeps its protection: replacing it through
// the folder would be a write the user could not make to the file itself.
// The kernel answers for a user. Root passes its check for any file, so for
// root the write bits decide, as they do for everyone else: the owner's bit
// on a file of its own, any write bit on another user's.
bool MayReplace(const std::filesystem::path& path, const file_io::FileContents& file) {
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) return false;
  const uid_t user = ::geteuid();
  if (user != 0) return true;
  const mode_t writeBits = file.owner == user ? S_IWUSR : (S_IWUSR | S_IWGRP | S_IWOTH);
  return (file.permissions & writeBits) != 0;
}

// At most maxBytes bytes, never ending inside a UTF-8 character: a cut
// character would be written back as broken bytes at the next save. Bytes
// that are not UTF-8 are cut where the limit falls.
std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  constexpr std::size_t kMaxContinuationBytes = 3;
  const auto isContinuation = [&](std::size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0u) == 0x80u; };
  std::size_t start = maxBytes;  // first byte left out
  while (start > 0 && maxBytes - start < kMaxContinuationBytes && isContinuation(start)) {
    --start;
  }
  const auto lead = static_cast<unsigned char>(text[start]);
  const bool cutsACharacter = start < maxBytes && lead >= 0xC0u;
  return text.substr(0, cutsACharacter ? start : maxBytes);
}

}  // namespace

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {}

int SettingsFile::ReadSettingInt(std::string_view key, int defaultValue) const {
  const std::optional<std::string> value = FindValue(path_, key);
  return value ? profile::ParseProfileInt(*value) : defaultValue;
}

std::string SettingsFile::ReadSettingString(std::string_view key, std::string_view defaultValue) const {
  const std::optional<std::string> found = FindValue(path_, key);
  std::string_view value = found ? std::string_view(*found) : defaultValue;
  value = value.substr(0, value.find('\0'));
  return std::string(CutAtCharacter(value, kMaxSettingStringLength));
}

bool SettingsFile::WriteSettingString(std::string_view key, std::string_view value) const {
  const KeyValue single{key, value};
  return WriteSettingStrings({&single, 1});
}

bool SettingsFile::WriteSettingStrings(std::span<const KeyValue> values) const {
  for (const KeyValue& entry : values) {
    if (!IsWritableKey(entry.key) || !IsWritableValue(entry.value)) return false;
  }
  const std::optional<std::filesystem::path> target = WriteTarget(path_);
  if (!target) return false;

  // A link put in place of the file after the check above fails the read
  // instead of leading it elsewhere.
  const file_io::FileContents file = file_io::ReadRegularFile(*target, kMaxSettingsFileBytes, file_io::Links::kRefuse);
  if (file.outcome == file_io::ReadOutcome::kFailed) return false;
  const bool exists = file.outcome == file_io::ReadOutcome::kRead;
  // ASCII added to UTF-16 text would leave a file that no tool reads.
  if (exists && (profile::IsUtf16Text(file.bytes) || !MayReplace(*target, file))) return false;

  std::string updated = file.bytes;
  for (const KeyValue& entry : values) {
    updated = profile::SetProfileValue(updated, kSettingsSection, entry.key, entry.value);
  }
  if (exists && updated == file.bytes) return true;
  return file_io::ReplaceFileAtomically(*target, updated,
                                        exists ? std::optional<mode_t>(file.permissions) : std::nullopt);
}

bool ReadsBackAsWritten(std::string_view value) {
  if (value.size() > kMaxSettingStringLength || !IsWritableValue(value)) return false;
  if (value.empty()) return true;
  constexpr std::string_view kTrimmed = " \t\r\v\f";
  if (kTrimmed.find(value.front()) != std::string_view::npos || kTrimmed.find(value.back()) != std::string_view::npos)
    return false;
  return profile::RemoveEnclosingQuotes(value) == value;
}

std::string SettingsFileProblem(const std::string& path) {
  const file_io::FileContents file = file_io::ReadRegularFile(path, kMaxSettingsFileBytes);
  switch (file.failure) {
    case file_io::ReadFailure::kNone:
      return profile::IsUtf16Text(file.bytes) ? "UTF-16 text, which is not read (save it as UTF-8)" : "";
    case file_io::ReadFailure::kSystemError: return std::strerror(file.error);
    case file_io::ReadFailure::kNotRegularFile: return "not a regular file";
    case file_io::ReadFailure::kTooLarge: return "larger than " + std::to_string(kMaxSettingsFileBytes) + " bytes";
  }
  return "unreadable";
}

}  // namespace manovo2
