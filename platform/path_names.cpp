#include "platform/path_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <vector>

namespace manovo2 {
namespace {

constexpr std::size_t kLongestLinkTarget = 1 << 16;

// A path as std::filesystem iterates it: "/" for the root, then each name,
// and an empty name last when the path ends in a slash.
std::vector<std::string_view> Elements(std::string_view path) {
  std::vector<std::string_view> elements;
  std::size_t at = 0;
  if (path.starts_with('/')) elements.emplace_back("/");
  while (at < path.size()) {
    at = path.find_first_not_of('/', at);
    if (at == std::string_view::npos) {
      if (elements.size() > 1 || (elements.size() == 1 && elements.front() != "/")) elements.emplace_back();
      break;
    }
    const std::size_t end = std::min(path.find('/', at), path.size());
    elements.push_back(path.substr(at, end - at));
    at = end;
  }
  return elements;
}

}  // namespace

std::string NormalPath(std::string_view path) {
  if (path.empty()) return {};
  const bool absolute = path.starts_with('/');
  std::vector<std::string_view> names;
  // The normal form ends in a slash: after a trailing slash, a last "." or a
  // last "name/.." that was taken out.
  bool endsInSlash = false;
  for (const std::string_view element : Elements(path)) {
    if (element == "/") continue;
    endsInSlash = false;
    if (element.empty() || element == ".") {
      endsInSlash = true;
    } else if (element != "..") {
      names.push_back(element);
    } else if (!names.empty() && names.back() != "..") {
      names.pop_back();
      endsInSlash = true;
    } else if (!absolute) {
      names.push_back(element);  // above the start of a relative path; above the root there is nothing
    }
  }
  if (names.empty()) return absolute ? "/" : ".";
  std::string normal = absolute ? "/" : "";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) normal += '/';
    normal += names[i];
  }
  if (endsInSlash && names.back() != "..") normal += '/';
  return normal;
}

std::string_view ParentPath(std::string_view path) {
  const std::size_t lastSlash = path.rfind('/');
  if (lastSlash == std::string_view::npos) return {};
  if (path.find_first_not_of('/') == std::string_view::npos) return path;  // the root alone
  std::size_t end = lastSlash;
  while (end > 0 && path[end - 1] == '/') --end;
  return end == 0 ? path.substr(0, 1) : path.substr(0, end);
}

std::string_view FileNameOf(std::string_view path) {
  const std::size_t lastSlash = path.rfind('/');
  return lastSlash == std::string_view::npos ? path : path.substr(lastSlash + 1);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  if (name.starts_with('/') || folder.empty()) return std::string(name);
  std::string joined(folder);
  if (!joined.ends_with('/')) joined += '/';
  joined += name;
  return joined;
}

bool IsWithinFolder(std::string_view path, std::string_view folder) {
  const std::string normalPath = NormalPath(path);
  const std::string normalFolder = NormalPath(folder);
  if (normalPath.starts_with('/') != normalFolder.starts_with('/')) return false;
  const std::vector<std::string_view> inner = Elements(normalPath);
  const std::vector<std::string_view> outer = Elements(normalFolder);
  std::size_t same = 0;
  while (same < inner.size() && same < outer.size() && inner[same] == outer[same]) ++same;
  // How many levels the rest of `folder` goes down: the ".." a relative
  // path from it would start with.
  int down = 0;
  for (std::size_t i = same; i < outer.size(); ++i) {
    if (outer[i] == "..") {
      --down;
    } else if (!outer[i].empty() && outer[i] != ".") {
      ++down;
    }
  }
  if (down != 0) return false;  // below zero there is no relative path; above it, it starts with ".."
  return same == inner.size() || inner[same] != "..";
}

bool MakeFolders(const std::string& folder, mode_t mode) {
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    if (::mkdir(folder.substr(0, slash).c_str(), mode) != 0 && errno != EEXIST) return false;
  }
  if (::mkdir(folder.c_str(), mode) != 0 && errno != EEXIST) return false;
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ReadLinkTarget(const char* link) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink(link, target.data(), target.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < target.size()) {
      target.resize(static_cast<std::size_t>(length));
      return target;
    }
    if (target.size() >= kLongestLinkTarget) return {};
    target.resize(target.size() * 2);
  }
}

}  // namespace manovo2
