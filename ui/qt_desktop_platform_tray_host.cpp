#include "ui/qt_desktop_platform_tray_host.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace manovo2 {
namespace {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// Qt's answer. Qt asks for the tray window's DestroyNotify but leaves that
// request in the X output buffer; the flush sends it, so that Qt itself
// notices a host that goes (and docks the icon into the next one).
bool QtSaysAvailable(xcb_connection_t* connection) {
  const bool available = QSystemTrayIcon::isSystemTrayAvailable();
  if (connection) xcb_flush(connection);
  return available;
}

}  // namespace

int ScreenNumberOf(const char* displayName) {
  if (!displayName) return 0;
  const char* colon = std::strrchr(displayName, ':');
  const char* dot = colon ? std::strchr(colon, '.') : nullptr;
  if (!dot || dot[1] < '0' || dot[1] > '9') return 0;
  char* end = nullptr;
  const long screen = std::strtol(dot + 1, &end, 10);
  return (*end == '\0' && screen >= 0 && screen < 256) ? static_cast<int>(screen) : 0;
}

TrayHostProbe::TrayHostProbe() {
  // Without X (offscreen, Wayland) the interface may exist with no connection.
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 != nullptr && x11->connection() != nullptr) {
    connection_ = x11->connection();
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(ScreenNumberOf(std::getenv("DISPLAY")));
    ReplyPtr<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr));
    if (atom) selection_ = atom->atom;
  }
  // A tray Qt sees while no XEmbed host is there can only be a D-Bus one.
  statusNotifierTray_ = QtSaysAvailable(connection_) && SelectionOwner() == 0;
}

TrayHost TrayHostProbe::Ask() {
  const bool qtSays = QtSaysAvailable(connection_);
  if (!connection_ || !selection_ || statusNotifierTray_) return {qtSays, 0};
  const std::uint32_t owner = SelectionOwner();
  return {owner != 0, owner};
}

std::uint32_t TrayHostProbe::SelectionOwner() {
  if (!connection_ || !selection_) return 0;
  ReplyPtr<xcb_get_selection_owner_reply_t> reply(
      xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection_), nullptr));
  return reply ? reply->owner : 0;
}

}  // namespace manovo2
