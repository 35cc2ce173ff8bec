/*
 * Fills display options either from the option table's default texts or from a settings store,
 * with one store read per option.
 */
#include "settings/display_settings.h"

namespace manovo2 {

// The three flags keep the values DisplayOptions itself starts with; a flag default changed in the
// table does not reach them here.
DisplayOptions DefaultDisplayOptions() {
  DisplayOptions options;
  options.significantFormat = RowOf(Option::kSignificantFormat).defaultText;
  options.exponentFormat = RowOf(Option::kExponentFormat).defaultText;
  return options;
}

DisplayOptions LoadDisplayOptions(const SettingsStore& store) {
  DisplayOptions options;
  options.showExpFormat = store.ReadFlag(Option::kShowExpFormat);
  options.showExpPlusSign = store.ReadFlag(Option::kShowExpPlusSign);
  options.showExpZeroSuppress = store.ReadFlag(Option::kShowExpZeroSuppress);
  options.significantFormat = store.ReadText(Option::kSignificantFormat);
  options.exponentFormat = store.ReadText(Option::kExponentFormat);
  return options;
}

}  // namespace manovo2
