#include "platform/x11_window_manager.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/xcb_reply.h"

namespace manovo2 {
namespace {

constexpr std::uint32_t kSourcePager = 2;
constexpr std::uint16_t kProbeSize = 100;
// WM_NORMAL_HINTS: its flags for a minimum and a maximum size, and the
// places of those sizes among its 18 items.
constexpr std::uint32_t kMinSizeGiven = 1U << 4;
constexpr std::uint32_t kMaxSizeGiven = 1U << 5;
constexpr std::size_t kSizeHintItems = 18;
constexpr std::size_t kMinSizeItem = 5;
constexpr std::size_t kMaxSizeItem = 7;
// _MOTIF_WM_HINTS of a window of fixed size, as the program's windows have
// them: move, minimize and close; a border, a title, a menu and a minimize
// button; no resize and no resize handles.
constexpr std::array<std::uint32_t, 5> kFixedSizeMotifHints = {3, 0x2c, 0x3a, 0, 0};
// Window managers list a few hundred atoms at most.
constexpr std::uint32_t kMaxSupportedAtoms = 4096;

}  // namespace

struct X11WindowManager::Connection {
  xcb_connection_t* xcb = nullptr;
  xcb_window_t root = XCB_WINDOW_NONE;
  // The unshown window of a frame question sent and not yet answered.
  xcb_window_t frameProbe = XCB_WINDOW_NONE;
  // An atom's number stays the same while the server runs.
  std::map<std::string, xcb_atom_t, std::less<>> atoms;

  explicit Connection(const char* displayName) {
    int screenNumber = 0;
    // xcb_connect returns an object even on failure, and that too must go to xcb_disconnect, so
    // the destructor calls it unconditionally.
    xcb = xcb_connect(displayName, &screenNumber);
    if (xcb_connection_has_error(xcb)) return;
    root = RootOf(xcb, screenNumber);
  }
  ~Connection() { xcb_disconnect(xcb); }
  bool ok() const { return root != XCB_WINDOW_NONE; }

  xcb_atom_t Atom(std::string_view name) {
    LearnAtoms({name});
    const auto known = atoms.find(name);
    return known != atoms.end() ? known->second : xcb_atom_t{XCB_ATOM_NONE};
  }

  // The atoms not known yet, all asked for before the first answer is
  // read: one round trip. One the server could not name is asked again.
  void LearnAtoms(std::initializer_list<std::string_view> names) {
    std::vector<std::pair<std::string_view, xcb_intern_atom_cookie_t>> asked;
    for (std::string_view name : names) {
      if (!atoms.contains(name)) asked.emplace_back(name, AskAtom(xcb, name));
    }
    for (const auto& [name, cookie] : asked) {
      const xcb_atom_t atom = AtomAnswer(xcb, cookie);
      if (atom != XCB_ATOM_NONE) atoms.emplace(std::string(name), atom);
    }
  }

  // The first `count` 32-bit items of a CARDINAL (or `type`) property;
  // nullopt when it has fewer.
  std::optional<std::array<std::uint32_t, 4>> Cardinals(xcb_window_t window, std::string_view name,
                                                        std::uint32_t count, xcb_atom_t type = XCB_ATOM_CARDINAL) {
    if (!ok() || count > 4) return std::nullopt;
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(xcb, xcb_get_property(xcb, 0, window, Atom(name), type, 0, count), nullptr));
    if (!reply || reply->format != 32) return std::nullopt;
    if (xcb_get_property_value_length(reply.get()) < static_cast<int>(4 * count)) return std::nullopt;
    std::array<std::uint32_t, 4> values{};
    std::memcpy(values.data(), xcb_get_property_value(reply.get()), 4 * count);
    return values;
  }

  // Whether the window manager lists `request` in _NET_SUPPORTED on the
  // root window; nullopt when there is no such list.
  std::optional<bool> Lists(std::string_view request) {
    if (!ok()) return std::nullopt;
    const xcb_atom_t wanted = Atom(request);
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        xcb, xcb_get_property(xcb, 0, root, Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, kMaxSupportedAtoms), nullptr));
    if (!reply || reply->format != 32) return std::nullopt;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return wanted != XCB_ATOM_NONE && std::find(atoms, atoms + count, wanted) != atoms + count;
  }
  bool Supports(std::string_view request) { return Lists(request).value_or(false); }

  std::optional<std::uint32_t> Cardinal(xcb_window_t window, std::string_view name) {
    const auto values = Cardinals(window, name, 1);
    return values ? std::optional<std::uint32_t>((*values)[0]) : std::nullopt;
  }

  std::optional<FrameExtents> Extents(xcb_window_t window) {
    const auto v = Cardinals(window, "_NET_FRAME_EXTENTS", 4);
    if (!v) return std::nullopt;
    // A frame wider than any screen is no frame.
    for (std::uint32_t side : *v) {
      // The limit also keeps the casts to int below in range; a stored -1 reads as 4294967295 and
      // is refused.
      if (side > 4096) return std::nullopt;
    }
    return FrameExtents{static_cast<int>((*v)[0]), static_cast<int>((*v)[1]), static_cast<int>((*v)[2]),
                        static_cast<int>((*v)[3])};
  }

  // A window manager draws no resize handles round a window of fixed size
  // (openbox: a thinner bottom edge), so the window whose frame is asked for
  // in place of the program's own is made one.
  void MakeFixedSize(xcb_window_t window) {
    std::array<std::uint32_t, kSizeHintItems> size{};
    size[0] = kMinSizeGiven | kMaxSizeGiven;
    size[kMinSizeItem] = size[kMaxSizeItem] = kProbeSize;
    size[kMinSizeItem + 1] = size[kMaxSizeItem + 1] = kProbeSize;
    xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                        size.size(), size.data());
    const xcb_atom_t motif = Atom("_MOTIF_WM_HINTS");
    if (motif == XCB_ATOM_NONE) return;
    xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, window, motif, motif, 32, kFixedSizeMotifHints.size(),
                        kFixedSizeMotifHints.data());
  }

  // Asks the window manager for the frame it would put around `window`; the
  // answer comes as a property change of that window.
  void RequestFrameExtents(xcb_window_t window) {
    // Event masks are kept per client: watching the window's properties from
    // this connection leaves the toolkit's own mask on it as it is.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(xcb, window, XCB_CW_EVENT_MASK, &mask);
    // Sent without waiting for the server: this connection stays open for
    // the answer, so nothing sent is lost.
    SendClientMessage(xcb, root, kToWindowManager, window, Atom("_NET_REQUEST_FRAME_EXTENTS"), {0, 0});
    xcb_flush(xcb);
  }

  std::optional<FrameExtents> AwaitExtents(xcb_window_t window, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::optional<FrameExtents> extents;
    while (!(extents = Extents(window)) && WaitForPropertyNotify(deadline)) {
    }
    return extents;
  }

  // Waits for the next PropertyNotify on this connection, at most until
  // `deadline`; false when none came.
  bool WaitForPropertyNotify(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
      // The queue is emptied before polling, because xcb may already have read events off the
      // socket, and poll would not wake for those. Any window's property change counts; the caller
      // rereads what it wants.
      while (xcb_generic_event_t* event = xcb_poll_for_event(xcb)) {
        const bool found = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
        std::free(event);
        if (found) return true;
      }
      // A closed socket makes poll return at once, so without this test the loop would spin until
      // the deadline.
      if (xcb_connection_has_error(xcb)) return false;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd wait{xcb_get_file_descriptor(xcb), POLLIN, 0};
      // The result is not needed: after data, a timeout or a signal, the loop looks at the queue
      // and the clock again.
      poll(&wait, 1, static_cast<int>(left.count()));
    }
  }

  // The way EWMH asks the window manager for a change: a client message to
  // the root window that only the window manager listens for.
  void SendToWindowManager(xcb_window_t window, std::string_view type, std::uint32_t d0, std::uint32_t d1) {
    SendClientMessage(xcb, root, kToWindowManager, window, Atom(type), {d0, d1});
    // The connection closes soon after, a move to another workspace was
    // lost so.
    WaitForServer(xcb);
  }

  // The server's time now: the stamp of a property change on a window of
  // our own, the usual way for a client without a recent user event.
  xcb_timestamp_t ServerTime() {
    const xcb_window_t probe = xcb_generate_id(xcb);
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(xcb, XCB_COPY_FROM_PARENT, probe, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t atom = Atom("_MANOVO2_TIME");
    // Appending zero bytes leaves the property's content alone but still raises a PropertyNotify,
    // which carries the server's timestamp.
    xcb_change_property(xcb, XCB_PROP_MODE_APPEND, probe, atom, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(xcb);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    // Returns null once the connection breaks; the result is then still XCB_CURRENT_TIME.
    while (xcb_generic_event_t* event = xcb_wait_for_event(xcb)) {
      const bool found = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
      if (found) time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
      std::free(event);
      if (found) break;
    }
    xcb_destroy_window(xcb, probe);
    return time;
  }
};

X11WindowManager::X11WindowManager(const char* displayName) : connection_(std::make_unique<Connection>(displayName)) {}

// Defined here because unique_ptr can delete Connection only where that type is complete.
X11WindowManager::~X11WindowManager() = default;

std::optional<FrameExtents> X11WindowManager::FrameBeforeMapping(std::uint32_t window,
                                                                 std::chrono::milliseconds timeout) {
  Connection& c = *connection_;
  if (!c.ok() || !c.Supports("_NET_REQUEST_FRAME_EXTENTS")) return std::nullopt;
  c.RequestFrameExtents(window);
  return c.AwaitExtents(window, timeout);
}

void X11WindowManager::AskFrameForNewWindow() {
  Connection& c = *connection_;
  if (!c.ok() || c.frameProbe != XCB_WINDOW_NONE) return;
  // The answer's reader needs these too; asked with the request's own.
  c.LearnAtoms({"_NET_REQUEST_FRAME_EXTENTS", "_NET_SUPPORTED", "_NET_FRAME_EXTENTS", "_MOTIF_WM_HINTS"});
  c.frameProbe = xcb_generate_id(c.xcb);
  xcb_create_window(c.xcb, XCB_COPY_FROM_PARENT, c.frameProbe, c.root, 0, 0, kProbeSize, kProbeSize, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
  c.MakeFixedSize(c.frameProbe);
  // A window manager without the request ignores it; the answer's reader
  // looks at _NET_SUPPORTED before it waits.
  c.RequestFrameExtents(c.frameProbe);
}

std::optional<FrameExtents> X11WindowManager::FrameForNewWindow(std::chrono::milliseconds timeout) {
  Connection& c = *connection_;
  if (!c.ok()) return std::nullopt;
  AskFrameForNewWindow();
  const xcb_window_t probe = std::exchange(c.frameProbe, XCB_WINDOW_NONE);
  std::optional<FrameExtents> extents;
  if (c.Supports("_NET_REQUEST_FRAME_EXTENTS")) extents = c.AwaitExtents(probe, timeout);
  xcb_destroy_window(c.xcb, probe);
  xcb_flush(c.xcb);
  return extents;
}

std::optional<FrameExtents> X11WindowManager::FrameOf(std::uint32_t window) { return connection_->Extents(window); }

std::optional<RootPoint> X11WindowManager::FrameCorner(std::uint32_t window) {
  Connection& c = *connection_;
  const std::optional<FrameExtents> frame = c.Extents(window);
  if (!frame) return std::nullopt;
  XcbReply<xcb_translate_coordinates_reply_t> at(
      xcb_translate_coordinates_reply(c.xcb, xcb_translate_coordinates(c.xcb, window, c.root, 0, 0), nullptr));
  if (!at) return std::nullopt;
  // The client area's origin less the frame's left and top sides: origin (101, 120) with left 1
  // and top 20 gives (100, 100).
  return RootPoint{at->dst_x - frame->left, at->dst_y - frame->top};
}

void X11WindowManager::MoveFrameTo(std::uint32_t window, RootPoint corner) {
  Connection& c = *connection_;
  if (!c.ok()) return;
  constexpr std::uint32_t kNorthWest = 1;
  constexpr std::uint32_t kXAndY = (1U << 8) | (1U << 9);
  constexpr std::uint32_t kFromPager = 2U << 12;
  SendClientMessage(
      c.xcb, c.root, kToWindowManager, window, c.Atom("_NET_MOVERESIZE_WINDOW"),
      {kNorthWest | kXAndY | kFromPager, static_cast<std::uint32_t>(corner.x), static_cast<std::uint32_t>(corner.y)});
  WaitForServer(c.xcb);
}

std::optional<bool> X11WindowManager::KeepsWindowsAbove() { return connection_->Lists("_NET_WM_STATE_ABOVE"); }

std::optional<bool> X11WindowManager::MovesBetweenWorkspaces() { return connection_->Lists("_NET_WM_DESKTOP"); }

std::optional<std::uint32_t> X11WindowManager::ActiveWindow() {
  const auto values = connection_->Cardinals(connection_->root, "_NET_ACTIVE_WINDOW", 1, XCB_ATOM_WINDOW);
  return values ? std::optional<std::uint32_t>((*values)[0]) : std::nullopt;
}

std::optional<std::uint32_t> X11WindowManager::CurrentWorkspace() {
  return connection_->Cardinal(connection_->root, "_NET_CURRENT_DESKTOP");
}

std::optional<std::uint32_t> X11WindowManager::WindowWorkspace(std::uint32_t window) {
  // EWMH uses 0xFFFFFFFF for a window on all desktops; it is passed on as it is.
  return connection_->Cardinal(window, "_NET_WM_DESKTOP");
}

void X11WindowManager::MoveToWorkspace(std::uint32_t window, std::uint32_t workspace) {
  if (!connection_->ok()) return;
  connection_->SendToWindowManager(window, "_NET_WM_DESKTOP", workspace, kSourcePager);
}

void X11WindowManager::Activate(std::uint32_t window) {
  if (!connection_->ok()) return;
  // ServerTime runs before the message is sent and blocks until its own property change comes
  // back.
  connection_->SendToWindowManager(window, "_NET_ACTIVE_WINDOW", kSourcePager, connection_->ServerTime());
}

}  // namespace manovo2
