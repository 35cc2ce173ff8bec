// The text on the X clipboard of a display, read as any pasting program
// reads it, so a test can see what the program under test copied.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace manovo2::testing_support {

// The CLIPBOARD selection as UTF8_STRING; nothing when no one owns it, the
// owner refuses, or no answer comes within `timeout`.
std::optional<std::string> X11ClipboardText(const std::string& display, std::chrono::milliseconds timeout);

}  // namespace manovo2::testing_support
