#include "settings/display_settings.h"

#include <array>
#include <utility>

#include "core/field_interfaces.h"
#include "settings/settings_keys.h"

namespace manovo2 {
namespace {

// Each display box and the key that keeps it. The names are equal today;
// the table keeps a change of either from going unnoticed.
constexpr std::array<std::pair<std::string_view, const IntSetting*>, 3> kDisplayBoxKeys{{
    {kShowExpFormatBox, &kShowExpFormat},
    {kShowExpPlusSignBox, &kShowExpPlusSign},
    {kShowExpZeroSuppressBox, &kShowExpZeroSuppress},
}};

}  // namespace

DisplayOptions DefaultDisplayOptions() {
  DisplayOptions options;
  options.SignificantFormat = kSignificantDigitsFormat.defaultValue;
  options.ExponentFormat = kExponentDigitsFormat.defaultValue;
  return options;
}

DisplayOptions LoadDisplayOptions(const SettingsStore& store) {
  DisplayOptions options;
  options.ShowExpFormat = SettingFlag(store.Read(kShowExpFormat));
  options.ShowExpPlusSign = SettingFlag(store.Read(kShowExpPlusSign));
  options.ShowExpZeroSuppress = SettingFlag(store.Read(kShowExpZeroSuppress));
  options.SignificantFormat = store.Read(kSignificantDigitsFormat);
  options.ExponentFormat = store.Read(kExponentDigitsFormat);
  return options;
}

bool StoreDisplayOption(const SettingsStore& store, std::string_view boxName, bool checked) {
  for (const auto& [name, setting] : kDisplayBoxKeys) {
    if (name == boxName) return store.Write(*setting, checked ? 1 : 0);
  }
  return false;
}

}  // namespace manovo2
