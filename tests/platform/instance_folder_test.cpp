#include "instance_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace manovo2 {
namespace {

namespace fs = std::filesystem;

// A scratch folder holding a stand-in runtime folder ("run") and a
// stand-in /tmp ("tmp"); the fallback for this user is tmp/manovo2-<uid>.
class InstanceFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "instance-folder-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    run = root + "/run";
    tmp = root + "/tmp";
    fallback = tmp + "/manovo2-" + std::to_string(::getuid());
    ASSERT_EQ(::mkdir(tmp.c_str(), 0755), 0);
  }
  void TearDown() override { fs::remove_all(root); }

  static void MakeFolder(const std::string& path, mode_t mode) {
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);  // not reduced by the umask
  }
  static mode_t ModeOf(const std::string& path) {
    struct stat info{};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
  }

  std::string root, run, tmp, fallback;
};

TEST_F(InstanceFolderTest, PrivateRuntimeFolderIsUsed) {
  MakeFolder(run, 0700);
  const InstanceFolder folder = ResolveInstanceFolder(run, tmp, ::getuid());
  EXPECT_EQ(folder.error, "");
  EXPECT_EQ(folder.path, run);
  EXPECT_FALSE(fs::exists(fallback));
}

// Each unusable runtime folder sends us to a fallback made private.
TEST_F(InstanceFolderTest, UnusableRuntimeFolderFallsBackToNewPrivateFolder) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string& run)> arrange;  // -> XDG value
  };
  const Case cases[] = {
      {"unset", [](const std::string&) { return std::string(); }},
      {"relative", [](const std::string&) { return std::string("run/user/1000"); }},
      {"missing", [](const std::string& run) { return run; }},
      {"open to group", [](const std::string& run) {
         MakeFolder(run, 0750);
         return run;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(run);
    fs::remove_all(fallback);
    const InstanceFolder folder = ResolveInstanceFolder(c.arrange(run), tmp, ::getuid());
    EXPECT_EQ(folder.error, "");
    EXPECT_EQ(folder.path, fallback);
    EXPECT_EQ(ModeOf(fallback), 0700u);
  }
}

TEST_F(InstanceFolderTest, ExistingPrivateFallbackIsReused) {
  MakeFolder(fallback, 0700);
  std::ofstream(fallback + "/kept") << "x";
  const InstanceFolder folder = ResolveInstanceFolder("", tmp, ::getuid());
  EXPECT_EQ(folder.error, "");
  EXPECT_EQ(folder.path, fallback);
  EXPECT_TRUE(fs::exists(fallback + "/kept"));
}

// Something another user could have put there first is refused, never used
// or changed.
TEST_F(InstanceFolderTest, UnsafeFallbackIsRefusedWithReason) {
  struct Case {
    const char* name;
    std::function<void(const std::string& fallback, const std::string& root)> arrange;
    std::string reason;  // after "<fallback> "
  };
  const Case cases[] = {
      {"open to others",
       [](const std::string& f, const std::string&) { MakeFolder(f, 0755); },
       "is open to group or others (mode 0755)"},
      {"open to group",
       [](const std::string& f, const std::string&) { MakeFolder(f, 0770); },
       "is open to group or others (mode 0770)"},
      {"symbolic link to a private folder",
       [](const std::string& f, const std::string& root) {
         MakeFolder(root + "/elsewhere", 0700);
         fs::create_directory_symlink(root + "/elsewhere", f);
       },
       "is a symbolic link"},
      {"plain file",
       [](const std::string& f, const std::string&) { std::ofstream(f) << "x"; },
       "is not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(fallback);
    c.arrange(fallback, root);
    const InstanceFolder folder = ResolveInstanceFolder("", tmp, ::getuid());
    EXPECT_EQ(folder.path, "");
    EXPECT_EQ(folder.error, fallback + " " + c.reason);
  }
}

// The folder is ours (made by this test), so for any other uid it belongs to
// somebody else: that uid's start must refuse it.
TEST_F(InstanceFolderTest, FallbackOfAnotherOwnerIsRefused) {
  const uid_t other = ::getuid() + 1;
  const std::string othersFallback = tmp + "/manovo2-" + std::to_string(other);
  MakeFolder(othersFallback, 0700);
  const InstanceFolder folder = ResolveInstanceFolder("", tmp, other);
  EXPECT_EQ(folder.path, "");
  EXPECT_EQ(folder.error,
            othersFallback + " belongs to uid " + std::to_string(::getuid()));
}

TEST_F(InstanceFolderTest, MissingFallbackBaseIsAnError) {
  const std::string base = root + "/no-such-tmp";
  const InstanceFolder folder = ResolveInstanceFolder("", base, ::getuid());
  EXPECT_EQ(folder.path, "");
  EXPECT_EQ(folder.error, base + "/manovo2-" + std::to_string(::getuid()) +
                              " cannot be created: No such file or directory");
}

TEST(InstanceFilesTest, LockAndSocketAreNamedAfterTheInstanceName) {
  EXPECT_EQ(LockFilePath("/run/user/1000"), "/run/user/1000/Manov2_MUTEX.lock");
  EXPECT_EQ(SocketPath("/run/user/1000"), "/run/user/1000/Manov2_MUTEX.socket");
}

}  // namespace
}  // namespace manovo2
