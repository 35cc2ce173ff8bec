// Keeps every shared object loaded so far in memory until the process ends.
//
// LeakSanitizer looks for pointers in the data of the loaded modules when
// the process ends. A module that a library unloads on its way out (Mesa's
// DRI driver, loaded by Qt's Wayland plugin for EGL) takes the only pointer
// to its allocations with it, and the leak report then names an unknown
// module that no suppression can match. Pinned, the module's data is still
// there to be scanned, and its frames keep their names.
#pragma once

namespace manovo2::testing_support {

// Marks every module loaded now as not to be unloaded (RTLD_NODELETE).
void PinLoadedModules();

}  // namespace manovo2::testing_support
