#include "settings/settings_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace manovo2 {
namespace {

constexpr ProgramFolder kOwnFolder{.writable = true, .ownedByUser = true};
constexpr ProgramFolder kSystemFolder{.writable = false, .ownedByUser = false};

struct PathCase {
  std::string name;
  std::string program;
  ProgramFolder folder;
  std::string xdgConfigHome;  // empty: unset or empty
  std::string home;
  std::string expected;
  friend void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }
};

class SettingsPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(SettingsPathTest, ChoosesTheSettingsFile) {
  const PathCase& c = GetParam();
  EXPECT_EQ(ResolveSettingsPath(c.program, c.folder, {c.xdgConfigHome, c.home, "/usr/local"}),
            std::filesystem::path(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SettingsPathTest,
    ::testing::Values(
        // A portable copy keeps its file beside the program.
        PathCase{"NameWithoutDot", "/opt/m/manovo2", kOwnFolder, "", "/home/u", "/opt/m/manovo2.ini"},
        PathCase{"ExtensionReplaced", "/opt/m/Manovo2.exe", kOwnFolder, "", "", "/opt/m/Manovo2.ini"},
        PathCase{"OnlyLastExtensionReplaced", "/opt/m/app.tar.gz", kOwnFolder, "", "", "/opt/m/app.tar.ini"},
        PathCase{"DotInFolderOnly", "/opt/m.d/manovo2", kOwnFolder, "", "", "/opt/m.d/manovo2.ini"},
        PathCase{"TrailingDot", "/opt/m/manovo2.", kOwnFolder, "", "", "/opt/m/manovo2.ini"},
        PathCase{"RelativeProgram", "bin/manovo2", kOwnFolder, "", "", "bin/manovo2.ini"},
        PathCase{"PortableIgnoresXdg", "/opt/m/manovo2", kOwnFolder, "/x/cfg", "/home/u", "/opt/m/manovo2.ini"},
        PathCase{"NameLikeASystemFolder", "/usrx/m/manovo2", kOwnFolder, "", "/home/u", "/usrx/m/manovo2.ini"},
        // An installed program keeps its file in the user's config folder.
        PathCase{"FallbackToXdgConfigHome", "/usr/bin/manovo2.bin", kSystemFolder, "/home/u/.cfg", "/home/u",
                 "/home/u/.cfg/manovo2/manovo2.ini"},
        PathCase{"FallbackToHomeConfigWhenXdgUnset", "/usr/bin/manovo2", kSystemFolder, "", "/home/u",
                 "/home/u/.config/manovo2/manovo2.ini"},
        PathCase{"RelativeXdgIgnored", "/usr/bin/manovo2", kSystemFolder, "cfg", "/home/u",
                 "/home/u/.config/manovo2/manovo2.ini"},
        PathCase{"NoHomeMeansNoSettingsFile", "/usr/bin/manovo2", kSystemFolder, "", "", ""},
        // Root owns and may write the system folders: still no file there.
        PathCase{"RootInUsrBin", "/usr/bin/manovo2", kOwnFolder, "", "/root", "/root/.config/manovo2/manovo2.ini"},
        PathCase{"RootInUsrLocalBin", "/usr/local/bin/manovo2", kOwnFolder, "", "/root",
                 "/root/.config/manovo2/manovo2.ini"},
        PathCase{"RootInBin", "/bin/manovo2", kOwnFolder, "", "/root", "/root/.config/manovo2/manovo2.ini"},
        PathCase{"RootWithoutHome", "/usr/bin/manovo2", kOwnFolder, "", "", ""},
        PathCase{"DotDotIntoUsr", "/opt/../usr/bin/manovo2", kOwnFolder, "", "/root",
                 "/root/.config/manovo2/manovo2.ini"},
        // A shared folder the user may write but does not own.
        PathCase{"WritableButNotOwned", "/srv/shared/manovo2", ProgramFolder{.writable = true, .ownedByUser = false},
                 "", "/home/u", "/home/u/.config/manovo2/manovo2.ini"},
        PathCase{"OwnedButReadOnly", "/home/u/ro/manovo2", ProgramFolder{.writable = false, .ownedByUser = true}, "",
                 "/home/u", "/home/u/.config/manovo2/manovo2.ini"}),
    [](const auto& info) { return info.param.name; });

TEST(SettingsPathTest, InstallPrefixIsASystemFolder) {
  EXPECT_FALSE(IsPortableFolder("/opt/manovo2/bin", kOwnFolder, "/opt/manovo2"));
  EXPECT_FALSE(IsPortableFolder("/opt/manovo2", kOwnFolder, "/opt/manovo2/"));
  EXPECT_TRUE(IsPortableFolder("/opt/manovo2x/bin", kOwnFolder, "/opt/manovo2"));
  // "/" as the prefix would make every folder a system one.
  EXPECT_TRUE(IsPortableFolder("/home/u/m", kOwnFolder, "/"));
  EXPECT_TRUE(IsPortableFolder("/home/u/m", kOwnFolder, ""));
}

TEST(ProgramSettingsPathTest, IsNamedAfterTheRunningProgram) {
  const std::filesystem::path path = ProgramSettingsPath();
  EXPECT_TRUE(path.is_absolute()) << path;
  EXPECT_EQ(path.filename(), "settings_test.ini");
}

}  // namespace
}  // namespace manovo2
