#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "desktop/version_command.h"

namespace manovo2 {
namespace {

class RecordingVersionHost : public VersionCommandHost {
 public:
  void SetMainWindowTopmost(bool topmost) override { log.push_back(topmost ? "Topmost(1)" : "Topmost(0)"); }
  void SetVersionBoxShowing(bool showing) override {
    boxShowing = showing;
    log.push_back(showing ? "Showing(1)" : "Showing(0)");
  }
  bool StayOnTopChecked() const override { return stayOnTop; }
  void ShowVersionDialog(const std::string& versionLine, const std::string& dateLine) override {
    log.push_back("Dialog(" + versionLine + "|" + dateLine + ")" + (boxShowing ? " while showing" : ""));
  }

  std::vector<std::string> log;
  bool stayOnTop = false;
  bool boxShowing = false;
};

TEST(ShowVersion, StepsInOrder) {
  struct Case {
    bool stayOnTop;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {false, {"Topmost(0)", "Showing(1)", "Dialog(Manovo2 0.9.0.11|2008-Feb-24(Sun)) while showing", "Showing(0)"}},
      {true,
       {"Topmost(0)", "Showing(1)", "Dialog(Manovo2 0.9.0.11|2008-Feb-24(Sun)) while showing", "Showing(0)",
        "Topmost(1)"}},
  };
  for (const Case& c : cases) {
    RecordingVersionHost host;
    host.stayOnTop = c.stayOnTop;
    ShowVersion(host);
    EXPECT_EQ(host.log, c.log) << c.stayOnTop;
  }
}

TEST(ReadVersionString, TrimsAndGivesEmptyForUnknownKeys) {
  const VersionEntry table[] = {{"FileVersion", " \t 1.2.3.4 \r\n"}, {"Empty", ""}};
  EXPECT_EQ(ReadVersionStringFrom(std::begin(table), std::end(table), "FileVersion"), "1.2.3.4");
  EXPECT_EQ(ReadVersionStringFrom(std::begin(table), std::end(table), "Empty"), "");
  EXPECT_EQ(ReadVersionStringFrom(std::begin(table), std::end(table), "Comments"), "");
  EXPECT_EQ(ReadVersionString("FileVersion"), "0.9.0.11");
  EXPECT_EQ(ReadVersionString("fileversion"), "");
}

// The dialog's address leads to the guide that belongs to the running copy.
TEST(GuidePath, SourceCopyFromTheBuildTreeInstalledCopyOtherwise) {
  const GuideLocations where{"/home/u/manovo2/build", "/home/u/manovo2/docs/guide.html", "../share/doc/manovo2"};
  struct Case {
    const char* programDir;
    const char* guide;
  };
  const Case cases[] = {
      {"/home/u/manovo2/build/app", "/home/u/manovo2/docs/guide.html"},
      {"/home/u/manovo2/build", "/home/u/manovo2/docs/guide.html"},
      {"/home/u/manovo2/build/app/", "/home/u/manovo2/docs/guide.html"},
      {"/usr/bin", "/usr/share/doc/manovo2/guide.html"},
      {"/usr/local/bin", "/usr/local/share/doc/manovo2/guide.html"},
      {"/tmp/unpacked/usr/bin", "/tmp/unpacked/usr/share/doc/manovo2/guide.html"},
      // A sibling whose name only begins like the build folder is no part of it.
      {"/home/u/manovo2/build-asan/app", "/home/u/manovo2/build-asan/share/doc/manovo2/guide.html"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GuidePathFor(c.programDir, where), c.guide) << c.programDir;
  }
}

TEST(GuidePath, ThisBuildsGuideIsInTheSourceTree) {
  const std::string guide = GuidePathFor(MANOVO2_TEST_BUILD_DIR "/app", BuiltInGuideLocations());
  EXPECT_EQ(guide, MANOVO2_TEST_SOURCE_DIR "/docs/guide.html");
  EXPECT_TRUE(std::filesystem::is_regular_file(guide)) << guide;
}

}  // namespace
}  // namespace manovo2
