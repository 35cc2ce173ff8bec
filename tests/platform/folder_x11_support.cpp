#include "tests/platform/folder_x11_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace manovo2::folder_test {

// --- RawProperty ----------------------------------------------------------

RawProperty RawProperty::Text(std::string name, std::string type, std::string bytes) {
  RawProperty p{Kind::kBytes, std::move(name), std::move(type), std::move(bytes), {}, {}, 8};
  return p;
}

RawProperty RawProperty::AtomList(std::string name, std::vector<std::string> atoms) {
  return {Kind::kAtoms, std::move(name), "ATOM", {}, std::move(atoms), {}, 32};
}

RawProperty RawProperty::Cardinals(std::string name, std::vector<std::uint32_t> values) {
  return {Kind::kCardinals, std::move(name), "CARDINAL", {}, {}, std::move(values), 32};
}

RawProperty RawProperty::Window(std::string name, std::uint32_t window) {
  return {Kind::kWindows, std::move(name), "WINDOW", {}, {}, {window}, 32};
}

// --- XTestClient ----------------------------------------------------------

XTestClient::XTestClient(const std::string& display) : xcb_(xcb_connect(display.c_str(), nullptr)) {
  if (connected()) root_ = xcb_setup_roots_iterator(xcb_get_setup(xcb_)).data->root;
}

XTestClient::~XTestClient() { xcb_disconnect(xcb_); }

bool XTestClient::connected() const { return xcb_connection_has_error(xcb_) == 0; }

xcb_atom_t XTestClient::atom(const std::string& name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(xcb_, xcb_intern_atom(xcb_, 0, name.size(), name.c_str()), nullptr);
  const xcb_atom_t result = reply ? reply->atom : XCB_NONE;
  std::free(reply);
  return result;
}

void XTestClient::setProperty(std::uint32_t window, const RawProperty& property) {
  const xcb_atom_t name = atom(property.name);
  const xcb_atom_t type = atom(property.type);
  switch (property.kind) {
    case RawProperty::Kind::kBytes:
      xcb_change_property(xcb_, XCB_PROP_MODE_REPLACE, window, name, type, property.format,
                          property.bytes.size() * 8 / property.format, property.bytes.data());
      break;
    case RawProperty::Kind::kAtoms: {
      std::vector<xcb_atom_t> atoms;
      for (const std::string& atomName : property.atoms) atoms.push_back(atom(atomName));
      xcb_change_property(xcb_, XCB_PROP_MODE_REPLACE, window, name, type, 32, atoms.size(), atoms.data());
      break;
    }
    case RawProperty::Kind::kCardinals:
    case RawProperty::Kind::kWindows:
      xcb_change_property(xcb_, XCB_PROP_MODE_REPLACE, window, name, type, 32, property.numbers.size(),
                          property.numbers.data());
      break;
  }
}

std::uint32_t XTestClient::createWindow(const std::vector<RawProperty>& properties, bool map) {
  const xcb_window_t window = xcb_generate_id(xcb_);
  const std::uint32_t eventMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_create_window(xcb_, XCB_COPY_FROM_PARENT, window, root_, 10, 10, 300, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);
  const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
  xcb_change_property(xcb_, XCB_PROP_MODE_REPLACE, window, atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, 32, 1, &deleteWindow);
  for (const RawProperty& property : properties) setProperty(window, property);
  if (map) xcb_map_window(xcb_, window);
  sync();
  return window;
}

void XTestClient::destroyWindow(std::uint32_t window) {
  xcb_destroy_window(xcb_, window);
  sync();
}

void XTestClient::sync() { std::free(xcb_get_input_focus_reply(xcb_, xcb_get_input_focus(xcb_), nullptr)); }

const std::vector<std::uint32_t>& XTestClient::deleteRequests() {
  const xcb_atom_t protocols = atom("WM_PROTOCOLS");
  const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
  while (xcb_generic_event_t* event = xcb_poll_for_event(xcb_)) {
    if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
      const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
      if (message->type == protocols && message->data.data32[0] == deleteWindow)
        deleteRequests_.push_back(message->window);
    }
    std::free(event);
  }
  return deleteRequests_;
}

void XTestClient::setRootProperty(const RawProperty& property) {
  if (property.kind == RawProperty::Kind::kAtoms && property.atoms.empty()) {
    xcb_delete_property(xcb_, root_, atom(property.name));
  } else {
    setProperty(root_, property);
  }
  sync();
}

}  // namespace manovo2::folder_test
