// The Qt/X11 desktop backend on a private X server with a window manager and
// a tray host that the tests start and stop themselves.
#include "ui/qt_desktop_platform.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "desktop/lifecycle_texts.h"
#include "tests/support/private_desktop.h"
#include "tests/support/x11_root_atoms.h"
#include "tests/ui/shown_box_text.h"

namespace manovo2 {
namespace {

using testing_support::CommandOutput;
using testing_support::PrivateDesktop;
using testing_support::RootAtoms;
using testing_support::SetRootAtoms;
using testing_support::ShownBoxText;

// Long enough for a loaded machine of two cores; waited out only on a fault.
constexpr int kWaitMs = 30000;
PrivateDesktop* desktop = nullptr;

const char* Name(TrayMouse event) {
  switch (event) {
    case TrayMouse::kLeftPress: return "LeftPress";
    case TrayMouse::kLeftDoubleClick: return "LeftDoubleClick";
    case TrayMouse::kRightPress: return "RightPress";
    case TrayMouse::kMiddlePress: return "MiddlePress";
    case TrayMouse::kOther: return "Other";
  }
  return "?";
}

class RecordingEvents final : public DesktopEvents {
 public:
  void TrayIconMouse(TrayMouse event) override { log.push_back(std::string("TrayIconMouse(") + Name(event) + ")"); }
  void TrayHostAppeared() override { log.push_back("TrayHostAppeared"); }
  void TrayHostLost() override { log.push_back("TrayHostLost"); }
  bool QueryEndSession() override {
    log.push_back("QueryEndSession");
    return true;
  }
  void EndSession() override { log.push_back("EndSession"); }
  bool Has(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }

  std::vector<std::string> log;
};

// Counts the window's hide events: changing topmost must not unmap it.
class HideCounter final : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) ++hides;
    return false;
  }
  int hides = 0;
};

std::string NetWmState(const QWidget& window) {
  // QWidget::winId() goes stale when Qt recreates the X window for topmost.
  return CommandOutput("xprop -id " + std::to_string(window.windowHandle()->winId()) + " _NET_WM_STATE");
}

// The window that Qt embeds into the tray host for the icon.
QWidget* IconWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0) return widget;
  }
  return nullptr;
}

// Mapped, and so are all its ancestors: a click there reaches it.
bool Viewable(WId window) {
  return CommandOutput("xwininfo -id " + std::to_string(window)).find("IsViewable") != std::string::npos;
}

// Clicks the middle of the tray icon with `button` until `seen` holds.
// While the tray host settles, Qt may dock the icon again in a new X window
// (and QWidget::winId() keeps the old id), so the window is looked up for
// every attempt, and a click now and then reaches no one.
bool ClickIconUntil(int button, const std::function<bool()>& seen) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (std::chrono::steady_clock::now() < deadline) {
    QWidget* icon = IconWindow();
    const WId window = icon && icon->windowHandle() ? icon->windowHandle()->winId() : 0;
    if (window && Viewable(window)) {
      CommandOutput("xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(icon->width() / 2) +
                    " " + std::to_string(icon->height() / 2) + " click " + std::to_string(button));
    }
    if (QTest::qWaitFor(seen, 300)) return true;
  }
  return false;
}

// Counts the timer events that reach the backend or anything it owns.
class BackendTimerCounter final : public QObject {
 public:
  explicit BackendTimerCounter(const QObject* backend) : backend_(backend) { qApp->installEventFilter(this); }
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() != QEvent::Timer) return false;
    for (const QObject* o = receiver; o; o = o->parent()) {
      if (o == backend_) ++count;
    }
    return false;
  }
  int count = 0;

 private:
  const QObject* backend_;
};

// A stand-in tray host on a connection of its own: owns the tray selection
// and announces itself the way a notification area does; closing the
// connection gives the selection up.
class SelectionHost {
 public:
  SelectionHost() : connection_(xcb_connect(nullptr, nullptr)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t selection = Atom("_NET_SYSTEM_TRAY_S0");
    xcb_set_selection_owner(connection_, window_, selection, XCB_CURRENT_TIME);
    xcb_client_message_event_t manager{};
    manager.response_type = XCB_CLIENT_MESSAGE;
    manager.format = 32;
    manager.window = screen->root;
    manager.type = Atom("MANAGER");
    manager.data.data32[0] = XCB_CURRENT_TIME;
    manager.data.data32[1] = selection;
    manager.data.data32[2] = window_;
    xcb_send_event(connection_, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&manager));
    xcb_flush(connection_);
  }
  ~SelectionHost() { xcb_disconnect(connection_); }
  SelectionHost(const SelectionHost&) = delete;
  SelectionHost& operator=(const SelectionHost&) = delete;

 private:
  xcb_atom_t Atom(const std::string& name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
  }
  xcb_connection_t* connection_;
  xcb_window_t window_ = 0;
};

// Framed by the window manager, and Qt knows the frame: the window's place
// is settled.
bool Framed(const QWidget& window) {
  return CommandOutput("xprop -id " + std::to_string(window.windowHandle()->winId()) + " _NET_FRAME_EXTENTS")
                 .find("CARDINAL") != std::string::npos &&
         window.frameGeometry() != window.geometry();
}

bool Above(const QWidget& window) { return NetWmState(window).find("_NET_WM_STATE_ABOVE") != std::string::npos; }

bool Maximized(const QWidget& window) { return NetWmState(window).find("MAXIMIZED") != std::string::npos; }

// What a window manager's title-bar menu does: asks itself, through the
// root window, to maximize the window both ways.
void AskWindowManagerToMaximize(const QWidget& window) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const auto atom = [&](const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
  };
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window.windowHandle()->winId());
  message.type = atom("_NET_WM_STATE");
  message.data.data32[0] = 1;  // add
  message.data.data32[1] = atom("_NET_WM_STATE_MAXIMIZED_VERT");
  message.data.data32[2] = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
  message.data.data32[3] = 2;  // from a pager or the user
  xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  xcb_disconnect(connection);
}

class BackendTest : public ::testing::Test {
 protected:
  BackendTest() {
    window.resize(374, 256);
    menu.addAction(QString::fromUtf8("開く(&O)"));
    QPixmap image(16, 16);
    image.fill(Qt::darkYellow);
    backend = std::make_unique<QtDesktopPlatform>(
        QtDesktopParts{&window, &menu, &stayInTray, &stayOnTop, &startInTray, &fileExit, QIcon(image)});
    backend->SetEvents(&events);
    backend->FinishSetUp();
  }
  ~BackendTest() override {
    backend.reset();
    EXPECT_TRUE(desktop->StopTrayHost());
  }

  void StartTrayHost() {
    ASSERT_TRUE(desktop->StartTrayHost());
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend->TrayAvailable(); }, kWaitMs));
  }

  QWidget window;
  QMenu menu;
  QAction stayInTray{"StayInTray"};
  QAction stayOnTop{"StayOnTop"};
  QAction startInTray{"StayInTrayAtRun"};
  QAction fileExit{"Exit"};
  RecordingEvents events;
  std::unique_ptr<QtDesktopPlatform> backend;
};

TEST_F(BackendTest, ReportsATrayHostThatAppearsAndOneThatGoes) {
  ASSERT_FALSE(backend->TrayAvailable());
  ASSERT_TRUE(desktop->StartTrayHost());
  EXPECT_TRUE(QTest::qWaitFor([&] { return events.Has("TrayHostAppeared"); }, kWaitMs));
  EXPECT_TRUE(backend->TrayAvailable());
  ASSERT_TRUE(desktop->StopTrayHost());
  EXPECT_TRUE(QTest::qWaitFor([&] { return events.Has("TrayHostLost"); }, kWaitMs));
  EXPECT_EQ(events.log, (std::vector<std::string>{"TrayHostAppeared", "TrayHostLost"}));
}

// The host is watched by X events: every change is reported, and nothing
// of the backend's wakes the program in between.
TEST_F(BackendTest, WatchesTheTrayHostWithNoTimerRunning) {
  BackendTimerCounter timers(backend.get());
  ASSERT_TRUE(desktop->StartTrayHost());
  EXPECT_TRUE(QTest::qWaitFor([&] { return events.Has("TrayHostAppeared"); }, kWaitMs));
  QTest::qWait(1500);  // idle with a host there
  ASSERT_TRUE(desktop->StopTrayHost());
  EXPECT_TRUE(QTest::qWaitFor([&] { return events.Has("TrayHostLost"); }, kWaitMs));
  QTest::qWait(1500);  // idle with none
  EXPECT_EQ(events.log, (std::vector<std::string>{"TrayHostAppeared", "TrayHostLost"}));
  EXPECT_EQ(timers.count, 0);
}

// A host that takes the selection over from another is a new host (its
// icon must be docked again), though the tray was never without one.
TEST_F(BackendTest, AHostTakingOverTheSelectionIsReportedAsANewHost) {
  auto first = std::make_unique<SelectionHost>();
  ASSERT_TRUE(QTest::qWaitFor([&] { return events.log.size() == 1; }, kWaitMs));
  auto second = std::make_unique<SelectionHost>();
  ASSERT_TRUE(QTest::qWaitFor([&] { return events.log.size() == 2; }, kWaitMs));
  first.reset();  // the old owner ending changes nothing now
  second.reset();
  ASSERT_TRUE(QTest::qWaitFor([&] { return events.log.size() == 3; }, kWaitMs));
  // A report too many would come from the X events already here.
  QCoreApplication::processEvents();
  EXPECT_EQ(events.log, (std::vector<std::string>{"TrayHostAppeared", "TrayHostAppeared", "TrayHostLost"}));
}

TEST_F(BackendTest, PressesOnTheEmbeddedIconAreReportedAndOpenNoMenuOfTheirOwn) {
  StartTrayHost();
  backend->AddTrayIcon(kTrayTip);
  auto* icon = backend->findChild<QSystemTrayIcon*>();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->toolTip(), QString::fromUtf8("左クリックでメニュー"));
  // QSystemTrayIcon has no accessible name of its own: the program's name
  // goes on the window Qt docks into the tray host.
  ASSERT_NE(IconWindow(), nullptr);
  EXPECT_EQ(IconWindow()->accessibleName(), "Manovo2");
  EXPECT_TRUE(ClickIconUntil(1, [&] { return events.Has("TrayIconMouse(LeftPress)"); }));
  events.log.clear();
  EXPECT_TRUE(ClickIconUntil(3, [&] { return events.Has("TrayIconMouse(RightPress)"); }));
  EXPECT_FALSE(menu.isVisible());
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(BackendTest, TopmostChangesTheWindowManagerStateInPlace) {
  window.move(100, 120);
  backend->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Framed(window); }, kWaitMs));
  const QPoint before = window.pos();
  HideCounter hides;
  window.installEventFilter(&hides);

  backend->SetTopmost(true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Above(window); }, kWaitMs)) << NetWmState(window);
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  backend->SetTopmost(false);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Above(window); }, kWaitMs)) << NetWmState(window);

  EXPECT_EQ(hides.hides, 0);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.pos(), before);
}

// The window has one size and one place: a maximize, asked by the program
// or done by the window manager, is undone at once and moves nothing.
TEST_F(BackendTest, AMaximizeDoesNotStick) {
  window.move(100, 120);
  backend->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Framed(window); }, kWaitMs));
  const QRect before = window.geometry();
  const ScreenPoint corner = backend->WindowPosition();

  for (const bool fromWindowManager : {false, true}) {
    SCOPED_TRACE(fromWindowManager ? "by the window manager" : "by the program");
    if (fromWindowManager) {
      AskWindowManagerToMaximize(window);
    } else {
      window.setWindowState(Qt::WindowMaximized);
    }
    // The window manager has acted on the maximize before the check begins.
    ASSERT_TRUE(desktop->WindowManagerAnswered());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Maximized(window) && window.geometry() == before; }, kWaitMs))
        << NetWmState(window) << " at " << window.geometry().x() << "," << window.geometry().y() << " "
        << window.width() << "x" << window.height();
    EXPECT_FALSE(window.isMaximized());
    const ScreenPoint after = backend->WindowPosition();
    EXPECT_EQ(after.x, corner.x);
    EXPECT_EQ(after.y, corner.y);
  }
}

TEST_F(BackendTest, TopmostWhileHiddenStaysHiddenAndHoldsOnceShown) {
  window.winId();  // a native window that exists but is not mapped
  backend->SetTopmost(true);
  ASSERT_TRUE(desktop->WindowManagerAnswered());
  QGuiApplication::sync();
  EXPECT_FALSE(window.isVisible());
  backend->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Above(window); }, kWaitMs)) << NetWmState(window);
}

TEST_F(BackendTest, TerminationSignalsAskThenEndTheSessionFromTheEventLoop) {
  for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction current {};
    sigaction(signalNumber, nullptr, &current);
    ASSERT_NE(current.sa_handler, SIG_DFL) << "no handler: raising would end the test";
    events.log.clear();
    raise(signalNumber);
    EXPECT_TRUE(events.log.empty()) << "the handler itself must only note the signal";
    EXPECT_TRUE(QTest::qWaitFor([&] { return events.log.size() >= 2; }, kWaitMs));
    EXPECT_EQ(events.log, (std::vector<std::string>{"QueryEndSession", "EndSession"})) << "signal " << signalNumber;
  }
}

TEST_F(BackendTest, InformationBoxIsAnOkBoxCaptionedJouhouWithTheInformationIcon) {
  QString title, text;
  QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QTimer closer;
  // Closes whatever modal window comes up, so that a wrong box cannot hang.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      title = box->windowTitle();
      text = ShownBoxText(*box);
      boxIcon = box->icon();
      buttons = box->standardButtons();
    }
    modal->close();
  });
  closer.start(50);
  // As drawn, byte for byte: a system's error text is no markup either.
  backend->ShowInformation("FormCreate <b>GetWindowPlacement</b> 1 &lt; 2\r\n");
  EXPECT_EQ(title, QString::fromUtf8("情報"));
  EXPECT_EQ(text.toStdString(), "FormCreate <b>GetWindowPlacement</b> 1 &lt; 2\r\n");
  EXPECT_EQ(boxIcon, QMessageBox::Information);
  EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_FALSE(QApplication::quitOnLastWindowClosed()) << "closing the box must not end a program hidden in the tray";
}

TEST_F(BackendTest, MarksAndCaptionsRunNoMenuCommand) {
  QSignalSpy triggered(&stayOnTop, &QAction::triggered);
  backend->SetMenuChecked(MenuCheck::kStayOnTop, true);
  backend->SetExitCaption(kExitCaptionTrayOn);
  EXPECT_TRUE(stayOnTop.isChecked());
  EXPECT_EQ(triggered.count(), 0);
  EXPECT_EQ(fileExit.text(), QString::fromUtf8("閉じる(&C)"));
}

TEST_F(BackendTest, PlacementMovesAndHidesAndRefusesAnEmptyRectangle) {
  // Beyond any screen, where the frame decides how far in the window goes:
  // the outer rectangle is the window and the frame openbox will put round
  // it (a title bar at least).
  const std::optional<WindowRect> read = backend->ReadPlacement({100000, 100000});
  ASSERT_TRUE(read);
  const int width = read->right - read->left;
  const int height = read->bottom - read->top;
  EXPECT_GE(width, 374);
  EXPECT_GT(height, 256);

  EXPECT_TRUE(backend->WritePlacement({40, 60, 40 + width, 60 + height}, false));
  EXPECT_EQ(window.pos(), QPoint(40, 60));
  EXPECT_EQ(window.size(), QSize(374, 256));
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(backend->LastErrorText(), "");

  EXPECT_FALSE(backend->WritePlacement({40, 60, 40, 60}, true));
  EXPECT_NE(backend->LastErrorText(), "");
  EXPECT_FALSE(window.isVisible());
}

// Well within the screen no frame changes where the window goes: the frame
// is left out, and the write that follows gives the window its own size.
TEST_F(BackendTest, PlacementWellWithinTheScreenLeavesTheFrameOut) {
  const std::optional<WindowRect> read = backend->ReadPlacement({40, 60});
  ASSERT_TRUE(read);
  EXPECT_EQ(read->right - read->left, 374);
  EXPECT_EQ(read->bottom - read->top, 256);
  EXPECT_TRUE(backend->WritePlacement({40, 60, 40 + 374, 60 + 256}, false));
  EXPECT_EQ(window.pos(), QPoint(40, 60));
  EXPECT_EQ(window.size(), QSize(374, 256));
}

TEST_F(BackendTest, TrayMenuOpensWithItsCornerAtThePoint) {
  backend->PopupTrayMenu({200, 150});
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }, kWaitMs));
  EXPECT_EQ(menu.pos(), QPoint(200, 150));
  menu.close();
}

// The tray icon and the host watch wait for the window's first paint; a
// program that never gets there still has them when it needs them.
class DeferredSetUpTest : public BackendTest {
 protected:
  DeferredSetUpTest() {
    backend.reset();  // one backend per process: the signals are its own
    backend = std::make_unique<QtDesktopPlatform>(
        QtDesktopParts{&window, &menu, &stayInTray, &stayOnTop, &startInTray, &fileExit, QIcon(image)});
    backend->SetEvents(&events);
  }
  QPixmap image = [] {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkYellow);
    return pixmap;
  }();
};

TEST_F(DeferredSetUpTest, AnIconAskedForBeforeTheFirstPaintIsDockedAfterIt) {
  StartTrayHost();
  backend->AddTrayIcon(kTrayTip);
  EXPECT_EQ(IconWindow(), nullptr) << "nothing docked before the window has painted";
  backend->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(QTest::qWaitFor([] { return IconWindow() != nullptr && IconWindow()->isVisible(); }, kWaitMs));
  EXPECT_TRUE(ClickIconUntil(1, [&] { return events.Has("TrayIconMouse(LeftPress)"); }));
}

TEST_F(DeferredSetUpTest, HidingBeforeTheFirstPaintDocksTheIconAtOnce) {
  StartTrayHost();
  backend->AddTrayIcon(kTrayTip);
  backend->Hide();
  const auto* icon = backend->findChild<QSystemTrayIcon*>();
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->isVisible());
}

TEST_F(DeferredSetUpTest, AnIconTakenBackBeforeTheSetUpNeverShows) {
  StartTrayHost();
  backend->AddTrayIcon(kTrayTip);
  backend->RemoveTrayIcon();
  backend->FinishSetUp();
  const auto* icon = backend->findChild<QSystemTrayIcon*>();
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->isVisible());
}

// A host that came between the first look and the start of the watch is
// reported when the watch starts, and later changes as usual.
TEST_F(DeferredSetUpTest, AHostThatCameBeforeTheWatchIsReportedWhenItStarts) {
  ASSERT_FALSE(backend->TrayAvailable());
  ASSERT_TRUE(desktop->StartTrayHost());
  ASSERT_TRUE(QTest::qWaitFor([&] { return backend->TrayAvailable(); }, kWaitMs));
  QCoreApplication::processEvents();  // the host's X events are here by now
  EXPECT_TRUE(events.log.empty()) << "not watching yet";
  backend->FinishSetUp();
  EXPECT_EQ(events.log, (std::vector<std::string>{"TrayHostAppeared"}));
  ASSERT_TRUE(desktop->StopTrayHost());
  EXPECT_TRUE(QTest::qWaitFor([&] { return events.Has("TrayHostLost"); }, kWaitMs));
}

// Where the window manager does not list _NET_WM_STATE_ABOVE (weston and
// sway under XWayland), stay on top can do nothing: the item is disabled as
// natively on Wayland, and its mark still shows the stored choice.
TEST_F(DeferredSetUpTest, StayOnTopIsOfferedOnlyWhereTheWindowManagerKeepsWindowsAbove) {
  const std::vector<std::string> listed = RootAtoms("_NET_SUPPORTED");
  ASSERT_NE(std::find(listed.begin(), listed.end(), "_NET_WM_STATE_ABOVE"), listed.end()) << "openbox lists it";
  std::vector<std::string> withoutAbove = listed;
  std::erase(withoutAbove, "_NET_WM_STATE_ABOVE");
  struct Case {
    const char* windowManager;
    const std::vector<std::string>& supported;
    bool offered;
  };
  for (const Case& c : {Case{"lists it", listed, true}, Case{"does not list it", withoutAbove, false}}) {
    SCOPED_TRACE(c.windowManager);
    SetRootAtoms("_NET_SUPPORTED", c.supported);
    stayOnTop.setEnabled(true);
    stayOnTop.setChecked(true);
    backend.reset();  // one backend per process
    backend = std::make_unique<QtDesktopPlatform>(
        QtDesktopParts{&window, &menu, &stayInTray, &stayOnTop, &startInTray, &fileExit, QIcon(image)});
    backend->FinishSetUp();
    EXPECT_EQ(stayOnTop.isEnabled(), c.offered);
    EXPECT_TRUE(stayOnTop.isChecked());
  }
  SetRootAtoms("_NET_SUPPORTED", listed);
}

TEST(TrayHostScreen, IsTheNumberAfterTheDotOfTheDisplayName) {
  struct ScreenCase {
    const char* display;
    int screen;
  };
  for (const ScreenCase& c : {ScreenCase{":0", 0}, ScreenCase{":0.1", 1}, ScreenCase{"host:12.3", 3},
                              ScreenCase{"[::1]:0.2", 2}, ScreenCase{":0.", 0}, ScreenCase{":0.x", 0},
                              ScreenCase{":0.1x", 0}, ScreenCase{":0.999", 0}, ScreenCase{nullptr, 0}}) {
    EXPECT_EQ(ScreenNumberOf(c.display), c.screen) << (c.display ? c.display : "(none)");
  }
}

}  // namespace
}  // namespace manovo2

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  // The tray host is the XEmbed one these tests start. A bus address that
  // leads nowhere: Qt then looks for no StatusNotifier watcher, and neither
  // Qt nor trayer autolaunches a session bus, which would outlive the test
  // and keep trayer's X connection (and so its tray) alive after it ended.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/manovo2-no-session-bus", 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  std::string why;
  std::unique_ptr<manovo2::testing_support::PrivateDesktop> started =
      manovo2::testing_support::PrivateDesktop::Start(why);
  if (!started) {
    std::fprintf(stderr, "cannot start the test desktop: %s\n", why.c_str());
    return 1;
  }
  if (!started->StartWindowManager()) {
    std::fprintf(stderr, "openbox did not start on %s\n", started->display().c_str());
    return 1;
  }
  manovo2::desktop = started.get();
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
