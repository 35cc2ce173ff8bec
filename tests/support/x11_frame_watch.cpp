/*
 * Follows the root window's children through X events and keeps, for each one, the client inside
 * it and the places where it stood while mapped. Open() subscribes on a connection of its own;
 * events then queue there until PlacesOf() drains them into the frame table and looks the client
 * up. Windows created before the subscription are not in the table, so events about them are
 * ignored.
 */
#include "tests/support/x11_frame_watch.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace manovo2::testing_support {

std::unique_ptr<X11FrameWatch> X11FrameWatch::Open(const std::string& display, std::string& why) {
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    why = "cannot open display " + display;
    return nullptr;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  // Checked, so that the watch is in place before Open returns.
  if (std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error{
          xcb_request_check(connection,
                            xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask)),
          &std::free}) {
    xcb_disconnect(connection);
    why = "cannot watch the root window of " + display;
    return nullptr;
  }
  return std::unique_ptr<X11FrameWatch>(new X11FrameWatch(connection));
}

X11FrameWatch::~X11FrameWatch() { xcb_disconnect(connection_); }

// Does not wait: it handles what has arrived so far, so a caller expecting a later move has to ask
// again. Places outlast an unmapping but go when the frame is destroyed.
std::vector<FramePlace> X11FrameWatch::PlacesOf(std::uint32_t client) {
  ReadEvents();
  for (const auto& [window, frame] : frames_) {
    if (frame.client == client && !frame.shown.empty()) return frame.shown;
  }
  return {};
}

void X11FrameWatch::Record(Frame& frame) {
  // Called after each change of client, place or mapping, so the three may come in any order. A
  // frame moved to 301,201 before it is mapped records that place on mapping; a move to 302,201
  // adds a second, and a resize there adds none. Only neighbouring repeats are dropped, so a
  // return to 301,201 would be a third entry.
  if (frame.mapped && frame.client != 0 && (frame.shown.empty() || !(frame.shown.back() == frame.place)))
    frame.shown.push_back(frame.place);
}

// The root's children are the frames: their creation, moves and mapping
// arrive here, and the reparenting of a client into one names its client.
void X11FrameWatch::ReadEvents() {
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned{event, &std::free};
    switch (event->response_type & 0x7f) {
      case XCB_CREATE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(event);
        // A client's own window usually starts as a child of the root and gets an entry too. Its
        // client stays 0 unless something is reparented into it, so it records no places.
        // Assigning also clears what an earlier window with the same id left.
        frames_[e->window] = Frame{0, {e->x, e->y}, false, {}};
        break;
      }
      case XCB_REPARENT_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        // A client put back on the root has the root as its parent, which is not in the table, so
        // the frame keeps its client and its history.
        if (auto frame = frames_.find(e->parent); frame != frames_.end()) {
          frame->second.client = e->window;
          Record(frame->second);
        }
        break;
      }
      case XCB_CONFIGURE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (auto frame = frames_.find(e->window); frame != frames_.end()) {
          frame->second.place = {e->x, e->y};
          Record(frame->second);
        }
        break;
      }
      case XCB_MAP_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (auto frame = frames_.find(e->window); frame != frames_.end()) {
          frame->second.mapped = true;
          Record(frame->second);
        }
        break;
      }
      case XCB_DESTROY_NOTIFY: frames_.erase(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window); break;
      case XCB_UNMAP_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
        // Moves made while unmapped still update the place, but are recorded only if the frame is
        // there when it is mapped again.
        if (auto frame = frames_.find(e->window); frame != frames_.end()) frame->second.mapped = false;
        break;
      }
      default: break;
    }
  }
}

std::uint32_t WindowIdFromText(const std::string& text) {
  // Base 16 accepts the 0x prefix and stops at the first character that is not a hex digit:
  // "0x1a00007" gives 27262983.
  return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
}

std::string PlacesText(const std::vector<FramePlace>& places) {
  std::string text;
  for (const FramePlace& p : places)
    text += (text.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y);
  return text.empty() ? "never mapped" : text;
}

}  // namespace manovo2::testing_support
