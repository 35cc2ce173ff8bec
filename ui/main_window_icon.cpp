#include <QIcon>

#include "ui/main_window.h"

// The resources live in a static library: nothing would pull them into the
// program unless this reference does. The macro must stand outside any
// namespace.
static void InitUiResources() { Q_INIT_RESOURCE(manovo2_ui); }

namespace manovo2 {

QIcon MainIcon() {
  InitUiResources();
  QIcon icon;
  icon.addFile(QStringLiteral(":/manovo2/icons/mainicon32.xpm"), QSize(32, 32));
  icon.addFile(QStringLiteral(":/manovo2/icons/mainicon16.xpm"), QSize(16, 16));
  return icon;
}

QIcon TrayIcon() {
  InitUiResources();
  return QIcon(QStringLiteral(":/manovo2/icons/mainicon16.xpm"));
}

}  // namespace manovo2
