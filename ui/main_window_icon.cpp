#include <QCoreApplication>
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
namespace {

// The application, the main window and the tray share the icons: each XPM
// is read once per application object, and the images go with it, while
// the toolkit can still release them.
class ProgramIcons final : public QObject {
 public:
  ProgramIcons() : QObject(QCoreApplication::instance()) {
    const QPixmap small(mainicon16);
    main.addPixmap(QPixmap(mainicon32));
    main.addPixmap(small);
    tray.addPixmap(small);
  }
  QIcon main;
  QIcon tray;
};

ProgramIcons* icons = nullptr;

const ProgramIcons& Icons() {
  if (icons == nullptr) {
    icons = new ProgramIcons;
    QObject::connect(icons, &QObject::destroyed, [] { icons = nullptr; });
  }
  return *icons;
}

}  // namespace

QIcon MainIcon() { return Icons().main; }

QIcon TrayIcon() { return Icons().tray; }

}  // namespace manovo2
