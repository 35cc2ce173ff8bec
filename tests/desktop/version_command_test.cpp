#include <gtest/gtest.h>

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

TEST(MenuAboutVersionClick, StepsInOrder) {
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
    MenuAboutVersionClick(host);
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

}  // namespace
}  // namespace manovo2
