/*
 * Finds folders that really belong to a uid, going by the file system and not by what the
 * environment says. OwnFolder is the test the others rest on: MayMakeFolder applies it to the
 * nearest existing ancestor, and OwnHome to HOME first, then to the account's entry. Failures come
 * back as an empty result or false.
 */
#include "platform/home_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "platform/path_names.h"

namespace manovo2 {
namespace {

std::string AccountHome(uid_t uid) {
  std::array<char, 4096> buffer{};
  passwd entry{};
  passwd* found = nullptr;
  // A uid without an entry gives 0 with found left null, so both are tested.
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir) return {};
  return found->pw_dir;
}

}  // namespace

std::string OwnFolder(std::string_view path, uid_t uid) {
  // Only absolute names: a relative HOME would follow the working folder.
  if (!path.starts_with('/')) return {};
  const std::unique_ptr<char, decltype(&std::free)> canonical(::realpath(std::string(path).c_str(), nullptr),
                                                              &std::free);
  if (!canonical) return {};
  struct stat info {};
  if (::stat(canonical.get(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid) return {};
  return canonical.get();
}

bool MayMakeFolder(std::string_view path, uid_t uid) {
  if (!path.starts_with('/')) return false;
  std::string nearest = NormalPath(path);
  struct stat info {};
  // lstat stops at a dangling link too, which OwnFolder then refuses because realpath cannot
  // resolve it.
  while (::lstat(nearest.c_str(), &info) != 0) {
    if (nearest == "/") return false;
    nearest = ParentPath(nearest);
  }
  return !OwnFolder(nearest, uid).empty();
}

std::string_view UsableXdgFolder(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && MayMakeFolder(value, ::getuid()) ? std::string_view(value) : std::string_view();
}

std::string OwnHome() {
  const uid_t uid = ::getuid();
  const char* variable = std::getenv("HOME");
  if (std::string home = OwnFolder(variable ? variable : "", uid); !home.empty()) return home;
  return OwnFolder(AccountHome(uid), uid);
}

}  // namespace manovo2
