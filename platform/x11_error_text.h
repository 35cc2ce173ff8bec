// Words for what went wrong on an X connection, as the failure boxes show
// them after the name of the failed step.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace manovo2 {

// The core protocol's name and meaning of an X error code, worded as Xlib
// does: 3 → "BadWindow (invalid Window parameter)"; a code outside the core
// protocol → "X error 200".
std::string ErrorCodeText(std::uint8_t errorCode);

// What xcb_connection_has_error's answer means: 1 → "X connection broken
// (socket, pipe or stream error)", 5 → "invalid display name"; 0 (the
// connection is fine, yet the request failed) → "X request failed".
std::string ConnectionErrorText(int connectionError);

inline constexpr std::string_view kNoWindowManagerText =
    "no window manager that lists its client windows (_NET_SUPPORTING_WM_CHECK) is running";
inline constexpr std::string_view kNoClientListText = "the window manager keeps no client list (_NET_CLIENT_LIST)";

}  // namespace manovo2
