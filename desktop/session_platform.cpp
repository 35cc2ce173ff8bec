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

bool PlatformKnowsWindowPlace(std::string_view platformName) { return !platformName.starts_with("wayland"); }

bool StayOnTopOffered(std::string_view platformName, std::optional<bool> windowManagerKeepsAbove) {
  return PlatformKnowsWindowPlace(platformName) && windowManagerKeepsAbove.value_or(true);
}

}  // namespace manovo2
