#include "tests/support/loaded_modules.h"

#include <dlfcn.h>
#include <link.h>

namespace manovo2::testing_support {

void PinLoadedModules() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // The main program has no name here and cannot be unloaded anyway.
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

}  // namespace manovo2::testing_support
