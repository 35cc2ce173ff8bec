// A StatusNotifierItem watcher with a host, as a panel (swaybar, GNOME
// Shell's AppIndicator extension) runs one: it owns the watcher's name on the
// session bus, says a host is there, and writes each item that registers to
// the file named by its argument, one per line. It writes "ready" to
// <file>.ready once its name is owned.
//   status_notifier_watcher_stub FILE
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QObject>
#include <QStringList>

#include <cstdio>

namespace {

class Watcher final : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
  Q_PROPERTY(bool IsStatusNotifierHostRegistered READ IsStatusNotifierHostRegistered)
  Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)
  Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ RegisteredStatusNotifierItems)

 public:
  explicit Watcher(QString itemsFile) : itemsFile_(std::move(itemsFile)) {}
  bool IsStatusNotifierHostRegistered() const { return true; }
  int ProtocolVersion() const { return 0; }
  QStringList RegisteredStatusNotifierItems() const { return items_; }

 public slots:
  void RegisterStatusNotifierItem(const QString& service) {
    const QString item = service.startsWith(QLatin1Char('/')) ? message().service() + service : service;
    items_.append(item);
    QFile file(itemsFile_);
    if (file.open(QIODevice::Append)) file.write((item + QLatin1Char('\n')).toUtf8());
  }
  void RegisterStatusNotifierHost(const QString&) {}

 private:
  QString itemsFile_;
  QStringList items_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: status_notifier_watcher_stub FILE\n");
    return 2;
  }
  Watcher watcher{QString::fromLocal8Bit(argv[1])};
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                          QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) ||
      !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
    std::fprintf(stderr, "status_notifier_watcher_stub: cannot own the watcher's name\n");
    return 1;
  }
  QFile ready(QString::fromLocal8Bit(argv[1]) + QStringLiteral(".ready"));
  if (ready.open(QIODevice::WriteOnly)) ready.write("ready\n");
  ready.close();
  return app.exec();
}

#include "status_notifier_watcher_stub.moc"
