// The session this program runs in, as the platform plugin Qt loaded tells
// it: the one place that asks Qt. Needs the QGuiApplication.
#pragma once

#include "desktop/session_platform.h"

namespace manovo2 {

SessionKind RunningSession();

}  // namespace manovo2
