#include "platform/path_names.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_folder.h"

namespace manovo2 {
namespace {

namespace fs = std::filesystem;

// The spellings a path may come in: repeated and trailing slashes, ".",
// "..", above the root, dots inside names, relative and empty.
const std::vector<std::string> kPaths = {
    "",
    "/",
    "//",
    "///",
    ".",
    "..",
    "./",
    "../",
    "a",
    "a/",
    "a//",
    "/a",
    "//a",
    "/a/",
    "/a//b",
    "/a/b/",
    "/a/./b",
    "/a/b/.",
    "/a/b/./",
    "/a/b/..",
    "/a/b/../",
    "/a/b/../..",
    "/a/b/../../..",
    "/..",
    "/../a",
    "/./../a/.",
    "a/..",
    "a/../",
    "a/../..",
    "../..",
    "../../a/",
    "a/b/../../../c",
    "./a/./b/.",
    "/home//ann/./x/../",
    "/opt/m.d/manovo2",
    "/opt/m/manovo2.bin",
    "/opt/m/.hidden",
    "/a/...",
    "/a/..b/c",
    "/a/b../",
    "/usr",
    "/usr/",
    "/usr/bin",
    "/usrx/bin",
    "/usr/../home/u",
};

TEST(PathNamesTest, NormalParentAndFileNameAsTheLibraryGivesThem) {
  for (const std::string& path : kPaths) {
    SCOPED_TRACE("path \"" + path + "\"");
    const fs::path library(path);
    // The library keeps a root of several slashes whole ("//"); both name
    // the root, and as paths they compare equal.
    const bool onlySlashes = !path.empty() && path.find_first_not_of('/') == std::string::npos;
    EXPECT_EQ(NormalPath(path), onlySlashes ? "/" : library.lexically_normal().string());
    EXPECT_EQ(fs::path(NormalPath(path)), library.lexically_normal());
    EXPECT_EQ(ParentPath(path), library.parent_path().string());
    EXPECT_EQ(FileNameOf(path), library.filename().string());
  }
}

TEST(PathNamesTest, JoinsAsTheLibraryJoins) {
  const std::vector<std::string> names = {"", "b", "b/", ".config", "..", "/b", "//b"};
  for (const std::string& folder : kPaths) {
    for (const std::string& name : names) {
      SCOPED_TRACE("folder \"" + folder + "\", name \"" + name + "\"");
      EXPECT_EQ(JoinPath(folder, name), (fs::path(folder) / name).string());
    }
  }
}

// The test the settings choice made with the library: the relative path
// from the folder's normal form to the path's is neither empty nor goes up.
bool LibraryIsWithin(const std::string& path, const std::string& folder) {
  const fs::path relative = fs::path(path).lexically_normal().lexically_relative(fs::path(folder).lexically_normal());
  return !relative.empty() && *relative.begin() != "..";
}

TEST(PathNamesTest, WithinAFolderAsTheLibrarySaysForEveryPair) {
  int within = 0;
  for (const std::string& path : kPaths) {
    for (const std::string& folder : kPaths) {
      SCOPED_TRACE("path \"" + path + "\", folder \"" + folder + "\"");
      const bool expected = LibraryIsWithin(path, folder);
      EXPECT_EQ(IsWithinFolder(path, folder), expected);
      within += expected;
    }
  }
  // Both answers occur, so agreeing says something.
  EXPECT_GT(within, 0);
  EXPECT_LT(within, static_cast<int>(kPaths.size() * kPaths.size()));
}

TEST(PathNamesTest, WithinAFolderByWholeNames) {
  const std::vector<std::pair<std::pair<std::string, std::string>, bool>> cases = {
      {{"/usr/bin", "/usr"}, true},
      {{"/usr", "/usr/"}, true},
      {{"/usr/", "/usr"}, true},
      {{"/usrx/bin", "/usr"}, false},
      {{"/usr/../home/u", "/usr"}, false},
      {{"/opt/manovo2/bin", "/opt/manovo2/"}, true},
      {{"/opt", "/opt/manovo2"}, false},
      {{"usr/bin", "/usr"}, false},
  };
  for (const auto& [pair, expected] : cases) {
    SCOPED_TRACE("path \"" + pair.first + "\", folder \"" + pair.second + "\"");
    EXPECT_EQ(IsWithinFolder(pair.first, pair.second), expected);
  }
}

TEST(PathNamesTest, ReadsLinkTargetsOfAnyLength) {
  const testing_support::TempFolder folder;
  // Longer than the first buffer, so the read has to grow it.
  const std::string longTarget = "/nowhere/" + std::string(700, 'x') + "/manovo2";
  const std::vector<std::string> targets = {"manovo2", "../bin/manovo2", longTarget};
  int number = 0;
  for (const std::string& target : targets) {
    SCOPED_TRACE(target.substr(0, 40));
    const std::string link = (folder.path() / ("link" + std::to_string(++number))).string();
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    EXPECT_EQ(ReadLinkTarget(link.c_str()), target);
  }
  const std::string plainFile = (folder.path() / "plain").string();
  ASSERT_EQ(::close(::creat(plainFile.c_str(), 0600)), 0);
  EXPECT_EQ(ReadLinkTarget(plainFile.c_str()), "");
  EXPECT_EQ(ReadLinkTarget((folder.path() / "missing").c_str()), "");
}

TEST(PathNamesTest, MakesMissingFoldersWithTheirModeAndKeepsWhatExists) {
  const testing_support::TempFolder folder;
  const std::string deep = (folder.path() / "a" / "b" / "c").string();
  EXPECT_TRUE(MakeFolders(deep, 0700));
  struct stat info {};
  ASSERT_EQ(::stat((folder.path() / "a").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0077, 0u) << "a made folder is private, as asked";
  ASSERT_EQ(::stat(deep.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_TRUE(MakeFolders(deep, 0700)) << "an existing folder";

  const std::string file = (folder.path() / "file").string();
  ASSERT_EQ(::close(::creat(file.c_str(), 0600)), 0);
  EXPECT_FALSE(MakeFolders(file, 0700)) << "a file in the folder's place";
  EXPECT_FALSE(MakeFolders(file + "/below", 0700)) << "a file above it";
}

}  // namespace
}  // namespace manovo2
