// Whether a notification area (tray host) is there, asked of the X server.
//
// Qt's own answer (QSystemTrayIcon::isSystemTrayAvailable) goes stale on
// X11: it remembers the tray's window until it sees that window destroyed,
// and can miss that, so a host that ended would count as present for ever.
// Where Qt embeds the icon the XEmbed way, the owner of the selection
// _NET_SYSTEM_TRAY_S<screen> is the truth; where Qt uses a StatusNotifier
// (D-Bus) tray, which it decides once at its first look, Qt's answer is.
#pragma once

#include <cstdint>

struct xcb_connection_t;

namespace manovo2 {

struct TrayHost {
  bool present = false;
  // The X window that owns the tray selection; another id than before means
  // another host. 0 when absent or when the tray is not an XEmbed one.
  std::uint32_t owner = 0;
};

class TrayHostProbe {
 public:
  TrayHostProbe();
  TrayHost Ask();

 private:
  std::uint32_t SelectionOwner();

  xcb_connection_t* connection_ = nullptr;  // none off X11
  std::uint32_t selection_ = 0;             // the atom _NET_SYSTEM_TRAY_S<screen>
  bool statusNotifierTray_ = false;
};

// The screen number of a display name: ":0" -> 0, "host:1.2" -> 2; 0 when
// the name gives none or is malformed.
int ScreenNumberOf(const char* displayName);

}  // namespace manovo2
