#include "tests/support/private_desktop.h"

#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "platform/xcb_reply.h"
#include "tests/support/wait.h"
#include "tests/support/xvfb_display.h"

namespace manovo2::testing_support {

using namespace std::chrono_literals;

namespace {

// How long the desktop's own programs may take to come up on a loaded
// machine of two cores.
constexpr auto kDesktopStartWait = 60s;

struct TrayHostState {
  bool ownsTray = false;      // the notification area's selection has an owner
  bool panelManaged = false;  // the window manager lists trayer's panel
};

TrayHostState AskTrayHost(const std::string& display) {
  xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> owned{c, &xcb_disconnect};
  TrayHostState state;
  if (xcb_connection_has_error(c)) return state;
  const xcb_window_t root = RootOf(c, 0);
  const XcbReply<xcb_get_selection_owner_reply_t> owner{
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, InternAtom(c, "_NET_SYSTEM_TRAY_S0")), nullptr)};
  state.ownsTray = owner && owner->owner != XCB_WINDOW_NONE;
  const XcbReply<xcb_get_property_reply_t> clients{xcb_get_property_reply(
      c, xcb_get_property(c, 0, root, InternAtom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 1024), nullptr)};
  if (!clients) return state;
  const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(clients.get()));
  const int count = xcb_get_property_value_length(clients.get()) / 4;
  for (int i = 0; i < count; ++i) {
    const XcbReply<xcb_get_property_reply_t> wmClass{
        xcb_get_property_reply(c, xcb_get_property(c, 0, ids[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr)};
    if (!wmClass) continue;
    const std::string text(static_cast<const char*>(xcb_get_property_value(wmClass.get())),
                           static_cast<std::size_t>(xcb_get_property_value_length(wmClass.get())));
    if (text.find("trayer") != std::string::npos) state.panelManaged = true;
  }
  return state;
}

// A program started now finds the tray, and no panel mapped later takes the
// focus from it.
bool TrayHostReady(const std::string& display) {
  const TrayHostState state = AskTrayHost(display);
  return state.ownsTray && state.panelManaged;
}

bool TrayHostGone(const std::string& display) {
  const TrayHostState state = AskTrayHost(display);
  return !state.ownsTray && !state.panelManaged;
}

// Asks the window manager for the frame of a window that is never shown and
// waits for its answer: everything it was sent before has been handled then.
bool WindowManagerAnswers(const std::string& display) {
  xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> owned{c, &xcb_disconnect};
  if (xcb_connection_has_error(c)) return false;
  const xcb_window_t root = RootOf(c, 0);
  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  const xcb_atom_t extents = InternAtom(c, "_NET_FRAME_EXTENTS");
  SendClientMessage(c, root, kToWindowManager, window, InternAtom(c, "_NET_REQUEST_FRAME_EXTENTS"), {});
  xcb_flush(c);
  return WaitFor(
      [&] {
        const XcbReply<xcb_get_property_reply_t> reply{
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr)};
        return reply && xcb_get_property_value_length(reply.get()) == 16;
      },
      kDesktopStartWait);
}

}  // namespace

std::unique_ptr<PrivateDesktop> PrivateDesktop::Start(std::string& why) {
  std::unique_ptr<PrivateDesktop> desktop(new PrivateDesktop());
  for (const char* sub : {".config", ".local/share", ".cache", "run"})
    std::filesystem::create_directories(desktop->folder() / sub);
  std::filesystem::permissions(desktop->folder() / "run", std::filesystem::perms::owner_all);

  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    why = "pipe failed";
    return nullptr;
  }
  fcntl(pipeEnds[1], F_SETFD, 0);  // only the write end goes to Xvfb
  desktop->server_ = ChildProcess::Start({"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-nolisten", "tcp",
                                          "-noreset", "-screen", "0", "1280x1024x24"},
                                         desktop->folder() / "Xvfb.log");
  close(pipeEnds[1]);
  const std::string number = desktop->server_ ? ReadXvfbDisplayNumber(pipeEnds[0], kDesktopStartWait) : std::string();
  close(pipeEnds[0]);
  if (number.empty()) {
    why = "Xvfb did not start (see " + (desktop->folder() / "Xvfb.log").string() + ")";
    return nullptr;
  }
  desktop->display_ = ":" + number;
  setenv("DISPLAY", desktop->display_.c_str(), 1);
  return desktop;
}

PrivateDesktop::~PrivateDesktop() {
  trayHost_.reset();
  windowManager_.reset();
  server_.reset();
}

std::vector<std::string> PrivateDesktop::Environment() const {
  const char* path = std::getenv("PATH");
  const std::string home = folder().string();
  return {
      "PATH=" + std::string(path ? path : "/usr/bin:/bin"),
      "DISPLAY=" + display_,
      "HOME=" + home,
      "XDG_CONFIG_HOME=" + home + "/.config",
      "XDG_DATA_HOME=" + home + "/.local/share",
      "XDG_CACHE_HOME=" + home + "/.cache",
      "XDG_RUNTIME_DIR=" + home + "/run",
      "NO_AT_BRIDGE=1",  // no accessibility bus to start and leave behind
      "LANG=C.UTF-8",
  };
}

std::unique_ptr<ChildProcess> PrivateDesktop::Run(const std::vector<std::string>& argv,
                                                  const std::string& logName) const {
  return ChildProcess::Start(argv, folder() / (logName + ".log"), Environment());
}

bool PrivateDesktop::StartWindowManager() {
  windowManager_ = Run({"openbox", "--sm-disable"}, "openbox");
  // openbox names itself (_NET_SUPPORTING_WM_CHECK) early in its start-up,
  // before it handles map requests; the work area and the client list come
  // at the end of it.
  const std::string query = "DISPLAY=" + display_ + " xprop -root _NET_WORKAREA _NET_CLIENT_LIST";
  const bool managing = windowManager_ && WaitFor(
                                              [&] {
                                                const std::string root = CommandOutput(query);
                                                return root.find("_NET_WORKAREA(CARDINAL)") != std::string::npos &&
                                                       root.find("_NET_CLIENT_LIST(WINDOW)") != std::string::npos;
                                              },
                                              kDesktopStartWait);
  if (!managing) return false;
  // The first key sent through XTEST on a new server switches the keyboard
  // the server reports from, and the window manager takes its key bindings
  // anew; a key sent meanwhile (the tests' alt+F4) would be lost. A modifier
  // alone now, and the window manager's answer to a later request, put that
  // behind every test.
  CommandOutput("DISPLAY=" + display_ + " xdotool key shift");
  return WindowManagerAnswered();
}

bool PrivateDesktop::WindowManagerAnswered() const { return WindowManagerAnswers(display_); }

bool PrivateDesktop::StartTrayHost() {
  trayHost_ = Run({"trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "24",
                   "--SetDockType", "true", "--transparent", "false"},
                  "trayer");
  return trayHost_ && WaitFor([&] { return TrayHostReady(display_); }, kDesktopStartWait);
}

bool PrivateDesktop::StopTrayHost() {
  trayHost_.reset();
  return WaitFor([&] { return TrayHostGone(display_); }, kDesktopStartWait);
}

}  // namespace manovo2::testing_support
