#include "platform/instance_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/local_socket.h"

namespace manovo2 {
namespace {

namespace fs = std::filesystem;

// The unprivileged user that root's tests act as.
constexpr uid_t kNobody = 65534;

// A scratch home; the lock's folder for this user is
// home/.local/state/manovo2.
class InstanceFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "instance-folder-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    home = root + "/home";
    state = home + "/.local/state/manovo2";
    ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
  }
  void TearDown() override { fs::remove_all(root); }

  InstanceFolder Resolve(uid_t uid = ::getuid()) const { return ResolveInstanceFolder(home, uid); }
  static void MakeFolder(const std::string& path, mode_t mode) {
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);  // not reduced by the umask
  }
  static mode_t ModeOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
  }

  std::string root, home, state;
};

TEST_F(InstanceFolderTest, FolderInHomeIsMadePrivateWithItsParents) {
  const InstanceFolder folder = Resolve();
  EXPECT_EQ(folder.error, "");
  EXPECT_EQ(folder.path, state);
  EXPECT_EQ(ModeOf(state), 0700u);
  EXPECT_EQ(ModeOf(home + "/.local"), 0700u);
  EXPECT_EQ(ResolveInstanceFolder(home + "//", ::getuid()).path, state) << "the home is taken in its normal form";
}

TEST_F(InstanceFolderTest, ExistingPrivateFolderIsReused) {
  fs::create_directories(state);
  ASSERT_EQ(::chmod(state.c_str(), 0700), 0);
  std::ofstream(state + "/kept") << "x";
  const InstanceFolder folder = Resolve();
  EXPECT_EQ(folder.error, "");
  EXPECT_EQ(folder.path, state);
  EXPECT_TRUE(fs::exists(state + "/kept"));
}

// Something that is not a private folder is refused, never used or changed.
TEST_F(InstanceFolderTest, UnsafeFoldersAreRefusedWithReasons) {
  struct Case {
    const char* name;
    std::function<void(const std::string& folder)> arrange;
    std::string reason;  // after "<folder> "
  };
  const Case cases[] = {
      {"open to others", [](const std::string& f) { MakeFolder(f, 0755); }, "is open to group or others (mode 0755)"},
      {"open to group", [](const std::string& f) { MakeFolder(f, 0770); }, "is open to group or others (mode 0770)"},
      {"symbolic link to a private folder",
       [](const std::string& f) {
         MakeFolder(f + "-target", 0700);
         fs::create_directory_symlink(f + "-target", f);
       },
       "is a symbolic link"},
      {"plain file", [](const std::string& f) { std::ofstream(f) << "x"; }, "is not a folder"},
  };
  fs::create_directories(home + "/.local/state");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(state);
    fs::remove_all(state + "-target");
    c.arrange(state);
    const InstanceFolder folder = Resolve();
    EXPECT_EQ(folder.path, "");
    EXPECT_EQ(folder.error, state + " " + c.reason);
  }
}

// The folder is ours (made by this test), so for any other uid it belongs to
// somebody else: that uid's start must refuse it.
TEST_F(InstanceFolderTest, FolderOfAnotherOwnerIsRefused) {
  ASSERT_EQ(Resolve().error, "");
  const InstanceFolder folder = Resolve(::getuid() + 1);
  EXPECT_EQ(folder.path, "");
  EXPECT_EQ(folder.error, state + " belongs to uid " + std::to_string(::getuid()));
}

// A home that is not uid's gets no folder of uid's, however writable.
TEST_F(InstanceFolderTest, NothingIsMadeInTheHomeOfAnotherUser) {
  const InstanceFolder folder = Resolve(::getuid() + 1);
  EXPECT_EQ(folder.path, "");
  EXPECT_EQ(folder.error, state + " would be made in a folder of another user");
  EXPECT_FALSE(fs::exists(home + "/.local"));
}

// A folder the user owns but may not write (mode 0500) would make the lock
// fail, and with it the single-instance check.
TEST_F(InstanceFolderTest, UnwritableFolderIsRefused) {
  // Permission bits do not stop root: the check runs as "nobody" in a child,
  // in folders of its own.
  const auto check = [] {
    std::string pattern = (fs::temp_directory_path() / "instance-nobody-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return 3;
    const std::string scratch = pattern, folder = scratch + "/.local/state/manovo2";
    fs::create_directories(folder);
    if (::chmod(folder.c_str(), 0500) != 0) return 3;
    const InstanceFolder resolved = ResolveInstanceFolder(scratch, ::getuid());
    const bool refused = resolved.path.empty() && resolved.error == folder + " is not writable";
    ::chmod(folder.c_str(), 0700);
    fs::remove_all(scratch);
    return refused ? 0 : 1;
  };
  if (::geteuid() != 0) {
    EXPECT_EQ(check(), 0);
    return;
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
    ::_exit(check());
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot act as user nobody";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the unwritable folder was used";
}

TEST_F(InstanceFolderTest, NoHomeIsAnError) {
  for (const char* unknown : {"", "relative/home"}) {
    const InstanceFolder folder = ResolveInstanceFolder(unknown, ::getuid());
    EXPECT_EQ(folder.path, "");
    EXPECT_EQ(folder.error, kNoHomeProblem);
  }
}

TEST(InstancePlaceTest, HomeIsTakenInItsNormalForm) {
  EXPECT_EQ(NormalHome("/home/ann"), "/home/ann");
  EXPECT_EQ(NormalHome("/home//ann/"), "/home/ann");
  EXPECT_EQ(NormalHome("/home/./ann/../ann"), "/home/ann");
  EXPECT_EQ(NormalHome("/"), "/");
  EXPECT_EQ(NormalHome("home/ann"), "");
  EXPECT_EQ(NormalHome(""), "");
}

// The socket name follows from the uid and the home alone, fits the abstract
// namespace whatever the home's length, and tells users and homes apart.
TEST(InstancePlaceTest, SocketNameDependsOnUidAndHomeOnly) {
  const std::string name = SocketNameForHome(1000, "/home/ann");
  EXPECT_EQ(name, SocketNameForHome(1000, "/home/ann"));
  EXPECT_TRUE(name.starts_with("manovo2-1000-")) << name;
  EXPECT_NE(name, SocketNameForHome(1001, "/home/ann"));
  EXPECT_NE(name, SocketNameForHome(1000, "/home/bob"));
  EXPECT_LE(SocketNameForHome(4294967294u, std::string(4000, 'x')).size(), kMaxSocketNameBytes);
  EXPECT_NE(RandomSocketName(1000), RandomSocketName(1000));
}

TEST(InstanceFilesTest, LockIsNamedAfterTheInstanceName) {
  EXPECT_EQ(LockFilePath("/home/ann/.local/state/manovo2"), "/home/ann/.local/state/manovo2/Manov2_MUTEX.lock");
}

}  // namespace
}  // namespace manovo2
