#include "platform/home_folder.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/temp_folder.h"

namespace manovo2 {
namespace {

namespace fs = std::filesystem;

// The unprivileged user whose folders root's tests make.
constexpr uid_t kNobody = 65534;

// HOME as the test sets it, restored afterwards.
class HomeVariable {
 public:
  HomeVariable() {
    if (const char* value = std::getenv("HOME")) saved_ = value;
  }
  ~HomeVariable() {
    if (saved_)
      ::setenv("HOME", saved_->c_str(), 1);
    else
      ::unsetenv("HOME");
  }
  void Set(const std::string& value) { ::setenv("HOME", value.c_str(), 1); }
  void Unset() { ::unsetenv("HOME"); }

 private:
  std::optional<std::string> saved_;
};

std::string AccountHome() {
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? OwnFolder(entry->pw_dir, ::getuid()) : "";
}

class HomeFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    home = fs::canonical(scratch.path()) / "home";
    fs::create_directory(home);
    fs::create_directory_symlink(home, scratch.path() / "link-to-home");
  }

  // A folder this uid does not own: one of nobody's where root runs the
  // test, the root folder elsewhere.
  std::string ForeignFolder() const {
    if (::geteuid() != 0) return "/";
    const fs::path foreign = scratch.path() / "foreign";
    fs::create_directory(foreign);
    EXPECT_EQ(::chown(foreign.c_str(), kNobody, kNobody), 0);
    return foreign;
  }

  testing_support::TempFolder scratch{"home-folder"};
  fs::path home;
  HomeVariable variable;
};

// Every spelling of one home is one home, so every start of one user finds
// the same lock and socket name.
TEST_F(HomeFolderTest, EverySpellingOfTheHomeIsItsCanonicalPath) {
  for (const std::string& spelling : {home.string(), home.string() + "/", (scratch.path() / "link-to-home").string(),
                                      (scratch.path() / "link-to-home/../home/.").string()}) {
    SCOPED_TRACE(spelling);
    variable.Set(spelling);
    EXPECT_EQ(OwnHome(), home.string());
  }
}

// A HOME that is not this uid's own folder is not used, nor made: the
// account's own home is.
TEST_F(HomeFolderTest, HomeThatIsNotTheUsersOwnGivesWayToTheAccountsHome) {
  const std::string foreign = ForeignFolder();
  for (const std::string& value : {foreign, (home / "missing").string(), std::string("relative/home")}) {
    SCOPED_TRACE(value);
    variable.Set(value);
    EXPECT_EQ(OwnHome(), AccountHome());
  }
  variable.Unset();
  EXPECT_EQ(OwnHome(), AccountHome());
  EXPECT_FALSE(fs::exists(home / "missing"));
}

TEST_F(HomeFolderTest, FoldersAreMadeOnlyUnderTheUsersOwn) {
  EXPECT_TRUE(MayMakeFolder(home.string(), ::getuid()));
  EXPECT_TRUE(MayMakeFolder((home / "a/b/c").string(), ::getuid()));
  EXPECT_FALSE(MayMakeFolder((home / "a").string(), ::getuid() + 1));
  const std::string foreign = ForeignFolder();
  EXPECT_FALSE(MayMakeFolder(foreign + "/.config", ::getuid()));
  EXPECT_EQ(OwnFolder(foreign, ::getuid()), "");
}

}  // namespace
}  // namespace manovo2
