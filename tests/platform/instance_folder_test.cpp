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

namespace manovo2 {
namespace {

namespace fs = std::filesystem;

// The unprivileged user that root's tests act as.
constexpr uid_t kNobody = 65534;

// A scratch folder holding a stand-in runtime folder ("run"), home ("home")
// and temporary folder ("tmp"). The home's folder for this user is
// home/.local/state/manovo2, the last resort tmp/manovo2-<uid>.
class InstanceFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "instance-folder-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    run = root + "/run";
    home = root + "/home";
    tmp = root + "/tmp";
    state = home + "/.local/state/manovo2";
    fallback = tmp + "/manovo2-" + std::to_string(::getuid());
    ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(tmp.c_str(), 0755), 0);
  }
  void TearDown() override { fs::remove_all(root); }

  InstanceFolder Resolve(const std::string& xdgRuntimeDir, uid_t uid = ::getuid()) const {
    return ResolveInstanceFolder({.xdgRuntimeDir = xdgRuntimeDir, .xdgStateHome = "", .home = home, .tmpDir = tmp},
                                 uid);
  }
  static void MakeFolder(const std::string& path, mode_t mode) {
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);  // not reduced by the umask
  }
  static mode_t ModeOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
  }

  std::string root, run, home, tmp, state, fallback;
};

TEST_F(InstanceFolderTest, PrivateRuntimeFolderIsUsed) {
  MakeFolder(run, 0700);
  const InstanceFolder folder = Resolve(run);
  EXPECT_EQ(folder.error, "");
  EXPECT_EQ(folder.path, run);
  EXPECT_FALSE(fs::exists(home + "/.local"));
  EXPECT_FALSE(fs::exists(fallback));
}

// Each unusable runtime folder sends us to a private folder in the home,
// made with every missing parent private too.
TEST_F(InstanceFolderTest, UnusableRuntimeFolderFallsBackToHome) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string& run)> arrange;  // -> XDG value
  };
  const Case cases[] = {
      {"unset", [](const std::string&) { return std::string(); }},
      {"relative", [](const std::string&) { return std::string("run/user/1000"); }},
      {"missing", [](const std::string& run) { return run; }},
      {"open to group",
       [](const std::string& run) {
         MakeFolder(run, 0750);
         return run;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(run);
    fs::remove_all(home + "/.local");
    const InstanceFolder folder = Resolve(c.arrange(run));
    EXPECT_EQ(folder.error, "");
    EXPECT_EQ(folder.path, state);
    EXPECT_EQ(ModeOf(state), 0700u);
    EXPECT_EQ(ModeOf(home + "/.local"), 0700u);
  }
}

// No runtime folder, the given state home and home.
InstanceEnvironment Without(std::string_view stateHome, std::string_view home) {
  return {.xdgRuntimeDir = "", .xdgStateHome = stateHome, .home = home, .tmpDir = ""};
}

TEST_F(InstanceFolderTest, StateHomeIsUsedWhenSetAndAbsolute) {
  const std::string stateHome = root + "/state";
  const InstanceFolder folder = ResolveInstanceFolder(Without(stateHome, home), ::getuid());
  EXPECT_EQ(folder.error, "");
  EXPECT_EQ(folder.path, stateHome + "/manovo2");
  EXPECT_EQ(ResolveInstanceFolder(Without("state", home), ::getuid()).path, state);
}

// What another user put in the shared temporary folder first no longer
// decides anything: the home's folder comes before it.
TEST_F(InstanceFolderTest, PreemptedTemporaryFolderDoesNotMatter) {
  MakeFolder(fallback, 0777);
  const InstanceFolder folder = Resolve("");
  EXPECT_EQ(folder.error, "");
  EXPECT_EQ(folder.path, state);
}

TEST_F(InstanceFolderTest, ExistingPrivateFolderIsReused) {
  fs::create_directories(state);
  ASSERT_EQ(::chmod(state.c_str(), 0700), 0);
  std::ofstream(state + "/kept") << "x";
  const InstanceFolder folder = Resolve("");
  EXPECT_EQ(folder.error, "");
  EXPECT_EQ(folder.path, state);
  EXPECT_TRUE(fs::exists(state + "/kept"));
}

// A home that cannot hold the folder leaves the temporary folder.
TEST_F(InstanceFolderTest, UnusableHomeFallsBackToTemporaryFolder) {
  std::ofstream(home + "/.local") << "a file where a folder should be";
  const InstanceFolder folder = Resolve("");
  EXPECT_EQ(folder.error, "");
  EXPECT_EQ(folder.path, fallback);
  EXPECT_EQ(ModeOf(fallback), 0700u);
}

// Something another user could have put there first is refused, never used
// or changed; with every place refused, the error names each reason.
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
    for (const std::string& folder : {run, state, fallback}) {
      fs::remove_all(folder);
      fs::remove_all(folder + "-target");
      c.arrange(folder);
    }
    const InstanceFolder folder = Resolve(run);
    EXPECT_EQ(folder.path, "");
    EXPECT_EQ(folder.error, run + " " + c.reason + "; " + state + " " + c.reason + "; " + fallback + " " + c.reason);
  }
}

// The folders are ours (made by this test), so for any other uid they belong
// to somebody else: that uid's start must refuse them.
TEST_F(InstanceFolderTest, FoldersOfAnotherOwnerAreRefused) {
  const uid_t other = ::getuid() + 1;
  const std::string othersFallback = tmp + "/manovo2-" + std::to_string(other);
  MakeFolder(run, 0700);
  fs::create_directories(state);
  ASSERT_EQ(::chmod(state.c_str(), 0700), 0);
  MakeFolder(othersFallback, 0700);
  const InstanceFolder folder = Resolve(run, other);
  const std::string owner = " belongs to uid " + std::to_string(::getuid());
  EXPECT_EQ(folder.path, "");
  EXPECT_EQ(folder.error, run + owner + "; " + state + owner + "; " + othersFallback + owner);
}

// A runtime folder the user owns but may not write (mode 0500) would make
// the lock fail, and with it the single-instance check.
TEST_F(InstanceFolderTest, UnwritableRuntimeFolderFallsBackToHome) {
  // Permission bits do not stop root: the check runs as "nobody" in a child,
  // in folders of its own.
  const auto check = [] {
    std::string pattern = (fs::temp_directory_path() / "instance-nobody-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return 3;
    const std::string scratch = pattern, run = scratch + "/run";
    if (::mkdir(run.c_str(), 0500) != 0) return 3;
    const InstanceFolder folder =
        ResolveInstanceFolder({.xdgRuntimeDir = run, .xdgStateHome = "", .home = scratch, .tmpDir = ""}, ::getuid());
    const bool wentHome = folder.path == scratch + "/.local/state/manovo2";
    ::chmod(run.c_str(), 0700);
    fs::remove_all(scratch);
    return wentHome ? 0 : 1;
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
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the unwritable runtime folder was used";
}

TEST_F(InstanceFolderTest, NoUsableFolderIsAnError) {
  const std::string base = root + "/no-such-tmp";
  const InstanceFolder folder =
      ResolveInstanceFolder({.xdgRuntimeDir = "", .xdgStateHome = "", .home = "", .tmpDir = base}, ::getuid());
  EXPECT_EQ(folder.path, "");
  EXPECT_EQ(folder.error,
            base + "/manovo2-" + std::to_string(::getuid()) + " cannot be read: No such file or directory");
}

TEST(InstanceFilesTest, LockAndSocketAreNamedAfterTheInstanceName) {
  EXPECT_EQ(LockFilePath("/run/user/1000"), "/run/user/1000/Manov2_MUTEX.lock");
  EXPECT_EQ(SocketPath("/run/user/1000"), "/run/user/1000/Manov2_MUTEX.socket");
}

}  // namespace
}  // namespace manovo2
