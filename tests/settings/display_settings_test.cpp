// The display options as the settings keep them: each box under its own key,
// the formats and flags read with the table's defaults.
#include "settings/display_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/field_interfaces.h"
#include "tests/support/recording_settings.h"

namespace manovo2 {
namespace {

using testing_support::RecordingSettings;

TEST(DisplaySettings, EachBoxIsKeptUnderItsOwnKey) {
  struct Case {
    std::string_view box;
    bool checked;
    const char* written;
  };
  const Case cases[] = {
      {kShowExpFormatBox, true, "ShowExpFormat=1"},
      {kShowExpPlusSignBox, true, "ShowExpPlusSign=1"},
      {kShowExpZeroSuppressBox, false, "ShowExpZeroSuppress=0"},
  };
  for (const Case& c : cases) {
    RecordingSettings settings;
    EXPECT_TRUE(StoreDisplayOption(settings, c.box, c.checked)) << c.box;
    EXPECT_EQ(settings.writes, std::vector<std::string>{c.written}) << c.box;
  }
}

TEST(DisplaySettings, NameOfNoDisplayBoxWritesNothing) {
  RecordingSettings settings;
  for (std::string_view name : {"", "ShowExp", "Left", "showexpformat"}) {
    EXPECT_FALSE(StoreDisplayOption(settings, name, true)) << name;
  }
  EXPECT_TRUE(settings.writes.empty());
}

TEST(DisplaySettings, EmptyStoreLoadsTheDefaults) {
  const RecordingSettings settings;
  const DisplayOptions loaded = LoadDisplayOptions(settings);
  const DisplayOptions defaults = DefaultDisplayOptions();
  EXPECT_EQ(defaults.SignificantFormat, "%-4.5g");
  EXPECT_EQ(defaults.ExponentFormat, "%3.3e");
  EXPECT_FALSE(defaults.ShowExpFormat || defaults.ShowExpPlusSign || defaults.ShowExpZeroSuppress);
  EXPECT_EQ(loaded.SignificantFormat, defaults.SignificantFormat);
  EXPECT_EQ(loaded.ExponentFormat, defaults.ExponentFormat);
  EXPECT_FALSE(loaded.ShowExpFormat || loaded.ShowExpPlusSign || loaded.ShowExpZeroSuppress);
}

TEST(DisplaySettings, StoredValuesLoadByTheirKeysAndFlagRule) {
  RecordingSettings settings;
  settings.stored = {{"ShowExpFormat", "257"},
                     {"ShowExpPlusSign", "256"},
                     {"ShowExpZeroSuppress", "1"},
                     {"significantdigits_str", "%g"},
                     {"exponentdigits_str", "%.2e"}};
  const DisplayOptions loaded = LoadDisplayOptions(settings);
  EXPECT_TRUE(loaded.ShowExpFormat);     // low byte 1
  EXPECT_FALSE(loaded.ShowExpPlusSign);  // low byte 0
  EXPECT_TRUE(loaded.ShowExpZeroSuppress);
  EXPECT_EQ(loaded.SignificantFormat, "%g");
  EXPECT_EQ(loaded.ExponentFormat, "%.2e");
}

}  // namespace
}  // namespace manovo2
