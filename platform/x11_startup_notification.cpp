#include "platform/x11_startup_notification.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/xcb_reply.h"

namespace manovo2 {
namespace {

std::string& StoredLaunchId() {
  static std::string id;
  return id;
}

// The message's value, in quotes (the quote and the backslash escaped)
// only where it needs them.
std::string Quoted(std::string_view value) {
  if (value.find_first_of(" \"\\") == std::string_view::npos) return std::string(value);
  std::string quoted = "\"";
  for (const char c : value) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

void RememberLaunchId() {
  const char* id = std::getenv("DESKTOP_STARTUP_ID");
  StoredLaunchId() = id != nullptr ? id : "";
}

const std::string& LaunchId() { return StoredLaunchId(); }

void EndStartupNotification(std::string_view launchId, const char* displayName) {
  if (launchId.empty()) return;
  int screenNumber = 0;
  xcb_connection_t* xcb = xcb_connect(displayName, &screenNumber);
  const xcb_window_t root = xcb_connection_has_error(xcb) ? xcb_window_t{XCB_WINDOW_NONE} : RootOf(xcb, screenNumber);
  if (root == XCB_WINDOW_NONE) {
    xcb_disconnect(xcb);
    return;
  }
  // The message, NUL included, travels in pieces of 20 bytes from a window
  // of the sender's own: the first typed ..._BEGIN, the rest without.
  const std::string message = "remove: ID=" + Quoted(launchId);
  const xcb_window_t sender = xcb_generate_id(xcb);
  xcb_create_window(xcb, XCB_COPY_FROM_PARENT, sender, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  const xcb_atom_t begin = InternAtom(xcb, "_NET_STARTUP_INFO_BEGIN");
  const xcb_atom_t more = InternAtom(xcb, "_NET_STARTUP_INFO");
  const std::size_t total = message.size() + 1;
  for (std::size_t offset = 0; offset < total; offset += 20) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 8;
    event.window = sender;
    event.type = offset == 0 ? begin : more;
    std::memcpy(event.data.data8, message.c_str() + offset, std::min<std::size_t>(20, total - offset));
    xcb_send_event(xcb, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
  }
  xcb_destroy_window(xcb, sender);
  // Round trip: every piece has reached the server before the program goes.
  WaitForServer(xcb);
  xcb_disconnect(xcb);
}

}  // namespace manovo2
