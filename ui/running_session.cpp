#include "ui/running_session.h"

#include <QGuiApplication>

namespace manovo2 {

SessionKind RunningSession() { return SessionKindOf(QGuiApplication::platformName().toStdString()); }

}  // namespace manovo2
