#include "settings/display_settings.h"

namespace manovo2 {

DisplayOptions DefaultDisplayOptions() {
  DisplayOptions options;
  options.SignificantFormat = RowOf(Option::kSignificantFormat).defaultText;
  options.ExponentFormat = RowOf(Option::kExponentFormat).defaultText;
  return options;
}

DisplayOptions LoadDisplayOptions(const SettingsStore& store) {
  DisplayOptions options;
  options.ShowExpFormat = store.ReadFlag(Option::kShowExpFormat);
  options.ShowExpPlusSign = store.ReadFlag(Option::kShowExpPlusSign);
  options.ShowExpZeroSuppress = store.ReadFlag(Option::kShowExpZeroSuppress);
  options.SignificantFormat = store.ReadText(Option::kSignificantFormat);
  options.ExponentFormat = store.ReadText(Option::kExponentFormat);
  return options;
}

}  // namespace manovo2
