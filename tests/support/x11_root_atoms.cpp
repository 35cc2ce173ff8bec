#include "tests/support/x11_root_atoms.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

namespace manovo2::testing_support {
namespace {

xcb_atom_t InternAtom(xcb_connection_t* connection, const std::string& name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
  const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return found;
}

xcb_window_t Root(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

std::string AtomName(xcb_connection_t* connection, xcb_atom_t atom) {
  xcb_get_atom_name_reply_t* reply = xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr);
  std::string name = reply ? std::string(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply)) : "";
  std::free(reply);
  return name;
}

}  // namespace

std::vector<std::string> RootAtoms(const std::string& property) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  std::vector<std::string> names;
  if (xcb_connection_has_error(connection) == 0) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, Root(connection), InternAtom(connection, property), XCB_ATOM_ATOM, 0, 4096),
        nullptr);
    if (reply && reply->format == 32) {
      const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
      for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
        names.push_back(AtomName(connection, atoms[i]));
    }
    std::free(reply);
  }
  xcb_disconnect(connection);
  return names;
}

void SetRootAtoms(const std::string& property, const std::vector<std::string>& names) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection) == 0) {
    std::vector<xcb_atom_t> atoms;
    for (const std::string& name : names) atoms.push_back(InternAtom(connection, name));
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, Root(connection), InternAtom(connection, property),
                        XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(atoms.size()), atoms.data());
    // A round trip: the change is made before anyone looks.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  }
  xcb_disconnect(connection);
}

}  // namespace manovo2::testing_support
