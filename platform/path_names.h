// Path names taken apart and put together by their text alone, as
// std::filesystem::path does it on Linux, for the paths a start reads (the
// program's own, the home, the settings file). Plain strings: the start then
// runs none of the library's path code, whose pages it would otherwise map.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace manovo2 {

// `path` with repeated slashes, "." and "name/.." taken out, as
// std::filesystem::path::lexically_normal gives it. A trailing slash stays;
// slashes alone give "/" (the library keeps them all: the same root).
//   "/home//ann/./x/../" -> "/home/ann/";  "/../a" -> "/a";  "a/.." -> "."
std::string NormalPath(std::string_view path);

// What std::filesystem::path::parent_path gives: the path without its last
// name (an empty last name after a trailing slash counts as one).
//   "/opt/m/manovo2" -> "/opt/m";  "/opt" -> "/";  "/" -> "/";  "m" -> ""
std::string_view ParentPath(std::string_view path);

// The last name, as std::filesystem::path::filename gives it.
//   "/opt/m/manovo2" -> "manovo2";  "/opt/m/" -> "";  "/" -> ""
std::string_view FileNameOf(std::string_view path);

// `folder` / `name` as std::filesystem::path's operator/ joins them: one
// slash between, none added after a trailing one; an absolute name replaces
// the folder, and an empty folder gives the name.
//   ("/home/ann", ".config") -> "/home/ann/.config";  ("/", "a") -> "/a"
std::string JoinPath(std::string_view folder, std::string_view name);

// Whether `path` is `folder` or lies inside it, by their names alone: what
// "the lexically_relative path of the normal forms is neither empty nor
// starts with .." says.
//   ("/usr/bin", "/usr") -> true;  ("/usrx", "/usr") -> false
bool IsWithinFolder(std::string_view path, std::string_view folder);

// Makes `folder` and any missing folder above it, as mkdir -p does, each
// new one with `mode` (less the umask); what exists is kept. True when
// `folder` is a folder at the end.
bool MakeFolders(const std::string& folder, mode_t mode);

// The target of the symbolic link `link`; "" when it is none or cannot be
// read.
std::string ReadLinkTarget(const char* link);

}  // namespace manovo2
