// Whether a notification area (tray host) is there, asked of the X server,
// and a call whenever that may have changed.
//
// Qt's own answer (QSystemTrayIcon::isSystemTrayAvailable) goes stale on
// X11: it remembers the tray's window until it sees that window destroyed,
// and can miss that, so a host that ended would count as present for ever.
// Where Qt embeds the icon the XEmbed way, the owner of the selection
// _NET_SYSTEM_TRAY_S<screen> is the truth; where Qt uses a StatusNotifier
// (D-Bus) tray, which it decides once at its first look, Qt's answer is.
//
// The X server tells of every change of that owner (XFixes selection
// events), and a new host also announces itself with a MANAGER message to
// the root window; both wake the program, nothing else does: no polling.
#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>

class QObject;

struct xcb_connection_t;

namespace manovo2 {

struct TrayHost {
  bool present = false;
  // The X window that owns the tray selection; another id than before means
  // another host. 0 when absent or when the tray is not an XEmbed one.
  std::uint32_t owner = 0;
};

class TrayHostWatch final : public QAbstractNativeEventFilter {
 public:
  // `mayHaveChanged` runs from the event loop, after the X event that
  // announced a change was handled, as long as `context` lives and once
  // StartWatching ran; Ask then says what it is.
  TrayHostWatch(QObject* context, std::function<void()> mayHaveChanged);
  ~TrayHostWatch() override;
  TrayHostWatch(const TrayHostWatch&) = delete;
  TrayHostWatch& operator=(const TrayHostWatch&) = delete;

  TrayHost Ask();
  // Whether the tray is a StatusNotifierItem (D-Bus) one, whose host opens
  // an attached menu at the icon: natively on Wayland, and on X11 where a
  // StatusNotifierItem host is registered (Qt then takes it over an XEmbed
  // tray that is there too).
  bool StatusNotifierTray();
  // Asks the X server for the change events; once is enough. A change
  // between an earlier Ask and this call is not announced: Ask again after.
  void StartWatching();

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  TrayHost FirstLook();
  void WatchSelectionOwner();
  bool AnnouncesChange(const void* event) const;
  std::uint32_t SelectionOwner();

  QObject* context_;
  std::function<void()> mayHaveChanged_;
  xcb_connection_t* connection_ = nullptr;  // none off X11
  int screen_ = 0;
  std::uint32_t selection_ = 0;       // the atom _NET_SYSTEM_TRAY_S<screen>
  std::uint32_t manager_ = 0;         // the atom MANAGER
  std::uint8_t selectionNotify_ = 0;  // XFixes' SelectionNotify event code; 0 when not watched
  bool statusNotifierTray_ = false;
  bool looked_ = false;
  bool watching_ = false;
};

// The screen number of a display name: ":0" -> 0, "host:1.2" -> 2; 0 when
// the name gives none or is malformed.
int ScreenNumberOf(const char* displayName);

}  // namespace manovo2
