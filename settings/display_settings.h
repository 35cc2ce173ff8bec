#pragma once
// The display options as the settings file keeps them: the three boxes and
// the two formats. The core knows the options but not where they are kept;
// the window and the converter load and store them here.

#include <string_view>

#include "core/format_value.h"
#include "settings/settings_store.h"

namespace manovo2 {

// The options of a missing settings file: boxes off, the table's formats.
DisplayOptions DefaultDisplayOptions();

// The options kept in `store`, each with its default when missing.
DisplayOptions LoadDisplayOptions(const SettingsStore& store);

// Keeps a display box's new state under the box's key. False when
// `boxName` names no display box or the write failed.
bool StoreDisplayOption(const SettingsStore& store, std::string_view boxName, bool checked);

}  // namespace manovo2
