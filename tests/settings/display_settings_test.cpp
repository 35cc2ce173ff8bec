// The display options as the settings keep them, read with the table's
// defaults, and the changes of options: written, then told.
#include "settings/display_settings.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/recording_settings.h"

namespace manovo2 {
namespace {

using testing_support::RecordingSettings;

// Notes in the store's log which options it was told of, in one line per
// call.
class NotingListener final : public OptionListener {
 public:
  NotingListener(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void OptionsChanged(std::span<const OptionChange> changes) override {
    std::string line = name_ + ":";
    for (const OptionChange& change : changes) line += " " + std::string(RowOf(change.option).key);
    log_.push_back(line);
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

TEST(OptionChanges, AreWrittenInTheirFormThenToldToEachListenerInTurn) {
  std::vector<std::string> log;
  RecordingSettings settings(&log);
  NotingListener first("first", log);
  NotingListener second("second", log);
  settings.Listen(first);
  settings.Listen(second);

  settings.Change({Option::kShowExpPlusSign, 257});
  const OptionChange formats[] = {{Option::kSignificantFormat, "%-4.8g"}, {Option::kExponentFormat, "%3.8e"}};
  settings.Change(formats);
  settings.StopListening(first);
  settings.Change({Option::kStayOnTop, 0});

  EXPECT_EQ(log, (std::vector<std::string>{"Write(ShowExpPlusSign=1)", "first: ShowExpPlusSign",
                                           "second: ShowExpPlusSign", "Write(significantdigits_str=%-4.8g)",
                                           "Write(exponentdigits_str=%3.8e)",
                                           "first: significantdigits_str exponentdigits_str",
                                           "second: significantdigits_str exponentdigits_str", "Write(StayOnTop=0)",
                                           "second: StayOnTop"}));
}

TEST(DisplaySettings, EmptyStoreLoadsTheDefaults) {
  const RecordingSettings settings;
  const DisplayOptions loaded = LoadDisplayOptions(settings);
  const DisplayOptions defaults = DefaultDisplayOptions();
  EXPECT_EQ(defaults.significantFormat, "%-4.5g");
  EXPECT_EQ(defaults.exponentFormat, "%3.3e");
  EXPECT_FALSE(defaults.showExpFormat || defaults.showExpPlusSign || defaults.showExpZeroSuppress);
  EXPECT_EQ(loaded.significantFormat, defaults.significantFormat);
  EXPECT_EQ(loaded.exponentFormat, defaults.exponentFormat);
  EXPECT_FALSE(loaded.showExpFormat || loaded.showExpPlusSign || loaded.showExpZeroSuppress);
}

TEST(DisplaySettings, StoredValuesLoadByTheirKeysAndFlagRule) {
  RecordingSettings settings;
  settings.stored = {{"ShowExpFormat", "257"},
                     {"ShowExpPlusSign", "256"},
                     {"ShowExpZeroSuppress", "1"},
                     {"significantdigits_str", "%g"},
                     {"exponentdigits_str", "%.2e"}};
  const DisplayOptions loaded = LoadDisplayOptions(settings);
  EXPECT_TRUE(loaded.showExpFormat);     // low byte 1
  EXPECT_FALSE(loaded.showExpPlusSign);  // low byte 0
  EXPECT_TRUE(loaded.showExpZeroSuppress);
  EXPECT_EQ(loaded.significantFormat, "%g");
  EXPECT_EQ(loaded.exponentFormat, "%.2e");
}

}  // namespace
}  // namespace manovo2
