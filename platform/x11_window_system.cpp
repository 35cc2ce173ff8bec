#include "platform/x11_window_system.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/utf8.h"
#include "platform/x11_error_text.h"
#include "platform/xcb_reply.h"

namespace manovo2 {

namespace {

// Property reads are bounded, so a hostile or broken client cannot make us
// allocate without limit. A title of kMaxTitleChars characters needs at most
// four bytes each; longer ones are cut anyway.
constexpr std::uint32_t kMaxTextBytes = 4 * kMaxTitleChars;
constexpr std::uint32_t kMaxClassBytes = 1024;  // instance and class strings
constexpr std::uint32_t kMaxAtomListBytes = 64 * 4;
constexpr std::uint32_t kMaxHostNameBytes = 256;
constexpr std::uint32_t kIconicState = 3;  // ICCCM WM_STATE

struct Property {
  xcb_atom_t type = XCB_NONE;  // XCB_NONE: the window has no such property
  std::uint8_t format = 0;
  std::string bytes;

  bool present() const { return type != XCB_NONE; }
  std::vector<std::uint32_t> items32() const {
    std::vector<std::uint32_t> items;
    if (format != 32 || bytes.size() < 4) return items;
    items.resize(bytes.size() / 4);
    std::memcpy(items.data(), bytes.data(), items.size() * 4);
    return items;
  }
};

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string utf8;
  for (char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

std::string ThisHostName() {
  std::array<char, kMaxHostNameBytes + 1> name{};
  if (gethostname(name.data(), kMaxHostNameBytes) != 0) return {};
  return name.data();
}

// The EWMH and ICCCM atoms the folder closer reads, interned in one go.
struct WindowAtoms {
  xcb_atom_t supportingWmCheck = XCB_NONE;
  xcb_atom_t clientList = XCB_NONE;
  xcb_atom_t wmName = XCB_NONE;
  xcb_atom_t wmState = XCB_NONE;
  xcb_atom_t wmStateHidden = XCB_NONE;
  xcb_atom_t wmWindowType = XCB_NONE;
  xcb_atom_t wmPid = XCB_NONE;
  xcb_atom_t supported = XCB_NONE;
  xcb_atom_t closeWindow = XCB_NONE;
  xcb_atom_t wmProtocols = XCB_NONE;
  xcb_atom_t deleteWindow = XCB_NONE;
  xcb_atom_t icccmState = XCB_NONE;  // WM_STATE
  std::array<xcb_atom_t, 14> standardTypes{};
  xcb_atom_t normalType = XCB_NONE;
};

// The fourteen window types EWMH names, the normal one last.
constexpr std::array<std::string_view, 14> kStandardTypeNames = {
    "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_DOCK",          "_NET_WM_WINDOW_TYPE_TOOLBAR",
    "_NET_WM_WINDOW_TYPE_MENU",    "_NET_WM_WINDOW_TYPE_UTILITY",       "_NET_WM_WINDOW_TYPE_SPLASH",
    "_NET_WM_WINDOW_TYPE_DIALOG",  "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", "_NET_WM_WINDOW_TYPE_POPUP_MENU",
    "_NET_WM_WINDOW_TYPE_TOOLTIP", "_NET_WM_WINDOW_TYPE_NOTIFICATION",  "_NET_WM_WINDOW_TYPE_COMBO",
    "_NET_WM_WINDOW_TYPE_DND",     "_NET_WM_WINDOW_TYPE_NORMAL",
};

// Every atom asked for at once, then every answer read: one round trip.
// False when the server gave no answer.
bool InternWindowAtoms(xcb_connection_t* xcb, WindowAtoms& atoms) {
  std::vector<std::pair<std::string_view, xcb_atom_t*>> wanted = {
      {"_NET_SUPPORTING_WM_CHECK", &atoms.supportingWmCheck},
      {"_NET_CLIENT_LIST", &atoms.clientList},
      {"_NET_WM_NAME", &atoms.wmName},
      {"_NET_WM_STATE", &atoms.wmState},
      {"_NET_WM_STATE_HIDDEN", &atoms.wmStateHidden},
      {"_NET_WM_WINDOW_TYPE", &atoms.wmWindowType},
      {"_NET_WM_PID", &atoms.wmPid},
      {"_NET_SUPPORTED", &atoms.supported},
      {"_NET_CLOSE_WINDOW", &atoms.closeWindow},
      {"WM_PROTOCOLS", &atoms.wmProtocols},
      {"WM_DELETE_WINDOW", &atoms.deleteWindow},
      {"WM_STATE", &atoms.icccmState},
  };
  for (std::size_t i = 0; i < kStandardTypeNames.size(); ++i)
    wanted.emplace_back(kStandardTypeNames[i], &atoms.standardTypes[i]);
  std::vector<xcb_intern_atom_cookie_t> cookies;
  cookies.reserve(wanted.size());
  for (const auto& [name, atom] : wanted) cookies.push_back(AskAtom(xcb, name));
  bool answered = true;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    *wanted[i].second = AtomAnswer(xcb, cookies[i]);
    answered = answered && *wanted[i].second != XCB_ATOM_NONE;
  }
  atoms.normalType = atoms.standardTypes.back();
  return answered;
}

}  // namespace

struct X11WindowSystem::Connection {
  xcb_connection_t* xcb = nullptr;
  int screenNumber = 0;
  xcb_window_t rootWindow = XCB_WINDOW_NONE;
  WindowAtoms atoms;
  std::string openError;

  explicit Connection(const char* displayName) {
    xcb = xcb_connect(displayName, &screenNumber);
    if (const int error = xcb_connection_has_error(xcb)) {
      openError = "cannot open display \"" + DisplayName(displayName) + "\": " + ConnectionErrorText(error);
      return;
    }
    if (!InternWindowAtoms(xcb, atoms)) {
      openError = ConnectionErrorText(xcb_connection_has_error(xcb));
      return;
    }
    if (screenNumber >= 0) rootWindow = RootOf(xcb, screenNumber);
    if (rootWindow == XCB_WINDOW_NONE) openError = ConnectionErrorText(XCB_CONN_CLOSED_INVALID_SCREEN);
  }

  ~Connection() {
    // A request only flushed may still be lost when the connection closes
    // right after it: one round trip makes the server handle every request
    // sent before the close (the close requests among them).
    if (!xcb_connection_has_error(xcb)) WaitForServer(xcb);
    xcb_disconnect(xcb);
  }

  static std::string DisplayName(const char* given) {
    if (given) return given;
    const char* fromEnvironment = std::getenv("DISPLAY");
    return fromEnvironment ? fromEnvironment : "";
  }

  bool usable() const { return openError.empty() && !xcb_connection_has_error(xcb); }
  std::string unusableText() const {
    return openError.empty() ? ConnectionErrorText(xcb_connection_has_error(xcb)) : openError;
  }
  xcb_window_t root() const { return rootWindow; }

  // The error that ended a request: the X error when there was one, else
  // the state of the connection.
  std::string failureText(xcb_generic_error_t* error) const {
    XcbReply<xcb_generic_error_t> owned(error);
    if (owned) return ErrorCodeText(owned->error_code);
    return ConnectionErrorText(xcb_connection_has_error(xcb));
  }

  Queried<Property> readProperty(xcb_window_t window, xcb_atom_t name, std::uint32_t maxBytes) const {
    if (!usable()) return Queried<Property>::failed(unusableText());
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(xcb, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, (maxBytes + 3) / 4);
    xcb_generic_error_t* error = nullptr;
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(xcb, cookie, &error));
    if (!reply) return Queried<Property>::failed(failureText(error));
    Property property;
    property.type = reply->type;
    property.format = reply->format;
    const int length = xcb_get_property_value_length(reply.get());
    const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
    property.bytes.assign(value, std::min<std::uint32_t>(length, maxBytes));
    return Queried<Property>::ok(std::move(property));
  }

  // The first 32-bit item of a property, or nothing when absent, malformed
  // or unreadable.
  std::optional<std::uint32_t> readCardinal(xcb_window_t window, xcb_atom_t name) const {
    const Queried<Property> property = readProperty(window, name, 4);
    if (!property.value) return std::nullopt;
    const std::vector<std::uint32_t> items = property.value->items32();
    if (items.empty()) return std::nullopt;
    return items.front();
  }

  bool hasAtom(xcb_window_t window, xcb_atom_t list, xcb_atom_t wanted) const {
    const Queried<Property> property = readProperty(window, list, kMaxAtomListBytes);
    if (!property.value) return false;
    const std::vector<std::uint32_t> atoms = property.value->items32();
    return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
  }

  // A window manager is running when the window named by the root's
  // _NET_SUPPORTING_WM_CHECK names itself; a stale property left by one that
  // has ended fails this.
  bool windowManagerRuns() const {
    const std::optional<std::uint32_t> check = readCardinal(root(), atoms.supportingWmCheck);
    return check && *check != XCB_NONE && readCardinal(*check, atoms.supportingWmCheck) == check;
  }

  bool isStandardWindowType(xcb_atom_t type) const {
    return std::find(atoms.standardTypes.begin(), atoms.standardTypes.end(), type) != atoms.standardTypes.end();
  }
};

X11WindowSystem::X11WindowSystem(const char* displayName, std::vector<WindowId> ownWindows)
    : connection_(std::make_unique<Connection>(displayName)), ownWindows_(std::move(ownWindows)) {}

X11WindowSystem::~X11WindowSystem() = default;

Queried<std::vector<WindowId>> X11WindowSystem::ClientWindows() {
  using Result = Queried<std::vector<WindowId>>;
  const Connection& x = *connection_;
  if (!x.usable()) return Result::failed(x.unusableText());
  if (!x.windowManagerRuns()) return Result::failed(std::string(kNoWindowManagerText));
  const Queried<Property> list = x.readProperty(x.root(), x.atoms.clientList, kMaxClientWindows * 4);
  if (!list.value) return Result::failed(list.errorText);
  if (list.value->type != XCB_ATOM_WINDOW || list.value->format != 32)
    return Result::failed(std::string(kNoClientListText));
  return Result::ok(list.value->items32());
}

Queried<std::string> X11WindowSystem::Title(WindowId window) {
  const Connection& x = *connection_;
  Queried<Property> name = x.readProperty(window, x.atoms.wmName, kMaxTextBytes);
  if (!name.value) return Queried<std::string>::failed(name.errorText);
  if (name.value->present() && !name.value->bytes.empty())
    return Queried<std::string>::ok(std::move(name.value->bytes));

  name = x.readProperty(window, XCB_ATOM_WM_NAME, kMaxTextBytes);
  if (!name.value) return Queried<std::string>::failed(name.errorText);
  if (name.value->type == XCB_ATOM_STRING) return Queried<std::string>::ok(Latin1ToUtf8(name.value->bytes));
  return Queried<std::string>::ok(std::move(name.value->bytes));
}

Visibility X11WindowSystem::VisibilityOf(WindowId window) {
  const Connection& x = *connection_;
  if (!x.usable()) return Visibility::kHidden;
  // The window manager unmaps a minimized window and marks it so.
  if ((x.atoms.icccmState != XCB_NONE && x.readCardinal(window, x.atoms.icccmState) == kIconicState) ||
      x.hasAtom(window, x.atoms.wmState, x.atoms.wmStateHidden))
    return Visibility::kMinimized;

  XcbReply<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(x.xcb, xcb_get_window_attributes(x.xcb, window), nullptr));
  if (!attributes || attributes->map_state == XCB_MAP_STATE_UNMAPPED) return Visibility::kHidden;
  return Visibility::kShown;
}

Queried<WindowRect> X11WindowSystem::RestoredRect(WindowId window) {
  // An unmapped window keeps its geometry.
  return CurrentRect(window);
}

Queried<WindowRect> X11WindowSystem::CurrentRect(WindowId window) {
  using Result = Queried<WindowRect>;
  const Connection& x = *connection_;
  if (!x.usable()) return Result::failed(x.unusableText());
  const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(x.xcb, window);
  const xcb_translate_coordinates_cookie_t originCookie = xcb_translate_coordinates(x.xcb, window, x.root(), 0, 0);

  xcb_generic_error_t* error = nullptr;
  XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(x.xcb, geometryCookie, &error));
  if (!geometry) {
    // Collect the second reply too, so it does not linger in the queue.
    std::free(xcb_translate_coordinates_reply(x.xcb, originCookie, nullptr));
    return Result::failed(x.failureText(error));
  }
  XcbReply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(x.xcb, originCookie, &error));
  if (!origin) return Result::failed(x.failureText(error));

  WindowRect rect;
  rect.left = origin->dst_x;
  rect.top = origin->dst_y;
  rect.right = rect.left + geometry->width;
  rect.bottom = rect.top + geometry->height;
  return Result::ok(rect);
}

Queried<std::string> X11WindowSystem::ClassName(WindowId window) {
  const Connection& x = *connection_;
  const Queried<Property> property = x.readProperty(window, XCB_ATOM_WM_CLASS, kMaxClassBytes);
  if (!property.value) return Queried<std::string>::failed(property.errorText);
  // Two strings, each ended by a zero byte: instance, then class.
  const std::string& bytes = property.value->bytes;
  const std::size_t instanceEnd = bytes.find('\0');
  if (instanceEnd == std::string::npos) return Queried<std::string>::ok({});
  std::string className = bytes.substr(instanceEnd + 1);
  className = className.substr(0, className.find('\0'));
  return Queried<std::string>::ok(std::string(Utf8Characters(className, kMaxTitleChars)));
}

bool X11WindowSystem::IsNormalWindow(WindowId window) {
  const Connection& x = *connection_;
  const Queried<Property> types = x.readProperty(window, x.atoms.wmWindowType, kMaxAtomListBytes);
  if (!types.value) return false;
  if (!types.value->present()) {
    // Untyped: normal unless it is transient for another window (a dialog).
    const Queried<Property> transientFor = x.readProperty(window, XCB_ATOM_WM_TRANSIENT_FOR, 4);
    return transientFor.value && !transientFor.value->present();
  }
  // The list is in order of preference; the first type known decides.
  for (std::uint32_t type : types.value->items32())
    if (x.isStandardWindowType(type)) return type == x.atoms.normalType;
  return false;
}

bool X11WindowSystem::IsOwnWindow(WindowId window) {
  if (std::find(ownWindows_.begin(), ownWindows_.end(), window) != ownWindows_.end()) return true;
  const Connection& x = *connection_;
  const std::optional<std::uint32_t> pid = x.readCardinal(window, x.atoms.wmPid);
  if (!pid || *pid != static_cast<std::uint32_t>(getpid())) return false;
  // A process id means this process only on this host.
  const Queried<Property> machine = x.readProperty(window, XCB_ATOM_WM_CLIENT_MACHINE, kMaxHostNameBytes);
  if (!machine.value || !machine.value->present()) return true;
  return machine.value->bytes == ThisHostName();
}

bool X11WindowSystem::RequestClose(WindowId window) {
  Connection& x = *connection_;
  if (!x.usable()) return false;
  if (x.hasAtom(x.root(), x.atoms.supported, x.atoms.closeWindow)) {
    // Source "other": the user asked for this directly, as through a pager's
    // close button, so the window manager has no reason to second-guess it.
    constexpr std::uint32_t kSourceOther = 2;
    SendClientMessage(x.xcb, x.root(), kToWindowManager, window, x.atoms.closeWindow, {XCB_CURRENT_TIME, kSourceOther});
    xcb_flush(x.xcb);
    return true;
  }
  const xcb_atom_t deleteWindow = x.atoms.deleteWindow;
  if (deleteWindow == XCB_ATOM_NONE || !x.hasAtom(window, x.atoms.wmProtocols, deleteWindow)) return false;
  // ICCCM: the close box's own message, sent to the window with no event
  // mask, so that only its owner receives it.
  SendClientMessage(x.xcb, window, XCB_EVENT_MASK_NO_EVENT, window, x.atoms.wmProtocols,
                    {deleteWindow, XCB_CURRENT_TIME});
  return true;
}

}  // namespace manovo2
