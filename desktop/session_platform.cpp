#include "desktop/session_platform.h"

namespace manovo2 {
namespace {

bool Set(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::optional<std::string> PlatformToRequest(const SessionEnvironment& environment) {
  if (Set(environment.qpaPlatform)) return std::nullopt;
  if (Set(environment.waylandDisplay) && Set(environment.x11Display)) return "xcb";
  return std::nullopt;
}

SessionKind SessionKindOf(std::string_view platformName) {
  if (platformName == "xcb") return SessionKind::kX11;
  if (platformName.starts_with("wayland")) return SessionKind::kNativeWayland;
  return SessionKind::kOther;
}

bool KnowsWindowPlace(SessionKind session) { return session != SessionKind::kNativeWayland; }

bool StayOnTopOffered(SessionKind session, std::optional<bool> windowManagerKeepsAbove) {
  return KnowsWindowPlace(session) && windowManagerKeepsAbove.value_or(true);
}

}  // namespace manovo2
