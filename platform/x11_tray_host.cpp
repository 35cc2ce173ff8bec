#include "platform/x11_tray_host.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QMetaObject>
#include <QSystemTrayIcon>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/xcb_reply.h"

namespace manovo2 {
namespace {

// Qt's answer. Qt asks for the tray window's DestroyNotify but leaves that
// request in the X output buffer; the flush sends it, so that Qt itself
// notices a host that goes (and docks the icon into the next one).
bool QtSaysAvailable(xcb_connection_t* connection) {
  const bool available = QSystemTrayIcon::isSystemTrayAvailable();
  if (connection) xcb_flush(connection);
  return available;
}

// A new host's MANAGER message goes to the root window with the structure-
// notify mask. A client has one event mask per window, so this adds the
// bit to the mask Qt set instead of replacing it.
void HearRootStructureNotify(xcb_connection_t* connection, xcb_window_t root) {
  XcbReply<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root), nullptr));
  if (!attributes || (attributes->your_event_mask & XCB_EVENT_MASK_STRUCTURE_NOTIFY)) return;
  const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
}

// How long the session bus may take to say whether a StatusNotifierItem
// host is there; Qt has just asked the same, so the answer comes at once.
constexpr int kStatusNotifierAnswerMs = 2000;

// The question Qt asks once, on X11, to choose its tray: a registered
// StatusNotifierItem host gets the icon over D-Bus, whether or not an
// XEmbed tray is there too (GNOME Shell's AppIndicator extension is both).
bool StatusNotifierHostRegistered() {
  QDBusMessage ask = QDBusMessage::createMethodCall(
      QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  ask << QStringLiteral("org.kde.StatusNotifierWatcher") << QStringLiteral("IsStatusNotifierHostRegistered");
  const QDBusMessage answer = QDBusConnection::sessionBus().call(ask, QDBus::Block, kStatusNotifierAnswerMs);
  if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) return false;
  return answer.arguments().constFirst().value<QDBusVariant>().variant().toBool();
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

TrayHostWatch::TrayHostWatch(QObject* context, std::function<void()> mayHaveChanged)
    : context_(context), mayHaveChanged_(std::move(mayHaveChanged)) {}

TrayHostWatch::~TrayHostWatch() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

// Nothing is asked before the first question: a window shown at start
// needs no answer before its first paint, and the answer costs round trips
// to the X server and Qt's own look (which may ask D-Bus).
TrayHost TrayHostWatch::FirstLook() {
  looked_ = true;
  // Without X (offscreen, Wayland) the interface may exist with no connection.
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 != nullptr && x11->connection() != nullptr) {
    connection_ = x11->connection();
    screen_ = ScreenNumberOf(std::getenv("DISPLAY"));
    const xcb_intern_atom_cookie_t selection = AskAtom(connection_, "_NET_SYSTEM_TRAY_S" + std::to_string(screen_));
    const xcb_intern_atom_cookie_t manager = AskAtom(connection_, "MANAGER");
    selection_ = AtomAnswer(connection_, selection);
    manager_ = AtomAnswer(connection_, manager);
  }
  const bool qtSays = QtSaysAvailable(connection_);
  // Off X11 Qt's tray is always a D-Bus one.
  statusNotifierTray_ = connection_ ? StatusNotifierHostRegistered() : qtSays;
  if (!connection_ || !selection_ || statusNotifierTray_) return {qtSays, 0};
  const std::uint32_t owner = SelectionOwner();
  return {owner != 0, owner};
}

bool TrayHostWatch::StatusNotifierTray() {
  if (!looked_) FirstLook();
  return statusNotifierTray_;
}

TrayHost TrayHostWatch::Ask() {
  if (!looked_) return FirstLook();
  const bool qtSays = QtSaysAvailable(connection_);
  if (!connection_ || !selection_ || statusNotifierTray_) return {qtSays, 0};
  const std::uint32_t owner = SelectionOwner();
  return {owner != 0, owner};
}

bool TrayHostWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || !AnnouncesChange(message)) return false;
  // Later, from the event loop: the reaction may show windows and dock an
  // icon, which must not happen inside Qt's handling of an X event. Qt also
  // sees the event (false below), for its own tray bookkeeping.
  if (mayHaveChanged_) QMetaObject::invokeMethod(context_, mayHaveChanged_, Qt::QueuedConnection);
  return false;
}

void TrayHostWatch::StartWatching() {
  if (!looked_) FirstLook();
  if (watching_ || !connection_) return;
  watching_ = true;
  WatchSelectionOwner();
}

void TrayHostWatch::WatchSelectionOwner() {
  const xcb_window_t root = RootOf(connection_, screen_);
  if (!selection_ || root == XCB_WINDOW_NONE) return;
  HearRootStructureNotify(connection_, root);
  const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection_, &xcb_xfixes_id);
  if (xfixes && xfixes->present) {
    // The version handshake comes first on a connection; Qt made it already,
    // and repeating it is harmless.
    std::free(xcb_xfixes_query_version_reply(
        connection_, xcb_xfixes_query_version(connection_, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr));
    xcb_xfixes_select_selection_input(connection_, root, selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    selectionNotify_ = static_cast<std::uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
  }
  xcb_flush(connection_);
  QCoreApplication::instance()->installNativeEventFilter(this);
}

bool TrayHostWatch::AnnouncesChange(const void* message) const {
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const std::uint8_t type = event->response_type & 0x7f;
  if (selectionNotify_ != 0 && type == selectionNotify_) {
    return reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event)->selection == selection_;
  }
  if (type != XCB_CLIENT_MESSAGE) return false;
  const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
  return client->type == manager_ && client->format == 32 && client->data.data32[1] == selection_;
}

std::uint32_t TrayHostWatch::SelectionOwner() {
  if (!connection_ || !selection_) return 0;
  XcbReply<xcb_get_selection_owner_reply_t> reply(
      xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection_), nullptr));
  return reply ? reply->owner : 0;
}

}  // namespace manovo2
