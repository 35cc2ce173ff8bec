// The few xcb helpers every X11 backend file needs: a reply that frees
// itself, atoms by name, and the root window of a screen.
#pragma once

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string_view>

namespace manovo2 {

struct FreeXcbReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeXcbReply>;

inline xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* connection, std::string_view name) {
  return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
}

// XCB_ATOM_NONE when the server cannot answer. Several atoms asked for
// before the first answer is read cost one round trip, not one each.
inline xcb_atom_t AtomAnswer(xcb_connection_t* connection, xcb_intern_atom_cookie_t asked) {
  XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(connection, asked, nullptr));
  return atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
}

inline xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
  return AtomAnswer(connection, AskAtom(connection, name));
}

// XCB_WINDOW_NONE when the display has no such screen.
inline xcb_window_t RootOf(xcb_connection_t* connection, int screen) {
  xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screen && roots.rem > 0; ++i) xcb_screen_next(&roots);
  return roots.rem > 0 ? roots.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

// The event mask of a request to the window manager, sent to the root.
inline constexpr std::uint32_t kToWindowManager =
    XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;

// A client message of 32-bit items about `window`, sent to `destination`
// for the clients that select `eventMask` there (none: its owner only).
inline void SendClientMessage(xcb_connection_t* connection, xcb_window_t destination, std::uint32_t eventMask,
                              xcb_window_t window, xcb_atom_t type, std::initializer_list<std::uint32_t> items) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  std::copy_n(items.begin(), std::min<std::size_t>(items.size(), 5), message.data.data32);
  xcb_send_event(connection, 0, destination, eventMask, reinterpret_cast<const char*>(&message));
}

// Returns once the server has handled every request sent before: the server
// drops what it has not yet read from a client whose connection has closed.
inline void WaitForServer(xcb_connection_t* connection) {
  XcbReply<xcb_get_input_focus_reply_t> done(
      xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace manovo2
