/*
 * Reads the clipboard by acting as an X client that pastes. It opens its own connection, makes a
 * window to receive the answer, asks the selection's owner to convert the text into a property of
 * that window, and reads the property once the owner's notice arrives. Connection and window last
 * for one call.
 */
#include "tests/support/x11_clipboard.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <thread>

namespace manovo2::testing_support {
namespace {

// xcb_connect returns an object even when it fails, and that too must be disconnected, so the
// early returns rely on this deleter.
struct Disconnect {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// The 0 asks the server to create the atom if no client has used the name yet. A failed request
// gives XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name) {
  const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str());
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Deletes the property as it reads it. The length counts units of four bytes, so 1 << 20 allows 4
// MiB. A missing property has format 0 and gives nothing, as does any format other than 8-bit
// data.
std::optional<std::string> ReadProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
  const auto cookie = xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(connection, cookie, nullptr), &std::free);
  if (!reply || reply->format != 8) return std::nullopt;
  const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
  return std::string(bytes, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

}  // namespace

std::optional<std::string> X11ClipboardText(const std::string& display, std::chrono::milliseconds timeout) {
  Connection connection(xcb_connect(display.c_str(), nullptr));
  if (xcb_connection_has_error(connection.get())) return std::nullopt;
  xcb_connection_t* c = connection.get();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  // The window is never mapped; it exists to be the requestor that holds the converted text.
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    screen->root_visual, 0, nullptr);
  const xcb_atom_t clipboard = Atom(c, "CLIPBOARD");
  const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
  const xcb_atom_t target = Atom(c, "MANOVO2_TEST_PASTE");
  xcb_convert_selection(c, window, clipboard, utf8, target, XCB_CURRENT_TIME);
  // xcb buffers requests and polling for events does not send them, so without the flush the owner
  // would never be asked.
  xcb_flush(c);

  // The owner answers with SelectionNotify; poll for it up to the deadline.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(c), &std::free);
    if (!event) {
      if (xcb_connection_has_error(c)) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    // The owner's notice comes through SendEvent, which sets the top bit: type 31 arrives as 159,
    // and the mask turns it back into 31.
    if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY) continue;
    const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
    if (notify->property == XCB_ATOM_NONE) return std::nullopt;
    return ReadProperty(c, window, notify->property);
  }
  return std::nullopt;
}

}  // namespace manovo2::testing_support
