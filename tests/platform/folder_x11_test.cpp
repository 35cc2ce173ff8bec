// The X11 backend of the folder-window closer against a real X server:
// property parsing and errors on a bare Xvfb, then the whole command on a
// desktop with openbox, real pcmanfm folder windows and another program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "desktop/folder_windows.h"
#include "platform/x11_error_text.h"
#include "platform/x11_window_system.h"
#include "tests/platform/folder_x11_support.h"
#include "tests/support/private_desktop.h"
#include "tests/support/wait.h"

namespace manovo2 {
namespace {

using folder_test::RawProperty;
using folder_test::XTestClient;
using testing_support::ChildProcess;
using testing_support::PrivateDesktop;
using testing_support::ProgramInstalled;
using namespace std::chrono_literals;

struct RecordedBoxes {
  std::vector<std::string> texts;
  InformationBox box() {
    return [this](const std::string& text) { texts.push_back(text); };
  }
};

// Starts a desktop; without one the caller ends its test, skipped only when
// Xvfb is not installed at all.
std::unique_ptr<PrivateDesktop> StartDesktop(std::string& why) {
  if (!ProgramInstalled("Xvfb")) {
    why = "Xvfb is not installed";
    return nullptr;
  }
  return PrivateDesktop::Start(why);
}

TEST(X11ErrorText, NamesCoreErrorsAsXlibDoes) {
  EXPECT_EQ(ErrorCodeText(3), "BadWindow (invalid Window parameter)");
  EXPECT_EQ(ErrorCodeText(9), "BadDrawable (invalid Pixmap or Window parameter)");
  EXPECT_EQ(ErrorCodeText(1), "BadRequest (invalid request code or no such operation)");
  EXPECT_EQ(ErrorCodeText(17), "BadImplementation (server does not implement operation)");
  EXPECT_EQ(ErrorCodeText(0), "X error 0");
  EXPECT_EQ(ErrorCodeText(18), "X error 18");
  EXPECT_EQ(ErrorCodeText(255), "X error 255");
  EXPECT_EQ(ConnectionErrorText(5), "invalid display name");
  EXPECT_EQ(ConnectionErrorText(0), "X request failed");
  EXPECT_EQ(ConnectionErrorText(99), "X connection error 99");
  EXPECT_EQ(ConnectionErrorText(-1), "X connection error -1");
}

class ScopedUnsetDisplay {
 public:
  ScopedUnsetDisplay() {
    if (const char* display = std::getenv("DISPLAY")) saved_ = display;
    unsetenv("DISPLAY");
  }
  ~ScopedUnsetDisplay() {
    if (saved_) setenv("DISPLAY", saved_->c_str(), 1);
  }

 private:
  std::optional<std::string> saved_;
};

TEST(X11WindowSystemWithoutDisplay, CommandShowsOneBoxAndClosesNothing) {
  ScopedUnsetDisplay noDisplay;
  X11WindowSystem windows;
  RecordedBoxes boxes;
  FolderWindows folderWindows{5};

  CloseFolderWindows(windows, folderWindows, boxes.box());

  EXPECT_EQ(boxes.texts, std::vector<std::string>{std::string(kNoWindowListText) +
                                                  "\ncannot open display \"\": invalid display name"});
  EXPECT_TRUE(folderWindows.empty());
  // Every other question gets a harmless answer, not a crash.
  EXPECT_FALSE(windows.Title(1).value);
  EXPECT_EQ(windows.VisibilityOf(1), Visibility::kHidden);
  EXPECT_FALSE(windows.CurrentRect(1).value);
  EXPECT_FALSE(windows.IsNormalWindow(1));
  windows.RequestClose(1);
}

// --- A bare X server: what the backend reads from window properties ------

class X11BackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { desktop_ = StartDesktop(why_).release(); }
  static void TearDownTestSuite() {
    delete desktop_;
    desktop_ = nullptr;
  }
  void SetUp() override {
    if (!desktop_ && !ProgramInstalled("Xvfb")) GTEST_SKIP() << why_;
    ASSERT_NE(desktop_, nullptr) << why_;
    client_ = std::make_unique<XTestClient>(desktop_->display());
    ASSERT_TRUE(client_->connected());
  }

  static PrivateDesktop* desktop_;
  static std::string why_;
  std::unique_ptr<XTestClient> client_;
};

PrivateDesktop* X11BackendTest::desktop_ = nullptr;
std::string X11BackendTest::why_;

// A window with some properties, and what the backend should answer about
// it; only the answers a case names are checked.
struct PropertyCase {
  PropertyCase(const char* name, std::vector<RawProperty> properties = {}, bool map = false)
      : name(name), properties(std::move(properties)), map(map) {}
  PropertyCase& Title(std::string text) {
    title = std::move(text);
    return *this;
  }
  PropertyCase& Class(std::string text) {
    className = std::move(text);
    return *this;
  }
  PropertyCase& Normal(bool yes) {
    normal = yes;
    return *this;
  }
  PropertyCase& Visible(Visibility answer) {
    visibility = answer;
    return *this;
  }

  const char* name;
  std::vector<RawProperty> properties;
  bool map;
  std::optional<std::string> title;
  std::optional<std::string> className;
  std::optional<bool> normal;
  std::optional<Visibility> visibility;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const PropertyCase& c, std::ostream* out) { *out << c.name; }

RawProperty WmState(std::uint32_t state) {
  RawProperty property = RawProperty::Cardinals("WM_STATE", {state, 0});
  property.type = "WM_STATE";
  return property;
}

RawProperty WmClass(const std::string& bytes) { return RawProperty::Text("WM_CLASS", "STRING", bytes); }

RawProperty WindowType(std::vector<std::string> types) {
  return RawProperty::AtomList("_NET_WM_WINDOW_TYPE", std::move(types));
}

using namespace std::string_literals;

const std::vector<PropertyCase> kPropertyCases = {
    // Titles.
    PropertyCase("Utf8TitleBeforeWmName", {RawProperty::Text("_NET_WM_NAME", "UTF8_STRING", "フォルダ"),
                                           RawProperty::Text("WM_NAME", "STRING", "old")})
        .Title("フォルダ"),
    PropertyCase("Latin1WmNameBecomesUtf8", {RawProperty::Text("WM_NAME", "STRING", "Caf\xe9")}).Title("Café"),
    PropertyCase("EmptyUtf8TitleFallsBackToWmName", {RawProperty::Text("_NET_WM_NAME", "UTF8_STRING", ""),
                                                     RawProperty::Text("WM_NAME", "STRING", "plain")})
        .Title("plain"),
    PropertyCase("NoNameIsUntitled").Title(""),
    PropertyCase("OverlongTitleReadOnlyInPart",
                 {RawProperty::Text("_NET_WM_NAME", "UTF8_STRING", std::string(5000, 'x'))})
        .Title(std::string(4 * kMaxTitleChars, 'x')),
    // Class names.
    PropertyCase("ClassIsSecondString", {WmClass("pcmanfm\0Pcmanfm\0"s)}).Class("Pcmanfm"),
    PropertyCase("ClassWithoutEndingZero", {WmClass("thunar\0Thunar"s)}).Class("Thunar"),
    PropertyCase("SingleStringHasNoClass", {WmClass("Pcmanfm")}).Class(""),
    PropertyCase("NoWmClass").Class(""),
    PropertyCase("HugeInstanceLeavesNoClass", {WmClass(std::string(5000, 'i') + "\0Pcmanfm\0"s)}).Class(""),
    // Window types.
    PropertyCase("NormalType", {WindowType({"_NET_WM_WINDOW_TYPE_NORMAL"})}).Normal(true),
    PropertyCase("DialogType", {WindowType({"_NET_WM_WINDOW_TYPE_DIALOG"})}).Normal(false),
    PropertyCase("UntypedIsNormal").Normal(true),
    PropertyCase("UntypedTransientIsADialog", {RawProperty::Window("WM_TRANSIENT_FOR", 1)}).Normal(false),
    PropertyCase("VendorTypeBeforeNormal",
                 {WindowType({"_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "_NET_WM_WINDOW_TYPE_NORMAL"})})
        .Normal(true),
    PropertyCase("DesktopBeforeNormal", {WindowType({"_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_NORMAL"})})
        .Normal(false),
    PropertyCase("OnlyUnknownType", {WindowType({"_MANOVO2_TEST_TYPE"})}).Normal(false),
    PropertyCase("TypeInWrongFormat", {RawProperty::Text("_NET_WM_WINDOW_TYPE", "ATOM", "abcd")}).Normal(false),
    // Visibility.
    PropertyCase("UnmappedIsHidden").Visible(Visibility::kHidden),
    PropertyCase("MappedIsShown", {WmState(1)}, true).Visible(Visibility::kShown),
    PropertyCase("IconicIsMinimized", {WmState(3)}).Visible(Visibility::kMinimized),
    PropertyCase("HiddenStateIsMinimized",
                 {RawProperty::AtomList("_NET_WM_STATE", {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_HIDDEN"})})
        .Visible(Visibility::kMinimized),
    PropertyCase("WithdrawnIsHidden", {WmState(0)}).Visible(Visibility::kHidden),
    PropertyCase("EmptyStateListIsShown", {RawProperty::AtomList("_NET_WM_STATE", {})}, true)
        .Visible(Visibility::kShown),
};

class X11PropertyTest : public X11BackendTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(X11PropertyTest, ReadsWhatTheWindowSays) {
  const PropertyCase& c = GetParam();
  const WindowId window = client_->createWindow(c.properties, c.map);
  X11WindowSystem windows(desktop_->display().c_str());

  if (c.title) {
    EXPECT_EQ(windows.Title(window).value, c.title);
  }
  if (c.className) {
    EXPECT_EQ(windows.ClassName(window).value, c.className);
  }
  if (c.normal) {
    EXPECT_EQ(windows.IsNormalWindow(window), *c.normal);
  }
  if (c.visibility) {
    EXPECT_EQ(windows.VisibilityOf(window), *c.visibility);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, X11PropertyTest, ::testing::ValuesIn(kPropertyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(X11BackendTest, RectIsTheClientAreaInRootCoordinates) {
  const WindowId window = client_->createWindow({}, true);
  X11WindowSystem windows(desktop_->display().c_str());

  const Queried<WindowRect> rect = windows.CurrentRect(window);
  ASSERT_TRUE(rect.value) << rect.errorText;
  EXPECT_EQ(rect.value->left, 10);
  EXPECT_EQ(rect.value->top, 10);
  EXPECT_EQ(rect.value->width(), 300);
  EXPECT_EQ(rect.value->height(), 200);
}

TEST_F(X11BackendTest, OwnWindowsByProcessAndHostOrById) {
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  const auto ourPid = static_cast<std::uint32_t>(getpid());
  const auto otherPid = static_cast<std::uint32_t>(desktop_->serverPid());
  struct Case {
    const char* name;
    std::vector<RawProperty> properties;
    bool givenById;
    bool own;
  };
  const std::vector<Case> cases = {
      {"OurPid", {RawProperty::Cardinals("_NET_WM_PID", {ourPid})}, false, true},
      {"OurPidOnThisHost",
       {RawProperty::Cardinals("_NET_WM_PID", {ourPid}), RawProperty::Text("WM_CLIENT_MACHINE", "STRING", host)},
       false,
       true},
      {"OurPidOnAnotherHost",
       {RawProperty::Cardinals("_NET_WM_PID", {ourPid}),
        RawProperty::Text("WM_CLIENT_MACHINE", "STRING", "elsewhere.invalid")},
       false,
       false},
      {"OtherPid", {RawProperty::Cardinals("_NET_WM_PID", {otherPid})}, false, false},
      {"NoPid", {}, false, false},
      {"GivenById", {RawProperty::Cardinals("_NET_WM_PID", {otherPid})}, true, true},
  };
  for (const Case& c : cases) {
    const WindowId window = client_->createWindow(c.properties, false);
    X11WindowSystem windows(desktop_->display().c_str(),
                            c.givenById ? std::vector<WindowId>{window} : std::vector<WindowId>{});
    EXPECT_EQ(windows.IsOwnWindow(window), c.own) << c.name;
  }
}

// sway lists no _NET_CLOSE_WINDOW: a close request sent to it is lost, so
// the window is asked itself, the ICCCM way, where it takes that.
TEST_F(X11BackendTest, WithoutTheWindowManagersCloseRequestTheWindowIsAskedItself) {
  client_->setRootProperty(RawProperty::AtomList("_NET_SUPPORTED", {"_NET_CLIENT_LIST", "_NET_WM_STATE"}));
  const WindowId takesDelete = client_->createWindow({}, true);
  const WindowId takesNone = client_->createWindow({RawProperty::AtomList("WM_PROTOCOLS", {"WM_TAKE_FOCUS"})}, true);
  X11WindowSystem windows(desktop_->display().c_str());

  EXPECT_TRUE(windows.RequestClose(takesDelete));
  EXPECT_FALSE(windows.RequestClose(takesNone)) << "neither the window manager nor the window takes a request";
  EXPECT_TRUE(testing_support::WaitFor(
      [&] { return client_->deleteRequests() == std::vector<std::uint32_t>{takesDelete}; }, 30s))
      << "WM_DELETE_WINDOW requests: " << client_->deleteRequests().size();
  client_->setRootProperty(RawProperty::AtomList("_NET_SUPPORTED", {}));
}

TEST_F(X11BackendTest, VanishedWindowAnswersTheXError) {
  const WindowId window = client_->createWindow({WmClass("pcmanfm\0Pcmanfm\0"s)}, true);
  client_->destroyWindow(window);
  X11WindowSystem windows(desktop_->display().c_str());

  EXPECT_EQ(windows.Title(window).errorText, "BadWindow (invalid Window parameter)");
  EXPECT_EQ(windows.ClassName(window).errorText, "BadWindow (invalid Window parameter)");
  EXPECT_EQ(windows.CurrentRect(window).errorText, "BadDrawable (invalid Pixmap or Window parameter)");
  EXPECT_EQ(windows.RestoredRect(window).errorText, "BadDrawable (invalid Pixmap or Window parameter)");
  EXPECT_EQ(windows.VisibilityOf(window), Visibility::kHidden);
  EXPECT_FALSE(windows.IsNormalWindow(window));
  EXPECT_FALSE(windows.IsOwnWindow(window));
  // The connection survives the errors.
  EXPECT_TRUE(windows.Title(client_->createWindow({}, false)).value);
}

TEST_F(X11BackendTest, WithoutWindowManagerOneBoxAndNothingClosed) {
  client_->createWindow({WmClass("pcmanfm\0Pcmanfm\0"s), RawProperty::Text("_NET_WM_NAME", "UTF8_STRING", "dir")},
                        true);
  X11WindowSystem windows(desktop_->display().c_str());
  RecordedBoxes boxes;
  FolderWindows folderWindows;

  CloseFolderWindows(windows, folderWindows, boxes.box());

  EXPECT_EQ(boxes.texts,
            std::vector<std::string>{std::string(kNoWindowListText) + "\n" + std::string(kNoWindowManagerText)});
  EXPECT_TRUE(folderWindows.empty());
}

// --- A desktop with a window manager and real folder windows --------------

class FolderCloserOnDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    desktop_ = StartDesktop(why);
    if (!desktop_ && !ProgramInstalled("Xvfb")) GTEST_SKIP() << why;
    ASSERT_NE(desktop_, nullptr) << why;
    windowManager_ = desktop_->Run({"openbox", "--sm-disable"}, "openbox");
    ASSERT_NE(windowManager_, nullptr);
    ASSERT_TRUE(testing_support::WaitFor([&] { return windows().ClientWindows().value.has_value(); }, 30s))
        << "openbox did not start";
  }

  X11WindowSystem& windows() {
    if (!windows_) windows_ = std::make_unique<X11WindowSystem>(desktop_->display().c_str());
    return *windows_;
  }

  std::vector<WindowId> clients() { return windows().ClientWindows().value.value_or(std::vector<WindowId>{}); }

  std::vector<WindowId> clientsOfClass(const std::string& className) {
    std::vector<WindowId> found;
    for (WindowId window : clients())
      if (windows().ClassName(window).value == className) found.push_back(window);
    return found;
  }

  bool listed(WindowId window) {
    const std::vector<WindowId> all = clients();
    return std::find(all.begin(), all.end(), window) != all.end();
  }

  // Opens one more pcmanfm folder window (the first pcmanfm keeps running
  // and opens the later ones too) and returns it.
  WindowId openFolderWindow(const std::string& folderName) {
    const auto folder = desktop_->folder() / folderName;
    std::filesystem::create_directories(folder);
    const std::size_t before = clientsOfClass("Pcmanfm").size();
    programs_.push_back(desktop_->Run({"pcmanfm", "-n", folder.string()}, "pcmanfm-" + folderName));
    EXPECT_TRUE(testing_support::WaitFor([&] { return clientsOfClass("Pcmanfm").size() == before + 1; }, 60s));
    const std::vector<WindowId> all = clientsOfClass("Pcmanfm");
    return all.empty() ? XCB_NONE : all.back();
  }

  void minimize(WindowId window) {
    auto xdotool = desktop_->Run({"xdotool", "windowminimize", std::to_string(window)}, "xdotool");
    ASSERT_TRUE(xdotool && xdotool->WaitForExit(30s));
    ASSERT_TRUE(
        testing_support::WaitFor([&] { return windows().VisibilityOf(window) == Visibility::kMinimized; }, 30s));
  }

  std::unique_ptr<PrivateDesktop> desktop_;
  std::unique_ptr<ChildProcess> windowManager_;
  std::vector<std::unique_ptr<ChildProcess>> programs_;
  std::unique_ptr<X11WindowSystem> windows_;
};

// Windows of the folder class made by the test: four that must stay, each
// for one reason, and one without a type, which is a normal window.
struct FolderClassWindows {
  WindowId ownByPid, ownById, dialog, transient, untyped;

  FolderClassWindows(XTestClient& client, std::uint32_t otherPid, WindowId parent) {
    auto make = [&](const char* title, std::vector<RawProperty> extra) {
      extra.push_back(WmClass("pcmanfm\0Pcmanfm\0"s));
      extra.push_back(RawProperty::Text("_NET_WM_NAME", "UTF8_STRING", title));
      return client.createWindow(extra, true);
    };
    const RawProperty normal = WindowType({"_NET_WM_WINDOW_TYPE_NORMAL"});
    const RawProperty ourPid = RawProperty::Cardinals("_NET_WM_PID", {static_cast<std::uint32_t>(getpid())});
    const RawProperty notOurPid = RawProperty::Cardinals("_NET_WM_PID", {otherPid});
    ownByPid = make("ours", {normal, ourPid});
    ownById = make("ours too", {normal});
    dialog = make("dialog", {WindowType({"_NET_WM_WINDOW_TYPE_DIALOG"}), notOurPid});
    transient = make("transient", {RawProperty::Window("WM_TRANSIENT_FOR", parent)});
    untyped = make("untyped", {notOurPid});
  }
  std::vector<WindowId> all() const { return {ownByPid, ownById, dialog, transient, untyped}; }
};

TEST_F(FolderCloserOnDesktop, ClosesPcmanfmWindowsMinimizedTooAndLeavesTheRest) {
  const WindowId folderA = openFolderWindow("Folder A");
  const WindowId folderB = openFolderWindow("Folder B");
  programs_.push_back(desktop_->Run({"xmessage", "hello"}, "xmessage"));
  ASSERT_TRUE(testing_support::WaitFor([&] { return clientsOfClass("Xmessage").size() == 1; }, 30s));
  const WindowId xmessage = clientsOfClass("Xmessage").front();
  ASSERT_NO_FATAL_FAILURE(minimize(folderA));

  XTestClient client(desktop_->display());
  ASSERT_TRUE(client.connected());
  const FolderClassWindows made(client, static_cast<std::uint32_t>(windowManager_->pid()), folderB);
  const WindowId sentinel = client.createWindow({WmClass("sentinel\0Sentinel\0"s)}, true);
  for (WindowId window : made.all())
    ASSERT_TRUE(testing_support::WaitFor([&] { return listed(window); }, 30s)) << window;
  ASSERT_TRUE(testing_support::WaitFor([&] { return listed(sentinel); }, 30s));

  std::vector<WindowId> expected;  // in the order of the client list
  for (WindowId window : clients())
    if (window == folderA || window == folderB || window == made.untyped) expected.push_back(window);

  // The command, as the tray menu runs it.
  X11WindowSystem command(desktop_->display().c_str(), {made.ownById});
  RecordedBoxes boxes;
  FolderWindows folderWindows;
  CloseFolderWindows(command, folderWindows, boxes.box());

  EXPECT_EQ(boxes.texts, std::vector<std::string>{});
  EXPECT_EQ(folderWindows, expected);

  // openbox handles one connection's requests in order: once the sentinel
  // is asked to close, every request of the command has been handled.
  command.RequestClose(sentinel);
  ASSERT_TRUE(testing_support::WaitFor(
      [&] {
        const auto& asked = client.deleteRequests();
        return std::find(asked.begin(), asked.end(), sentinel) != asked.end();
      },
      30s));
  EXPECT_EQ(client.deleteRequests(), (std::vector<std::uint32_t>{made.untyped, sentinel}));

  EXPECT_TRUE(testing_support::WaitFor([&] { return !listed(folderA) && !listed(folderB); }, 30s))
      << "pcmanfm folder windows still open";
  EXPECT_TRUE(listed(xmessage));
  EXPECT_TRUE(programs_.back()->Running()) << "xmessage ended";
}

}  // namespace
}  // namespace manovo2
