#include "platform/x11_error_text.h"

#include <array>

namespace manovo2 {

namespace {

// Indexed by error code; the core protocol defines codes 1 to 17.
constexpr std::array<std::string_view, 18> kCoreErrorTexts = {
    "",
    "BadRequest (invalid request code or no such operation)",
    "BadValue (integer parameter out of range for operation)",
    "BadWindow (invalid Window parameter)",
    "BadPixmap (invalid Pixmap parameter)",
    "BadAtom (invalid Atom parameter)",
    "BadCursor (invalid Cursor parameter)",
    "BadFont (invalid Font parameter)",
    "BadMatch (invalid parameter attributes)",
    "BadDrawable (invalid Pixmap or Window parameter)",
    "BadAccess (attempt to access private resource denied)",
    "BadAlloc (insufficient resources for operation)",
    "BadColor (invalid Colormap parameter)",
    "BadGC (invalid GC parameter)",
    "BadIDChoice (invalid resource ID chosen for this connection)",
    "BadName (named color or font does not exist)",
    "BadLength (poly request too large or internal Xlib length error)",
    "BadImplementation (server does not implement operation)",
};

// Indexed by xcb's connection error (XCB_CONN_ERROR = 1 ...).
constexpr std::array<std::string_view, 8> kConnectionErrorTexts = {
    "X request failed",
    "X connection broken (socket, pipe or stream error)",
    "X connection closed: extension not supported",
    "X connection closed: out of memory",
    "X connection closed: request too long for the server",
    "invalid display name",
    "the display has no such screen",
    "X connection closed: passing a file descriptor failed",
};

}  // namespace

std::string ErrorCodeText(std::uint8_t errorCode) {
  if (errorCode >= 1 && errorCode < kCoreErrorTexts.size()) return std::string(kCoreErrorTexts[errorCode]);
  return "X error " + std::to_string(errorCode);
}

std::string ConnectionErrorText(int connectionError) {
  if (connectionError >= 0 && static_cast<std::size_t>(connectionError) < kConnectionErrorTexts.size())
    return std::string(kConnectionErrorTexts[connectionError]);
  return "X connection error " + std::to_string(connectionError);
}

}  // namespace manovo2
