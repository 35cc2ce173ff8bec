#include <QIcon>
#include <QPixmap>

#include "ui/main_window.h"

// The images are compiled in as XPM data: read from files (a resource
// included), the icon would first have Qt look through its icon-engine and
// image-format plugins, a millisecond before the window can be shown.
namespace {
#include "ui/icons/mainicon16.xpm"
#include "ui/icons/mainicon32.xpm"
}  // namespace

namespace manovo2 {

QIcon MainIcon() {
  QIcon icon;
  icon.addPixmap(QPixmap(mainicon32));
  icon.addPixmap(QPixmap(mainicon16));
  return icon;
}

QIcon TrayIcon() {
  QIcon icon;
  icon.addPixmap(QPixmap(mainicon16));
  return icon;
}

}  // namespace manovo2
