#pragma once
// The display options as the settings file keeps them: the three boxes and
// the two formats. The core knows the options but not where they are kept;
// the window and the converter load them here.

#include "core/format_value.h"
#include "settings/settings_store.h"

namespace manovo2 {

// The options of a missing settings file: boxes off, the table's formats.
DisplayOptions DefaultDisplayOptions();

// The options kept in `store`, each with its default when missing.
DisplayOptions LoadDisplayOptions(const SettingsStore& store);

}  // namespace manovo2
