#include "settings/settings_path.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace manovo2 {
namespace {

struct PathCase {
  std::string name;
  std::string program;
  bool folderWritable;
  std::string xdgConfigHome;  // empty: unset or empty
  std::string home;
  std::string expected;
  friend void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.name;
  }
};

class SettingsPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(SettingsPathTest, ChoosesTheSettingsFile) {
  const PathCase& c = GetParam();
  EXPECT_EQ(ResolveSettingsPath(c.program, c.folderWritable,
                                {c.xdgConfigHome, c.home}),
            std::filesystem::path(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SettingsPathTest,
    ::testing::Values(
        // A portable copy keeps its file beside the program.
        PathCase{"NameWithoutDot", "/opt/m/manovo2", true, "", "/home/u",
                 "/opt/m/manovo2.ini"},
        PathCase{"ExtensionReplaced", "/opt/m/Manovo2.exe", true, "", "",
                 "/opt/m/Manovo2.ini"},
        PathCase{"OnlyLastExtensionReplaced", "/opt/m/app.tar.gz", true, "",
                 "", "/opt/m/app.tar.ini"},
        PathCase{"DotInFolderOnly", "/opt/m.d/manovo2", true, "", "",
                 "/opt/m.d/manovo2.ini"},
        PathCase{"TrailingDot", "/opt/m/manovo2.", true, "", "",
                 "/opt/m/manovo2.ini"},
        PathCase{"RelativeProgram", "bin/manovo2", true, "", "",
                 "bin/manovo2.ini"},
        PathCase{"WritableIgnoresXdg", "/opt/m/manovo2", true, "/x/cfg",
                 "/home/u", "/opt/m/manovo2.ini"},
        // An installed program keeps its file in the user's config folder.
        PathCase{"FallbackToXdgConfigHome", "/usr/bin/manovo2.bin", false,
                 "/home/u/.cfg", "/home/u",
                 "/home/u/.cfg/manovo2/manovo2.ini"},
        PathCase{"FallbackToHomeConfigWhenXdgUnset", "/usr/bin/manovo2",
                 false, "", "/home/u", "/home/u/.config/manovo2/manovo2.ini"},
        PathCase{"RelativeXdgIgnored", "/usr/bin/manovo2", false, "cfg",
                 "/home/u", "/home/u/.config/manovo2/manovo2.ini"},
        PathCase{"NoHomeStaysBesideProgram", "/usr/bin/manovo2", false, "",
                 "", "/usr/bin/manovo2.ini"}),
    [](const auto& info) { return info.param.name; });

TEST(ProgramSettingsPathTest, IsNamedAfterTheRunningProgram) {
  const std::filesystem::path path = ProgramSettingsPath();
  EXPECT_TRUE(path.is_absolute()) << path;
  EXPECT_EQ(path.filename(), "settings_test.ini");
}

}  // namespace
}  // namespace manovo2
