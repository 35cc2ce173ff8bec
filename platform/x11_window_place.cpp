/*
 * Queues one position change on the caller's connection and flushes it, awaiting no reply.
 */
#include "platform/x11_window_place.h"

#include <xcb/xcb.h>

namespace manovo2 {

void PlaceBeforeMapping(xcb_connection_t* connection, std::uint32_t window, RootPoint corner) {
  if (connection == nullptr) return;
  // xcb reads the values in mask-bit order, so x precedes y.
  const std::int32_t values[] = {corner.x, corner.y};
  xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
  xcb_flush(connection);
}

}  // namespace manovo2
