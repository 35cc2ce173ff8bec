// How a settings file is replaced: atomically, keeping permissions and
// links, and never damaged by a write that fails.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "settings/settings_file.h"
#include "tests/settings/raw_key_settings_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace manovo2 {
namespace {

namespace fs = std::filesystem;
using testing_support::FileBytes;
using testing_support::PutBytes;

const std::string kOriginal = "; mine\r\n[Setup]\r\nLeft=5\r\n\r\n[Other]\r\nTop=9\r\n";

// Exit codes of a write made in a child process.
constexpr int kWriteSucceeded = 10;
constexpr int kWriteFailed = 11;
constexpr int kWrongRead = 12;
constexpr int kCannotSetUp = 13;

// The unprivileged user that root's tests act as; its files are "another
// user's" for root.
constexpr uid_t kNobody = 65534;

int WriteOutcome(bool written) { return written ? kWriteSucceeded : kWriteFailed; }

// Runs `action` in a child process, for limits and identities that must not
// touch the test runner itself. Its exit code, or -1.
template <typename Action>
int ExitCodeOfChild(Action action) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) ::_exit(action());
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Name -> kind and content of everything in a folder, to show that a failed
// write changed nothing.
std::map<std::string, std::string> FolderState(const fs::path& folder) {
  std::map<std::string, std::string> state;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const fs::path& path = entry.path();
    std::string& described = state[path.filename().string()];
    if (entry.is_symlink()) {
      described = "link to " + fs::read_symlink(path).string();
    } else if (entry.is_directory()) {
      described = "folder";
    } else if (entry.is_fifo()) {
      described = "fifo";
    } else if (fs::file_size(path) > kMaxSettingsFileBytes) {
      described = "large file of " + std::to_string(fs::file_size(path));
    } else {
      described = "file: " + FileBytes(path);
    }
  }
  return state;
}

class SettingsWriteTest : public ::testing::Test {
 protected:
  testing_support::TempFolder folder;
  fs::path path = folder.path() / "manovo2.ini";
  testing_support::RawKeySettingsFile settings{path};
};

TEST_F(SettingsWriteTest, LeavesNoTemporaryFileBehind) {
  EXPECT_TRUE(settings.Write(Option::kLeft, 1));
  EXPECT_TRUE(settings.Write(Option::kTop, 2));
  EXPECT_TRUE(settings.Write(Option::kLeft, 3));
  EXPECT_EQ(folder.Entries(), std::set<std::string>{"manovo2.ini"});
  EXPECT_EQ(FileBytes(path), "[Setup]\r\nLeft=3\r\nTop=2\r\n");
}

TEST_F(SettingsWriteTest, ReplacesTheFileInsteadOfRewritingIt) {
  // A reader holding the old file keeps whole old contents, never a mix.
  PutBytes(path, kOriginal);
  const fs::path oldFile = folder.path() / "held-by-reader";
  fs::create_hard_link(path, oldFile);

  EXPECT_TRUE(settings.Write(Option::kLeft, 6));
  EXPECT_EQ(FileBytes(oldFile), kOriginal);
  EXPECT_EQ(FileBytes(path), "; mine\r\n[Setup]\r\nLeft=6\r\n\r\n[Other]\r\nTop=9\r\n");
}

TEST_F(SettingsWriteTest, KeepsPermissionsOfAnExistingFile) {
  PutBytes(path, kOriginal);
  fs::permissions(path, fs::perms(0600));
  EXPECT_TRUE(settings.Write(Option::kLeft, 6));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
}

TEST_F(SettingsWriteTest, NewFileFollowsTheUmask) {
  const mode_t previous = ::umask(027);
  const bool written = settings.Write(Option::kLeft, 6);
  ::umask(previous);
  EXPECT_TRUE(written);
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
}

TEST_F(SettingsWriteTest, WritesThroughSymbolicLinks) {
  fs::create_directory(folder.path() / "dotfiles");
  const fs::path stored = folder.path() / "dotfiles" / "manovo2.ini";
  PutBytes(stored, "[Setup]\r\nLeft=5\r\n");
  fs::create_symlink("dotfiles/manovo2.ini", path);

  EXPECT_EQ(settings.ReadNumber(Option::kLeft), 5);
  EXPECT_TRUE(settings.Write(Option::kLeft, 6));
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(FileBytes(stored), "[Setup]\r\nLeft=6\r\n");
  EXPECT_EQ(folder.Entries(), (std::set<std::string>{"dotfiles", "manovo2.ini"}));
}

TEST_F(SettingsWriteTest, CreatesTheLinkedFileWhenItIsMissing) {
  fs::create_symlink("stored.ini", path);
  EXPECT_TRUE(settings.Write(Option::kTop, 1));
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(FileBytes(folder.path() / "stored.ini"), "[Setup]\r\nTop=1\r\n");
}

TEST_F(SettingsWriteTest, CreatesMissingFolders) {
  const SettingsFile nested(folder.path() / "config" / "manovo2" / "m.ini");
  EXPECT_TRUE(nested.Write(Option::kTop, 1));
  EXPECT_EQ(FileBytes(nested.Path()), "[Setup]\r\nTop=1\r\n");
}

// ------------------------------------------------------ temporary files

// The names of the temporary files beside `path`.
std::set<std::string> TemporaryFiles(const fs::path& path) {
  std::set<std::string> names;
  const std::string prefix = "." + path.filename().string() + ".tmp.";
  for (const auto& entry : fs::directory_iterator(path.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) names.insert(name);
  }
  return names;
}

// A writer killed at any moment, a few hundred times: the file is always
// one whole version, at most the killed writer's temporary file is left (and
// never more open than the file), and the next write clears it.
TEST_F(SettingsWriteTest, KilledWritersLeaveAWholeFileAndAtMostOneTemporary) {
  constexpr int kKills = 300;
  const std::string versions[] = {std::string(3000, 'a'), std::string(6000, 'b')};
  const auto fileOf = [](const std::string& value) { return "[Setup]\r\nsignificantdigits_str=" + value + "\r\n"; };
  PutBytes(path, fileOf(versions[0]));
  fs::permissions(path, fs::perms(0640));

  // Kill times spread over a few writes, whatever this disk's speed.
  const auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) settings.Write(Option::kSignificantFormat, versions[i % 2]);
  const auto writeTime = (std::chrono::steady_clock::now() - started) / 10;
  std::mt19937 random(11);
  std::uniform_int_distribution<long> killAfterUs(
      0, std::chrono::duration_cast<std::chrono::microseconds>(writeTime * 3).count() + 100);

  int killsLeavingATemporary = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      for (unsigned i = 0;; ++i) settings.Write(Option::kSignificantFormat, versions[i % 2]);
    }
    ::usleep(static_cast<useconds_t>(killAfterUs(random)));
    ::kill(writer, SIGKILL);
    ASSERT_EQ(::waitpid(writer, nullptr, 0), writer);

    const std::string bytes = FileBytes(path);
    ASSERT_TRUE(bytes == fileOf(versions[0]) || bytes == fileOf(versions[1]))
        << "kill " << kill << " left " << bytes.size() << " bytes";
    const std::set<std::string> temporaries = TemporaryFiles(path);
    ASSERT_LE(temporaries.size(), 1u) << "kill " << kill;
    killsLeavingATemporary += static_cast<int>(temporaries.size());
    for (const std::string& name : temporaries) {
      const auto mode = fs::symlink_status(folder.path() / name).permissions();
      EXPECT_EQ(mode & ~fs::perms(0640), fs::perms::none) << name;
    }
  }
  RecordProperty("KillsLeavingATemporaryFile", killsLeavingATemporary);
  EXPECT_TRUE(settings.Write(Option::kLeft, 1));
  EXPECT_EQ(folder.Entries(), std::set<std::string>{"manovo2.ini"});
}

// The next write removes what a dead writer left, and nothing that a live
// writer or another user still has.
TEST_F(SettingsWriteTest, RemovesOnlyAbandonedTemporaryFiles) {
  const fs::path abandoned = folder.path() / ".manovo2.ini.tmp.99999.0";
  const fs::path inUse = folder.path() / ".manovo2.ini.tmp.99999.1";
  const fs::path othersFile = folder.path() / ".manovo2.ini.tmp.99999.2";
  const fs::path othersName = folder.path() / ".manovo2.ini.other";
  for (const fs::path& file : {abandoned, inUse, othersFile, othersName}) {
    PutBytes(file, "[Setup]\r\n");
  }
  const bool asRoot = ::geteuid() == 0;
  if (asRoot) {
    ASSERT_EQ(::chown(othersFile.c_str(), kNobody, kNobody), 0);
  }
  const int writerLock = ::open(inUse.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(writerLock, 0);
  ASSERT_EQ(::flock(writerLock, LOCK_EX), 0);

  EXPECT_TRUE(settings.Write(Option::kLeft, 1));
  EXPECT_FALSE(fs::exists(abandoned));
  EXPECT_TRUE(fs::exists(inUse));
  EXPECT_EQ(fs::exists(othersFile), asRoot);
  EXPECT_TRUE(fs::exists(othersName));

  ::close(writerLock);  // that writer has died now
  EXPECT_TRUE(settings.Write(Option::kLeft, 2));
  EXPECT_FALSE(fs::exists(inUse));
}

// ---------------------------------------------------------- failed writes

struct FailureCase {
  std::string name;
  std::string settingsName;  // the settings path, inside the test folder
  void (*prepare)(const fs::path& folder);
  friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class FailedWriteTest : public ::testing::TestWithParam<FailureCase> {
 protected:
  testing_support::TempFolder folder;
};

TEST_P(FailedWriteTest, ReadsDefaultsAndChangesNothing) {
  GetParam().prepare(folder.path());
  const SettingsFile settings(folder.path() / GetParam().settingsName);
  const auto before = FolderState(folder.path());

  EXPECT_EQ(settings.ReadNumber(Option::kLeft), 16);
  EXPECT_FALSE(settings.Write(Option::kLeft, 1));
  EXPECT_EQ(FolderState(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Places, FailedWriteTest,
    ::testing::Values(
        FailureCase{"ParentIsAFile", "blocker/m.ini", [](const fs::path& f) { PutBytes(f / "blocker", "x"); }},
        FailureCase{"PathIsAFolder", "m.ini", [](const fs::path& f) { fs::create_directory(f / "m.ini"); }},
        FailureCase{"PathIsAFifo", "m.ini",
                    [](const fs::path& f) { ASSERT_EQ(::mkfifo((f / "m.ini").c_str(), 0644), 0); }},
        FailureCase{"FileTooLarge", "m.ini",
                    [](const fs::path& f) {
                      PutBytes(f / "m.ini", "[Setup]\r\nLeft=5\r\n");
                      fs::resize_file(f / "m.ini", kMaxSettingsFileBytes + 1);
                    }},
        FailureCase{"LinkToItself", "m.ini", [](const fs::path& f) { fs::create_symlink("m.ini", f / "m.ini"); }},
        // Text in UTF-16 is not read, and ASCII appended to it would leave
        // a file that no tool reads.
        FailureCase{"Utf16WithMark", "m.ini",
                    [](const fs::path& f) {
                      PutBytes(f / "m.ini", testing_support::Bytes("\xFF\xFE[\0S\0e\0t\0u\0p\0]\0\r\0\n\0"));
                    }},
        FailureCase{"Utf16BigEndianWithoutMark", "m.ini",
                    [](const fs::path& f) {
                      PutBytes(f / "m.ini",
                               testing_support::Bytes("\0[\0S\0e\0t\0u\0p\0]\0\r\0\n\0L\0e\0f\0t\0=\0005"));
                    }}),
    [](const auto& info) { return info.param.name; });

TEST_F(SettingsWriteTest, RefusesKeysAndValuesThatWouldNotReadBack) {
  PutBytes(path, kOriginal);
  const std::pair<std::string, std::string> keyAndValue[] = {
      {"", "1"},       {"A=B", "1"},    {"[Setup", "1"},      {";Left", "1"},  {" Left", "1"},
      {"Left\t", "1"}, {"Le\nft", "1"}, {"Left", "1\r\n[X]"}, {"Left", "1\n"}, {"Left", testing_support::Bytes("1\0")}};
  for (const auto& [key, value] : keyAndValue) {
    EXPECT_FALSE(settings.WriteSettingString(key, value)) << key << value;
  }
  EXPECT_EQ(FileBytes(path), kOriginal);
}

// Several keys go in together or not at all: one value that cannot be
// written keeps the others out too, and a reader of the old file keeps it
// whole.
TEST_F(SettingsWriteTest, SeveralKeysLandTogetherOrNotAtAll) {
  PutBytes(path, kOriginal);
  const OptionChange refused[] = {{Option::kSignificantFormat, "%-4.8g"}, {Option::kExponentFormat, "%3.8e\n"}};
  EXPECT_FALSE(settings.Write(refused));
  EXPECT_EQ(FileBytes(path), kOriginal);

  const fs::path oldFile = folder.path() / "held-by-reader";
  fs::create_hard_link(path, oldFile);
  const OptionChange formats[] = {{Option::kSignificantFormat, "%-4.8g"}, {Option::kExponentFormat, "%3.8e"}};
  EXPECT_TRUE(settings.Write(formats));
  EXPECT_EQ(FileBytes(oldFile), kOriginal);
  EXPECT_EQ(FileBytes(path),
            "; mine\r\n[Setup]\r\nLeft=5\r\nsignificantdigits_str=%-4.8g\r\nexponentdigits_str=%3.8e\r\n\r\n"
            "[Other]\r\nTop=9\r\n");
  EXPECT_EQ(folder.Entries(), (std::set<std::string>{"held-by-reader", "manovo2.ini"}));
}

TEST_F(SettingsWriteTest, ReadOnlyFolderLeavesTheFileUnchanged) {
  PutBytes(path, kOriginal);
  fs::permissions(path, fs::perms(0644));
  const auto before = FolderState(folder.path());
  const auto writeAsUser = [this] {
    if (settings.ReadNumber(Option::kLeft) != 5) return kWrongRead;
    return WriteOutcome(settings.Write(Option::kLeft, 1));
  };

  int outcome = 0;
  if (::geteuid() == 0) {
    // Permission bits do not stop root: write as the unprivileged "nobody".
    outcome = ExitCodeOfChild([&] {
      if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return kCannotSetUp;
      return writeAsUser();
    });
    if (outcome == kCannotSetUp) GTEST_SKIP() << "cannot switch to user nobody";
  } else {
    fs::permissions(folder.path(), fs::perms(0555));
    outcome = writeAsUser();
    fs::permissions(folder.path(), fs::perms(0755));
  }

  EXPECT_EQ(outcome, kWriteFailed);
  EXPECT_EQ(FolderState(folder.path()), before);
}

// A file the user may not write keeps its protection, even in a folder the
// user may write: the write fails and nothing changes.
TEST_F(SettingsWriteTest, ReadOnlyFileIsNotReplaced) {
  PutBytes(path, kOriginal);
  fs::permissions(path, fs::perms(0444));
  const bool asRoot = ::geteuid() == 0;
  if (asRoot) {
    // The folder and the file are nobody's, and nobody writes.
    ASSERT_EQ(::chown(folder.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
  }
  const auto before = FolderState(folder.path());

  const auto write = [this] { return WriteOutcome(settings.Write(Option::kLeft, 1)); };
  const int outcome = asRoot ? ExitCodeOfChild([&] {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return kCannotSetUp;
    return write();
  })
                             : write();
  if (outcome == kCannotSetUp) GTEST_SKIP() << "cannot switch to user nobody";

  EXPECT_EQ(outcome, kWriteFailed);
  EXPECT_EQ(FolderState(folder.path()), before);
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0444));
}

// Root may write any file, yet a file whose owner took the write bit away
// stays as it is, for root as for its owner: the bits decide, the owner's
// bit for the owner, any write bit for root on another user's file.
TEST_F(SettingsWriteTest, RootKeepsTheWriteBitsOfTheFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "the bits only matter this way for root";
  struct Case {
    const char* name;
    uid_t owner;
    fs::perms mode;
    bool replaced;
  };
  const Case cases[] = {
      {"OwnReadOnly", 0, fs::perms(0444), false},          {"OwnOwnerReadOnly", 0, fs::perms(0466), false},
      {"OwnOwnerOnly", 0, fs::perms(0400), false},         {"OwnWritable", 0, fs::perms(0644), true},
      {"OthersReadOnly", kNobody, fs::perms(0444), false}, {"OthersGroupWritable", kNobody, fs::perms(0464), true},
      {"OthersWritable", kNobody, fs::perms(0644), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutBytes(path, kOriginal);
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.owner), 0);
    fs::permissions(path, c.mode);

    EXPECT_EQ(settings.Write(Option::kLeft, 1), c.replaced);
    EXPECT_EQ(FileBytes(path) != kOriginal, c.replaced);
    EXPECT_EQ(fs::status(path).permissions(), c.mode);
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"manovo2.ini"});
    fs::remove(path);
  }
}

// In a folder others can write, a link that another user planted must not
// send our write to a file of their choice; reading through it is harmless.
TEST_F(SettingsWriteTest, LinkOfAnotherUserIsReadButNotWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
  const fs::path victim = folder.path() / "victims-file";
  PutBytes(victim, "[Setup]\r\nLeft=5\r\n");
  struct Case {
    const char* name;
    std::vector<fs::path> chain;  // links from the settings path on; the
                                  // last one points at the victim's file
  };
  const Case cases[] = {
      {"LinkOfOther", {path}},
      {"OwnLinkToLinkOfOther", {path, folder.path() / "planted"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::size_t i = 0; i < c.chain.size(); ++i) {
      const fs::path next = i + 1 < c.chain.size() ? c.chain[i + 1] : victim;
      fs::create_symlink(next, c.chain[i]);
    }
    ASSERT_EQ(::lchown(c.chain.back().c_str(), kNobody, kNobody), 0);
    const auto before = FolderState(folder.path());

    EXPECT_EQ(settings.ReadNumber(Option::kLeft), 5);
    EXPECT_FALSE(settings.Write(Option::kLeft, 6));
    EXPECT_EQ(FolderState(folder.path()), before);
    for (const fs::path& link : c.chain) fs::remove(link);
  }
}

TEST_F(SettingsWriteTest, FullDiskLeavesTheFileUnchangedAndNoTemporary) {
  PutBytes(path, kOriginal);
  const auto before = FolderState(folder.path());

  // A file size limit fails the write halfway, as a full disk would.
  const int outcome = ExitCodeOfChild([this] {
    const rlimit limit{64, 64};
    if (::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      return kCannotSetUp;
    }
    return WriteOutcome(settings.Write(Option::kSignificantFormat, std::string(500, 'g')));
  });

  EXPECT_EQ(outcome, kWriteFailed);
  EXPECT_EQ(FolderState(folder.path()), before);
}

}  // namespace
}  // namespace manovo2
