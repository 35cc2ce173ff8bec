#include "platform/x11_frame_extents.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <thread>

namespace manovo2 {
namespace {

// Sides wider than this are no frame but a damaged property.
constexpr std::uint32_t kMaxFrameSide = 1000;
// Most atoms read from _NET_SUPPORTED.
constexpr std::uint32_t kMaxSupportedAtoms = 4096;
constexpr std::chrono::milliseconds kPollInterval{5};

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

struct Disconnect {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
  ReplyPtr<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
  return atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t RootOf(xcb_connection_t* connection, int screen) {
  xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screen && roots.rem > 0; ++i) xcb_screen_next(&roots);
  return roots.rem > 0 ? roots.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

// The window manager lists the requests it honours on the root window.
bool Supported(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t request) {
  const xcb_atom_t supported = InternAtom(connection, "_NET_SUPPORTED");
  ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, kMaxSupportedAtoms), nullptr));
  if (!reply || reply->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  return std::find(atoms, atoms + count, request) != atoms + count;
}

void SendRequest(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, xcb_atom_t request) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = request;
  xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
}

std::optional<FrameExtents> ReadExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
  ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 4), nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) return std::nullopt;
  const auto* sides = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  if (std::any_of(sides, sides + 4, [](std::uint32_t side) { return side > kMaxFrameSide; })) return std::nullopt;
  return FrameExtents{static_cast<int>(sides[0]), static_cast<int>(sides[1]), static_cast<int>(sides[2]),
                      static_cast<int>(sides[3])};
}

}  // namespace

std::optional<FrameExtents> RequestFrameExtents(std::uint32_t window, std::chrono::milliseconds wait) {
  int screen = 0;
  std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(nullptr, &screen));
  if (xcb_connection_has_error(connection.get())) return std::nullopt;
  xcb_connection_t* x = connection.get();
  const xcb_window_t root = RootOf(x, screen);
  const xcb_atom_t request = InternAtom(x, "_NET_REQUEST_FRAME_EXTENTS");
  const xcb_atom_t extents = InternAtom(x, "_NET_FRAME_EXTENTS");
  if (root == XCB_WINDOW_NONE || request == XCB_ATOM_NONE || !Supported(x, root, request)) return std::nullopt;

  SendRequest(x, root, window, request);
  // The answer is a property change; polling it keeps this connection free
  // of event masks on a window that belongs to the toolkit.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (true) {
    if (auto answer = ReadExtents(x, window, extents)) return answer;
    if (xcb_connection_has_error(x) || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace manovo2
