// The main window's life cycle, run against the recording desktop: the order
// of the steps is the contract.
#include "desktop/lifecycle.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/desktop/recording_platform.h"

namespace manovo2 {
namespace {

using testing_support::Log;
using testing_support::RecordingPlatform;

const std::string kAddIcon = "AddTrayIcon(左クリックでメニュー)";
// The values are those the tests set up: the two formats from the fixture's constructor,
// avoidMaximized 1 and the window position {-8, 1024}. A test that expects this list must set the
// last two itself. Top is written before Left.
const Log kFiveCloseWrites = {"Write(AvoidMaximizedFromShortCut=1)", "Write(Top=1024)", "Write(Left=-8)",
                              "Write(significantdigits_str=%-4.5g)", "Write(exponentdigits_str=%3.3e)"};

// `first` is taken by value, so joining onto kFiveCloseWrites leaves that constant as it is.
Log Concat(Log first, const Log& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The steps of creation that follow the last settings read.
Log StepsAfterLastRead(const Log& log) {
  // The search runs backwards, and base() of a reverse iterator points one element past the one
  // found. For Read(Left), Read(Top), WritePlacement(...) it finds Read(Top) and the result starts
  // at WritePlacement. With no read in the log, the whole log is returned.
  const auto lastRead =
      std::find_if(log.rbegin(), log.rend(), [](const std::string& step) { return step.starts_with("Read("); });
  return Log(lastRead.base(), log.end());
}

class LifecycleTest : public ::testing::Test {
 protected:
  // Tests that close the window without SetUpWindow still need formats to write, and these are the
  // ones kFiveCloseWrites expects. The members are already built when this body runs, so `state`
  // can be used here.
  LifecycleTest() {
    state.significantFormat = "%-4.5g";
    state.exponentFormat = "%3.3e";
  }

  // The order of these three members matters: `window` is built from `fake`, and `state` is bound
  // to what `window` returns.
  RecordingPlatform fake;
  MainWindowLifecycle window{fake, fake.settings};
  // A reference to the life cycle's own state, so a test can put the window into a situation
  // directly, without going through creation.
  MainWindowState& state = window.State();
};

TEST_F(LifecycleTest, CreationReadsEveryKeyInTableOrderAndSetsMarksAndBoxesAsItReads) {
  // Keys left out here show their defaults in the log below: StayInTrayAtRun is on, ShowExpFormat
  // and ShowExpZeroSuppress are off.
  fake.settings.stored = {{"StayOnTop", "1"}, {"ShowExpPlusSign", "1"}, {"significantdigits_str", "%-6.3g"}};
  window.SetUpWindow(fake);
  // Ten reads and the six steps made between them. SetFormats waits until both formats are read,
  // while a mark or box is set right after its own key. Left and Top come last, which
  // StepsAfterLastRead relies on.
  const Log reads(fake.log.begin(), fake.log.begin() + 16);
  EXPECT_EQ(reads, (Log{"Read(AvoidMaximizedFromShortCut)", "Read(significantdigits_str)", "Read(exponentdigits_str)",
                        "SetFormats(%-6.3g,%3.3e)", "Read(StayInTrayAtRun)", "Check(StayInTrayAtRun=1)",
                        "Read(StayOnTop)", "Check(StayOnTop=1)", "Read(ShowExpFormat)", "SetCheckBox(ShowExpFormat=0)",
                        "Read(ShowExpPlusSign)", "SetCheckBox(ShowExpPlusSign=1)", "Read(ShowExpZeroSuppress)",
                        "SetCheckBox(ShowExpZeroSuppress=0)", "Read(Left)", "Read(Top)"}));
  // The stored format has replaced the one set by the fixture's constructor.
  EXPECT_EQ(state.significantFormat, "%-6.3g");
  // Topmost waits for the first paint, which for a start in the tray comes
  // only when the window is opened.
  EXPECT_EQ(std::count(fake.log.begin(), fake.log.end(), "SetTopmost(1)"), 0);
  window.OnWindowPainted();
  EXPECT_EQ(fake.log.back(), "SetTopmost(1)");
}

// A window manager that tells no frame before mapping (kwin_x11), or does
// not answer in time (fluxbox): the stored place was kept on the work area
// with a guessed frame. Once the frame is drawn it is kept on it again from
// the stored corner, once; the frame as guessed moves nothing.
TEST_F(LifecycleTest, AStoredPlaceIsKeptOnTheWorkAreaAgainWithTheFrameDrawn) {
  struct Case {
    const char* name;
    int left;
    int top;
    // The window's rectangle with its frame as the platform reports it; without a value, the frame
    // is not known yet.
    std::optional<WindowRect> framed;
    // The steps of both paints taken together.
    Log afterPaints;
  };
  // Without a frame, 374 x 273 is kept on the area at 1280 - 374 = 906 and 1004 - 273 = 731. A
  // frame of 1, 20, 1, 1 makes it 376 x 294, so the corner moves to 904, 710. In the last case the
  // framed window ends at 576, 394, well inside the area, and stays.
  for (const Case& c : {
           Case{"not framed yet", 3000, 2000, std::nullopt, {}},
           Case{"framed as guessed", 3000, 2000, WindowRect{906, 731, 1280, 1004}, {}},
           Case{"a frame of 1, 20, 1, 1",
                3000,
                2000,
                WindowRect{906, 731, 1282, 1025},
                {"WritePlacement(904,710,1280,1004,show)"}},
           Case{"a place still whole on the area with it", 200, 100, WindowRect{200, 100, 576, 394}, {}},
       }) {
    SCOPED_TRACE(c.name);
    // A new platform and life cycle for each case, because the second keeping happens once in a
    // life cycle and would be used up by an earlier case.
    RecordingPlatform platform;
    MainWindowLifecycle lifecycle{platform, platform.settings};
    platform.settings.stored = {
        {"StayInTrayAtRun", "0"}, {"Left", std::to_string(c.left)}, {"Top", std::to_string(c.top)}};
    // Creation takes the size from this rectangle; the corner comes from the stored Left and Top.
    platform.placement = WindowRect{100, 200, 474, 473};  // 374 x 273: the frame guessed as none
    platform.workArea = WindowRect{0, 0, 1280, 1004};
    lifecycle.SetUpWindow(platform);
    // Take hands over the log and empties it, so the steps of creation do not count below.
    platform.Take();
    // Set after SetUpWindow, so that creation had to place the window without knowing this frame.
    platform.framedPlacement = c.framed;
    lifecycle.OnWindowPainted();
    lifecycle.OnWindowPainted();  // a later paint moves nothing more
    // Had the second paint moved the window again, a second WritePlacement would stand in this
    // log.
    EXPECT_EQ(platform.Take(), c.afterPaints);
  }
}

// The defaults describe a plain start that shows the window, so a case names just the fields in
// which it differs.
struct CreateCase {
  const char* name;
  std::map<std::string, std::string, std::less<>> stored{};
  bool trayAvailable = true;
  // Makes reading the window's placement fail; the settings are still read.
  bool readFails = false;
  bool writeFails = false;
  std::string errorText{};
  // Names of check boxes whose setting fails, which stops creation at that box.
  std::set<std::string, std::less<>> failingBoxes{};
  // Without a value the stored corner is used as it is, even far off any screen, as in the case
  // with Left -3000.
  std::optional<WindowRect> workArea{};
  Log steps{};  // after the last settings read
  std::string exitCaption{};
  bool trayIconShown = false;
  // Stays true when creation stops early, because the step that clears it comes near the end of a
  // start in the tray.
  bool showWindowAtStart = true;
};

void PrintTo(const CreateCase& c, std::ostream* out) { *out << c.name; }

// The fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class CreateTest : public LifecycleTest, public ::testing::WithParamInterface<CreateCase> {};

// The cases at the ends of the int range expect the size to survive: Left 2147483647 becomes
// 2147483647 - 374 = 2147483273, and Top -2147483648 gives the bottom -2147483348. The stored
// value 512 is 0x200, whose low byte is 0, so that start is not in the tray.
TEST_P(CreateTest, StepsAfterTheSettingsAndTheirOutcome) {
  const CreateCase& c = GetParam();
  // The whole fake is prepared before SetUpWindow, which reads the settings and places the window
  // in one go.
  fake.settings.stored = c.stored;
  fake.trayAvailable = c.trayAvailable;
  if (c.readFails) fake.placement.reset();
  fake.placementWriteFails = c.writeFails;
  fake.errorText = c.errorText;
  fake.failingBoxes = c.failingBoxes;
  fake.workArea = c.workArea;

  window.SetUpWindow(fake);

  // When a box fails, creation ends before Left and Top are read. The last read is then that of
  // the failing box, and the list begins with its SetCheckBox.
  EXPECT_EQ(StepsAfterLastRead(fake.log), c.steps);
  EXPECT_EQ(state.exitCaption, c.exitCaption);
  EXPECT_EQ(state.trayIconShown, c.trayIconShown);
  EXPECT_EQ(fake.showWindowAtStart, c.showWindowAtStart);
  // The opening bracket in the prefix keeps WritePlacement steps out of this count; they move the
  // window and store nothing.
  EXPECT_EQ(std::count_if(fake.log.begin(), fake.log.end(), [](auto& s) { return s.starts_with("Write("); }), 0)
      << "creation writes nothing itself";
}

// The fake's window is at (100, 200), 374 x 300, when creation reads it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreateTest,
    ::testing::Values(
        CreateCase{.name = "FirstStartWithoutSettingsFileStartsHiddenInTray",
                   .steps = {"WritePlacement(16,16,390,316,hide)", "ShowExpEnableDisable", "Check(StayInTray=1)",
                             kAddIcon, "SetExitCaption(閉じる(&C))", "SetShowWindowAtStart(0)", "EndLaunch"},
                   .exitCaption = "閉じる(&C)",
                   .trayIconShown = true,
                   .showWindowAtStart = false},
        CreateCase{.name = "StayInTrayAtRunOffShowsAtStoredCornerUnclamped",
                   .stored = {{"StayInTrayAtRun", "0"}, {"Left", "-3000"}, {"Top", "40"}},
                   .steps = {"WritePlacement(-3000,40,-2626,340,show)", "ShowExpEnableDisable", "Check(StayInTray=0)",
                             "SetExitCaption(終了(&E))"},
                   .exitCaption = "終了(&E)"},
        CreateCase{.name = "StoredCornerOffTheWorkAreaIsMovedOntoIt",
                   .stored = {{"StayInTrayAtRun", "0"}, {"Left", "3000"}, {"Top", "2000"}},
                   .workArea = WindowRect{0, 0, 1280, 1000},
                   .steps = {"WritePlacement(906,700,1280,1000,show)", "ShowExpEnableDisable", "Check(StayInTray=0)",
                             "SetExitCaption(終了(&E))"},
                   .exitCaption = "終了(&E)"},
        CreateCase{.name = "StoredCornerOnTheWorkAreaStaysAsStored",
                   .stored = {{"StayInTrayAtRun", "0"}, {"Left", "200"}, {"Top", "100"}},
                   .workArea = WindowRect{0, 0, 1280, 1000},
                   .steps = {"WritePlacement(200,100,574,400,show)", "ShowExpEnableDisable", "Check(StayInTray=0)",
                             "SetExitCaption(終了(&E))"},
                   .exitCaption = "終了(&E)"},
        CreateCase{.name = "CornerAtTheEndsOfTheIntRangeDoesNotOverflowAndKeepsTheSize",
                   .stored = {{"StayInTrayAtRun", "0"}, {"Left", "2147483647"}, {"Top", "-2147483648"}},
                   .steps = {"WritePlacement(2147483273,-2147483648,2147483647,-2147483348,show)",
                             "ShowExpEnableDisable", "Check(StayInTray=0)", "SetExitCaption(終了(&E))"},
                   .exitCaption = "終了(&E)"},
        CreateCase{.name = "CornerNearTheEndOfTheIntRangeComesBackWhole",
                   .stored = {{"StayInTrayAtRun", "0"}, {"Left", "2147483600"}, {"Top", "100"}},
                   .workArea = WindowRect{0, 0, 1280, 1000},
                   .steps = {"WritePlacement(906,100,1280,400,show)", "ShowExpEnableDisable", "Check(StayInTray=0)",
                             "SetExitCaption(終了(&E))"},
                   .exitCaption = "終了(&E)"},
        CreateCase{.name = "StayInTrayAtRunCountsOnlyItsLowByte",
                   .stored = {{"StayInTrayAtRun", "512"}},
                   .steps = {"WritePlacement(16,16,390,316,show)", "ShowExpEnableDisable", "Check(StayInTray=0)",
                             "SetExitCaption(終了(&E))"},
                   .exitCaption = "終了(&E)"},
        CreateCase{.name = "NoTrayHostStartsVisibleInTrayModeWithoutIcon",
                   .trayAvailable = false,
                   .steps = {"WritePlacement(16,16,390,316,show)", "ShowExpEnableDisable", "Check(StayInTray=1)",
                             "SetExitCaption(終了(&E))"},
                   // No icon: a close ends the program, and the item says so.
                   .exitCaption = "終了(&E)"},
        CreateCase{.name = "ReadPlacementFailureStopsAfterTheBox",
                   .readFails = true,
                   .errorText = "BadWindow (invalid Window parameter)",
                   .steps = {"ShowInformation(FormCreate GetWindowPlacement BadWindow (invalid Window parameter))"},
                   .exitCaption = "終了(&X)"},
        CreateCase{.name = "WritePlacementFailureWithoutErrorTextShowsOnlyTheStep",
                   .writeFails = true,
                   .steps = {"WritePlacement(16,16,390,316,hide)", "ShowInformation(FormCreate SetWindowPlacement )"},
                   .exitCaption = "終了(&X)"},
        CreateCase{.name = "CheckBoxHandlerErrorStopsCreationAtThatBox",
                   .stored = {{"ShowExpFormat", "1"}},
                   .failingBoxes = {"ShowExpFormat"},
                   .steps = {"SetCheckBox(ShowExpFormat=1)"},
                   .exitCaption = "終了(&X)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, AvoidMaximizedKeepsItsLowByteAndIsWrittenBackAsIt) {
  // 257 is 0x101, so its low byte is 1. StayInTrayAtRun is 0 because with a tray icon the close
  // below would merely hide the window and write nothing.
  fake.settings.stored = {{"AvoidMaximizedFromShortCut", "257"}, {"StayInTrayAtRun", "0"}};
  window.SetUpWindow(fake);
  EXPECT_EQ(state.avoidMaximized, 1);
  // Without this, the front of the log would be the first read of creation and not the first write
  // of the close.
  fake.Take();
  ASSERT_TRUE(window.CloseRequested());
  EXPECT_EQ(fake.log.front(), "Write(AvoidMaximizedFromShortCut=1)");
}

struct CloseCase {
  const char* name;
  bool trayIconShown;
  bool sessionEnding;
  // What CloseRequested returns: true when the program ends, false when the window was just
  // hidden.
  bool closes;
  Log steps;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class CloseTest : public LifecycleTest, public ::testing::WithParamInterface<CloseCase> {};

// The state is set by hand and SetUpWindow is not called, so the log holds the steps of the close
// alone. An icon turns a close into hiding unless the session is ending. When the program does
// end, the settings are written first, then the icon goes, and EndProgram comes last.
TEST_P(CloseTest, DecidesBetweenHidingAndEnding) {
  const CloseCase& c = GetParam();
  state.trayIconShown = c.trayIconShown;
  state.sessionEnding = c.sessionEnding;
  state.avoidMaximized = 1;
  fake.windowPosition = {-8, 1024};  // Top and Left come from here, also while hidden
  EXPECT_EQ(window.CloseRequested(), c.closes);
  EXPECT_EQ(fake.log, c.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseTest,
    ::testing::Values(CloseCase{"IconShownOnlyHidesAndWritesNothing", true, false, false, {"Hide"}},
                      CloseCase{"NoIconWritesFiveKeysInOrderThenEnds", false, false, true,
                                Concat(kFiveCloseWrites, {"EndProgram"})},
                      CloseCase{"SessionEndingWithIconWritesRemovesIconAndEnds", true, true, true,
                                Concat(kFiveCloseWrites, {"RemoveTrayIcon", "EndProgram"})}),
    [](const auto& info) { return std::string(info.param.name); });

// Wayland hides the window's place from the program: what it would report
// must not replace the place stored by an X11 run.
TEST_F(LifecycleTest, CloseLeavesTheStoredPlaceWhereThePlatformDoesNotKnowIt) {
  state.avoidMaximized = 1;
  fake.knowsWindowPosition = false;
  // A position unlike the fake's usual one, which would show up in the log if a close wrote it.
  fake.windowPosition = {-3, -30};
  EXPECT_TRUE(window.CloseRequested());
  // The other three settings are still written, in their usual order.
  EXPECT_EQ(fake.log, (Log{"Write(AvoidMaximizedFromShortCut=1)", "Write(significantdigits_str=%-4.5g)",
                           "Write(exponentdigits_str=%3.3e)", "EndProgram"}));
  // The end of a session writes settings on a path of its own, so the same rule is checked there,
  // now with the icon shown.
  state.trayIconShown = true;
  fake.Take();
  EXPECT_TRUE(static_cast<DesktopEvents&>(window).QueryEndSession());
  // Counts the two place keys and leaves the other writes of this path open.
  EXPECT_EQ(
      std::count_if(fake.log.begin(), fake.log.end(),
                    [](const std::string& s) { return s.starts_with("Write(Left") || s.starts_with("Write(Top"); }),
      0);
}

TEST_F(LifecycleTest, SessionEndWithIconShownWritesAgreesAndEnds) {
  state.trayIconShown = true;
  state.avoidMaximized = 1;
  fake.windowPosition = {-8, 1024};
  // The session calls are made through the DesktopEvents interface, the side of the life cycle
  // that the desktop talks to.
  DesktopEvents& desktop = window;
  EXPECT_TRUE(desktop.QueryEndSession());
  // The settings are written while the question is being answered, before the session is certain
  // to end.
  EXPECT_EQ(fake.Take(), kFiveCloseWrites);
  desktop.EndSession();
  // EndSession neither writes the settings a second time nor removes the icon, although it is
  // shown.
  EXPECT_EQ(fake.Take(), (Log{"EndProgram"}));
}

TEST_F(LifecycleTest, AfterCancelledSessionEndACloseInTrayModeEnds) {
  state.trayIconShown = true;
  state.avoidMaximized = 1;
  fake.windowPosition = {-8, 1024};
  // The question alone marks the session as ending, and no later call in this test takes that
  // back.
  static_cast<DesktopEvents&>(window).QueryEndSession();  // the session manager then cancels
  fake.Take();
  // With the icon shown this would normally hide the window and return false; the mark left by the
  // question makes it a real close.
  EXPECT_TRUE(window.CloseRequested());
  // The five keys are written again, although the question already wrote them, so changes made
  // after the cancelled end would be saved too.
  EXPECT_EQ(fake.log, Concat(kFiveCloseWrites, {"RemoveTrayIcon", "EndProgram"}));
}

TEST_F(LifecycleTest, StayOnTopClicksFlipMarkTopmostAndSettingTogether) {
  window.ToggleStayOnTop();
  window.ToggleStayOnTop();
  // Within one click the order is mark, window, setting. The second click must undo all three, or
  // the menu, the window and the next start would disagree.
  EXPECT_EQ(fake.log, (Log{"Check(StayOnTop=1)", "SetTopmost(1)", "Write(StayOnTop=1)", "Check(StayOnTop=0)",
                           "SetTopmost(0)", "Write(StayOnTop=0)"}));
}

TEST_F(LifecycleTest, PaintMakesTopmostOnlyWhenCheckedAndNoVersionDialog) {
  struct PaintCase {
    bool checked;
    bool versionBoxShowing;
    Log steps;
  };
  // All four combinations of the two flags; SetTopmost is expected in just one of them.
  for (const PaintCase& c : {PaintCase{true, false, {"SetTopmost(1)"}}, PaintCase{true, true, {}},
                             PaintCase{false, false, {}}, PaintCase{false, true, {}}}) {
    state.stayOnTopChecked = c.checked;
    state.versionBoxShowing = c.versionBoxShowing;
    window.OnWindowPainted();
    // Take also empties the log, so a step from one combination cannot pass for a step of the
    // next.
    EXPECT_EQ(fake.Take(), c.steps) << "checked " << c.checked << ", version box " << c.versionBoxShowing;
  }
}

TEST_F(LifecycleTest, StartInTrayClickWritesTheSettingAndLeavesTrayModeAlone) {
  window.SetUpWindow(fake);  // no settings file: tray mode on
  fake.Take();
  window.ToggleStartInTray();
  window.ToggleStartInTray();
  // The default is on, so the first click writes 0 and the second 1.
  EXPECT_EQ(fake.log, (Log{"Check(StayInTrayAtRun=0)", "Write(StayInTrayAtRun=0)", "Check(StayInTrayAtRun=1)",
                           "Write(StayInTrayAtRun=1)"}));
  // The clicks change what a later start will do; the icon of the running program stays.
  EXPECT_TRUE(state.trayIconShown);
}

// The display-format dialog's formats reach the life cycle through the
// store's change, and a real close writes them back, not the ones read.
TEST_F(LifecycleTest, FormatsChangedThroughTheStoreAreTheOnesACloseWrites) {
  state.avoidMaximized = 1;
  // Both differ from the formats set by the fixture's constructor, so a close that wrote stale
  // ones would be noticed.
  const OptionChange formats[] = {{Option::kSignificantFormat, "%-4.8g"}, {Option::kExponentFormat, "%3.8e"}};
  fake.settings.Change(formats);
  fake.settings.Change({Option::kShowExpFormat, 1});  // no option of the life cycle: nothing changes here
  // Drops whatever the two changes logged, leaving the steps of the close.
  fake.Take();
  ASSERT_TRUE(window.CloseRequested());
  // Top and Left are 16 because this test leaves the fake's window position alone. EndProgram
  // follows at once, with no RemoveTrayIcon, since no icon is shown.
  EXPECT_EQ(fake.log, (Log{"Write(AvoidMaximizedFromShortCut=1)", "Write(Top=16)", "Write(Left=16)",
                           "Write(significantdigits_str=%-4.8g)", "Write(exponentdigits_str=%3.8e)", "EndProgram"}));
}

}  // namespace
}  // namespace manovo2
