// The folder-window filter and the close command against a recording fake
// desktop.
#include "desktop/folder_windows.h"

#include "core/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <string_view>

namespace manovo2 {
namespace {

// Runs the folder-window filter and the close command against FakeWindowSystem, which answers from
// a table of windows and logs the queries about them along with boxes and close requests. The
// filter test puts one window at a time through CollectFolderWindow, a row of kFilterCases each.
// The C1ClickTest cases run CloseFolderWindows over several windows and compare the collected ids,
// the requested closes and the box texts. The shared log lets them check order as well. The last
// tests cover class-name matching and cutting UTF-8 text.
const std::string kBadWindow = "BadWindow (invalid Window parameter)";

template <typename T>
Queried<T> Ok(T value) {
  return Queried<T>::ok(std::move(value));
}
// T does not appear in the parameters, so it cannot be deduced and each call has to name it, as in
// Fails<WindowRect>().
template <typename T>
Queried<T> Fails(const std::string& error = kBadWindow) {
  return Queried<T>::failed(error);
}

// times counts copies of text, not bytes or characters.
std::string Repeat(std::string_view text, std::size_t times) {
  std::string repeated;
  for (std::size_t i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// One window of the fake desktop. The defaults make an ordinary open
// pcmanfm folder window; each case changes what it is about.
struct FakeWindow {
  Queried<std::string> title = Ok<std::string>("Downloads");
  Visibility visibility = Visibility::kShown;
  // The four numbers are edges, left, top, right and bottom, so this window is 740 - 100 = 640
  // wide and 530 - 50 = 480 high. Equal left and right edges make a window of zero width.
  Queried<WindowRect> current = Ok<WindowRect>({100, 50, 740, 530});
  Queried<WindowRect> restored = Ok<WindowRect>({100, 50, 740, 530});
  Queried<std::string> className = Ok<std::string>("Pcmanfm");
  bool normal = true;
  bool own = false;

  // The setters return the window itself so that calls can be chained. On a temporary FakeWindow()
  // the result must be copied within the same expression, as the table rows and Folder() do.
  FakeWindow& Title(Queried<std::string> t) {
    title = std::move(t);
    return *this;
  }
  FakeWindow& Visible(Visibility v) {
    visibility = v;
    return *this;
  }
  FakeWindow& Current(Queried<WindowRect> r) {
    current = std::move(r);
    return *this;
  }
  FakeWindow& Restored(Queried<WindowRect> r) {
    restored = std::move(r);
    return *this;
  }
  FakeWindow& Class(Queried<std::string> c) {
    className = std::move(c);
    return *this;
  }
  FakeWindow& Dialog() {
    normal = false;
    return *this;
  }
  FakeWindow& Own() {
    own = true;
    return *this;
  }
  // Every later step would show a box, had the window got there.
  FakeWindow& LaterQueriesFail() {
    // Overwrites three answers at once, so a setter called afterwards can bring one back: the
    // CurrentSizeFailure row restores a good restored size this way.
    return Current(Fails<WindowRect>()).Restored(Fails<WindowRect>()).Class(Fails<std::string>());
  }
};

// Answers from a table of windows and writes down every call, boxes
// included, in one log so the order of queries, boxes and closes shows.
class FakeWindowSystem final : public WindowSystem {
 public:
  // A vector rather than a map, so windows are listed in the order a test writes them and not
  // sorted by id.
  std::vector<std::pair<WindowId, FakeWindow>> desktop;
  // An empty string still means failure, without a reason to show; only nullopt yields a list.
  std::optional<std::string> noListReason;  // set: no window list
  std::vector<std::string> log;
  std::vector<WindowId> closed;
  std::set<WindowId> refusesClose;  // cannot be asked to close
  std::vector<std::string> boxes;

  // The callback holds a pointer to this object, so the fake must outlive it. Each box goes into
  // boxes with its text and into log as a bare "box" that marks its place among the queries.
  InformationBox box() {
    return [this](const std::string& text) {
      boxes.push_back(text);
      log.push_back("box");
    };
  }

  Queried<std::vector<WindowId>> ClientWindows() override {
    // Listing the windows leaves no entry in log, whether it succeeds or fails.
    if (noListReason) return Queried<std::vector<WindowId>>::failed(*noListReason);
    std::vector<WindowId> ids;
    for (const auto& [id, window] : desktop) ids.push_back(id);
    return Queried<std::vector<WindowId>>::ok(ids);
  }
  Queried<std::string> Title(WindowId id) override { return note("title", id).title; }
  Visibility VisibilityOf(WindowId id) override { return note("visibility", id).visibility; }
  Queried<WindowRect> RestoredRect(WindowId id) override { return note("restored", id).restored; }
  Queried<WindowRect> CurrentRect(WindowId id) override { return note("current", id).current; }
  Queried<std::string> ClassName(WindowId id) override { return note("class", id).className; }
  bool IsNormalWindow(WindowId id) override { return note("normal", id).normal; }
  bool IsOwnWindow(WindowId id) override { return note("own", id).own; }
  bool RequestClose(WindowId id) override {
    log.push_back("close " + std::to_string(id));
    // Recorded before the refusal is looked up, so closed lists the requests made, not the windows
    // that accepted them.
    closed.push_back(id);
    return !refusesClose.contains(id);
  }

 private:
  // Logs the query, then finds the window by id. The reference points into desktop, so desktop
  // must not change while it is in use.
  const FakeWindow& note(const std::string& query, WindowId id) {
    log.push_back(query + " " + std::to_string(id));
    for (const auto& [windowId, window] : desktop)
      if (windowId == id) return window;
    // An id that is not in the table is a mistake in the test or the walk, and the exception makes
    // the test fail instead of inventing an answer.
    throw std::logic_error("query for a window not on the desktop");
  }
};

// --- One window at a time -------------------------------------------------

struct FilterCase {
  const char* name;
  FakeWindow window;
  // Tells whether the window's id must end up in the collected list.
  bool collected;
  // The box texts expected in order; an empty list demands that no box appears.
  std::vector<std::string> boxes;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.name; }

// 300 characters but 900 bytes in UTF-8, so a cut by bytes and a cut by characters give different
// texts. It has to stay longer than kMaxTitleChars, or the row that uses it would cut nothing.
const std::string kLongTitle = Repeat("あ", 300);

// One line per case.
// clang-format off
const std::vector<FilterCase> kFilterCases = {
    {"OpenFolderWindow", FakeWindow(), true, {}},
    {"Untitled", FakeWindow().Title(Ok<std::string>("")).LaterQueriesFail(), false, {}},
    {"TitleFailureCountsAsUntitled", FakeWindow().Title(Fails<std::string>()).LaterQueriesFail(),
     false, {}},
    {"Hidden", FakeWindow().Visible(Visibility::kHidden).LaterQueriesFail(), false, {}},
    {"ZeroWidth", FakeWindow().Current(Ok<WindowRect>({300, 40, 300, 500})).Class(Fails<std::string>()),
     false, {}},
    {"ZeroHeight", FakeWindow().Current(Ok<WindowRect>({30, 400, 500, 400})).Class(Fails<std::string>()),
     false, {}},
    {"ClassDifferingInCase", FakeWindow().Class(Ok<std::string>("pcmanfm")), false, {}},
    {"ClassWithSuffix", FakeWindow().Class(Ok<std::string>("Thunar-x")), false, {}},
    {"OtherProgram", FakeWindow().Class(Ok<std::string>("Xmessage")), false, {}},
    {"ThunarWindow", FakeWindow().Class(Ok<std::string>("Thunar")), true, {}},
    {"MinimizedCountsWithRestoredSize",
     FakeWindow().Visible(Visibility::kMinimized).Current(Fails<WindowRect>()), true, {}},
    {"MinimizedWithZeroRestoredSize",
     FakeWindow().Visible(Visibility::kMinimized).Restored(Ok<WindowRect>({20, 20, 20, 300})), false, {}},
    {"ShownUsesCurrentSize", FakeWindow().Restored(Fails<WindowRect>()), true, {}},
    {"OwnWindow", FakeWindow().Own(), false, {}},
    {"DialogOfFolderClass", FakeWindow().Dialog(), false, {}},
    {"CurrentSizeFailure", FakeWindow().LaterQueriesFail().Restored(Ok<WindowRect>({0, 0, 9, 9})),
     false, {"Downloads GetWindowRect " + kBadWindow}},
    {"RestoredSizeFailure", FakeWindow().Visible(Visibility::kMinimized).LaterQueriesFail(), false,
     {"Downloads GetWindowPlacement " + kBadWindow}},
    {"ClassFailureBoxHasNoTitle", FakeWindow().Class(Fails<std::string>("X error 200")), false,
     {"GetClassName X error 200"}},
    {"ErrorTextKeptAsWorded", FakeWindow().Current(Fails<WindowRect>("BadDrawable (x)\n")), false,
     {"Downloads GetWindowRect BadDrawable (x)\n"}},
    {"LongTitleCutInBox", FakeWindow().Title(Ok(kLongTitle)).Current(Fails<WindowRect>()), false,
     {Repeat("あ", kMaxTitleChars) + " GetWindowRect " + kBadWindow}},
};
// clang-format on

class FolderWindowFilter : public ::testing::TestWithParam<FilterCase> {};

// The rows also fix which queries are made. Zero-sized windows carry a failing class name and
// expect no box, so size is judged before class. ShownUsesCurrentSize is collected although its
// restored size fails, and the minimized row is collected although its current size fails, so only
// the size that fits the visibility may be asked for.
TEST_P(FolderWindowFilter, CollectsOnlyFolderWindows) {
  const FilterCase& c = GetParam();
  FakeWindowSystem windows;
  windows.desktop = {{42, c.window}};
  FolderWindows folderWindows;

  CollectFolderWindow(windows, 42, folderWindows, windows.box());

  EXPECT_EQ(folderWindows, c.collected ? FolderWindows{42} : FolderWindows{});
  EXPECT_EQ(windows.boxes, c.boxes);
  EXPECT_TRUE(windows.closed.empty()) << "collecting never closes";
}

// googletest accepts only letters, digits and underscores in these names and wants them unique,
// which binds the name field of each row.
INSTANTIATE_TEST_SUITE_P(OneWindow, FolderWindowFilter, ::testing::ValuesIn(kFilterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The command over a whole desktop -------------------------------------

class C1ClickTest : public ::testing::Test {
 protected:
  FakeWindow Folder(const char* cls = "Pcmanfm") { return FakeWindow().Class(Ok<std::string>(cls)); }
  FakeWindowSystem windows;
  FolderWindows folderWindows;
};

TEST_F(C1ClickTest, ClosesEachFolderWindowOnceInEnumerationOrderAfterCollecting) {
  // The ids are deliberately out of numeric order, so the expected 7, 9, 2 can only come from
  // keeping the order of the list. The window in the middle with another class must drop out
  // without disturbing it.
  windows.desktop = {{7, Folder()},
                     {3, Folder("Xmessage")},
                     {9, Folder("Thunar").Visible(Visibility::kMinimized)},
                     {2, Folder("org.gnome.Nautilus")}};

  CloseFolderWindows(windows, folderWindows, windows.box());

  EXPECT_EQ(folderWindows, (FolderWindows{7, 9, 2}));
  EXPECT_EQ(windows.closed, (std::vector<WindowId>{7, 9, 2}));
  EXPECT_TRUE(windows.boxes.empty());
  // Closing changes the desktop, so nothing is closed before all are seen.
  const auto firstClose = std::find(windows.log.begin(), windows.log.end(), "close 7");
  // Window 2 is the last in the list. Finding no title query for it from the first close onwards
  // shows that the walk had ended before closing began.
  EXPECT_EQ(std::find(firstClose, windows.log.end(), "title 2"), windows.log.end());
}

TEST_F(C1ClickTest, EveryRunStartsFromZero) {
  windows.desktop = {{7, Folder()}, {9, Folder("Nemo")}};
  CloseFolderWindows(windows, folderWindows, windows.box());
  // The first window is still closing when the command runs again.
  windows.desktop = {{7, Folder()}};
  CloseFolderWindows(windows, folderWindows, windows.box());

  // The list is rebuilt and not added to: 9 from the first run is gone, and 7 stands there once.
  EXPECT_EQ(folderWindows, FolderWindows{7});
  // closed adds up over both runs, so the last 7 is the second request to a window that was still
  // open.
  EXPECT_EQ(windows.closed, (std::vector<WindowId>{7, 9, 7}));
}

// A window manager without the close request, and windows that take none
// themselves: every window is still tried, and the user hears of it once.
TEST_F(C1ClickTest, WindowsThatCannotBeAskedAreToldOfOnceAfterTryingAll) {
  windows.desktop = {{7, Folder()}, {9, Folder("Thunar")}, {2, Folder("Nemo")}};
  // Two of the three refuse, with the willing one last, so stopping at the first refusal would
  // leave window 2 open.
  windows.refusesClose = {7, 9};

  CloseFolderWindows(windows, folderWindows, windows.box());

  EXPECT_EQ(windows.closed, (std::vector<WindowId>{7, 9, 2}));
  // Two refusals give a single box, with a fixed text that does not name the windows.
  EXPECT_EQ(windows.boxes, std::vector<std::string>{std::string(kCannotAskToCloseText)});
  EXPECT_EQ(windows.log.back(), "box") << "told after the last request";
}

TEST_F(C1ClickTest, NoFolderWindowNoBoxNoClose) {
  // "dolphin-x" begins with an accepted class name, so a match on the beginning alone would close
  // it.
  windows.desktop = {{3, Folder("Xmessage")}, {4, Folder("dolphin-x")}};
  CloseFolderWindows(windows, folderWindows, windows.box());

  EXPECT_TRUE(folderWindows.empty());
  EXPECT_TRUE(windows.closed.empty());
  EXPECT_TRUE(windows.boxes.empty());
}

TEST_F(C1ClickTest, WalkGoesOnAfterEachBoxIsDismissed) {
  // Window 1 fails at its size and window 3 at its class name, each with a good folder window
  // after it that must still be closed.
  windows.desktop = {{1, Folder().Title(Ok<std::string>("A")).Current(Fails<WindowRect>())},
                     {2, Folder()},
                     {3, Folder().Class(Fails<std::string>())},
                     {4, Folder("Caja")}};

  CloseFolderWindows(windows, folderWindows, windows.box());

  EXPECT_EQ(windows.boxes, (std::vector<std::string>{"A GetWindowRect " + kBadWindow, "GetClassName " + kBadWindow}));
  EXPECT_EQ(windows.closed, (std::vector<WindowId>{2, 4}));
  // The box is modal inside the walk: the next window is looked at after it.
  const auto box = std::find(windows.log.begin(), windows.log.end(), "box");
  const auto nextTitle = std::find(windows.log.begin(), windows.log.end(), "title 2");
  // Both iterators point into the same log, so less-than means that the box came first.
  EXPECT_LT(box, nextTitle);
}

TEST_F(C1ClickTest, WithoutWindowListOneBoxAndNothingClosed) {
  // The folder window is there, but without a list the command cannot learn of it and must close
  // nothing.
  windows.desktop = {{7, Folder()}};
  windows.noListReason = "no window manager";
  // These ids must be gone afterwards even though there is no new list to replace them.
  folderWindows = {11, 12};  // left from an earlier run

  CloseFolderWindows(windows, folderWindows, windows.box());

  // The reason follows the fixed text on a line of its own.
  EXPECT_EQ(windows.boxes, std::vector<std::string>{std::string(kNoWindowListText) + "\nno window manager"});
  EXPECT_TRUE(windows.closed.empty());
  EXPECT_TRUE(folderWindows.empty());
}

TEST_F(C1ClickTest, WithoutWindowListOrReasonTheBoxHasOneLine) {
  // Set but empty: the list still fails, and the box must not end in a bare line break.
  windows.noListReason = "";
  CloseFolderWindows(windows, folderWindows, windows.box());
  EXPECT_EQ(windows.boxes, std::vector<std::string>{std::string(kNoWindowListText)});
}

// --- Small helpers ---------------------------------------------------------

TEST(FolderWindowClass, MatchesWholeNamesWithCase) {
  for (const char* name :
       {"Pcmanfm", "Thunar", "Nemo", "Caja", "org.gnome.Nautilus", "Org.gnome.Nautilus", "Nautilus", "dolphin"})
    EXPECT_TRUE(IsFolderWindowClass(name)) << name;
  // Near misses: another case, a blank at the end, a suffix or a missing last letter. Only the
  // first letter of org.gnome.Nautilus may vary, and only because both spellings are accepted
  // names; a small n in the last part is refused.
  for (const char* name : {"", "pcmanfm", "PCManFM", "Pcmanfm ", "Thunar-x", "Thuna", "thunar", "nautilus",
                           "org.gnome.nautilus", "Dolphin"})
    EXPECT_FALSE(IsFolderWindowClass(name)) << name;
}

TEST(Utf8Characters, CutsBetweenCharacters) {
  struct Case {
    std::string text;
    std::size_t maxChars;
    std::string expected;
  };
  // maxChars counts characters, not bytes: "a😀b" cut at 2 keeps five bytes, one for the letter and
  // four for the emoji. A limit beyond the length returns the whole text, and 0 returns an empty
  // one.
  const std::vector<Case> cases = {
      {"abc", 2, "ab"},          {"abc", 3, "abc"}, {"abc", 9, "abc"}, {"abc", 0, ""},          {"äöü", 2, "äö"},
      {"フォルダ", 3, "フォル"}, {"a😀b", 2, "a😀"},  {"", 5, ""},       {"\xff\xfe", 1, "\xff"},  // invalid lead bytes
                                                                                                 // count as characters
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8Characters(c.text, c.maxChars), c.expected) << c.text << " / " << c.maxChars;
}

}  // namespace
}  // namespace manovo2
