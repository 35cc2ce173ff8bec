/*
 * Runs the start-up decision TakeInstanceOrHandOver against a scripted platform, and LaunchToken
 * against pairs of environment values. A test row is copied into RecordingPlatform, the function
 * under test asks the platform its questions, and the names of the calls made are compared with
 * the row's list. The comparison covers order as well as content, so an extra, missing or swapped
 * call fails. The returned StartDecision is checked separately for the exit code and for whether
 * later starts get an answer.
 */
#include "desktop/second_start.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace manovo2 {
namespace {

// Answers as told and writes down every call, in order.
class RecordingPlatform final : public InstancePlatform {
 public:
  LockOutcome lock = LockOutcome::kTaken;
  bool copyFound = true;
  bool activationAnswered = true;
  std::vector<std::string> calls;

  // Each override notes its name before it answers, so a call whose answer stops the sequence is
  // still in the list.
  LockOutcome TakeInstanceLock() override {
    calls.push_back("TakeInstanceLock");
    return lock;
  }
  bool FindRunningCopy() override {
    calls.push_back("FindRunningCopy");
    return copyFound;
  }
  bool SendActivationAndWait() override {
    calls.push_back("SendActivationAndWait");
    return activationAnswered;
  }
  void GiveForegroundToRunningCopy() override { calls.push_back("GiveForegroundToRunningCopy"); }
  void EndLaunch() override { calls.push_back("EndLaunch"); }
};

// One start: the three answers the platform gives, then what must follow from them. An answer that
// is not reached has no effect: the row without a running copy sets activationAnswered to true,
// yet SendActivationAndWait must not show up in its calls.
struct EntryCase {
  const char* name;
  LockOutcome lock;
  bool copyFound;
  bool activationAnswered;
  std::vector<std::string> expectedCalls;
  std::optional<int> expectedExitCode;  // nullopt: the start goes on as the first copy
  bool expectedToAnswer;
};
// GoogleTest finds this by argument-dependent lookup and prints the case by name, not as raw
// bytes.
void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.name; }

class EntryTest : public testing::TestWithParam<EntryCase> {};

// A first copy touches nothing beyond the lock before its windows exist: it
// answers later starts only through the windows' own RunningCopy, so it
// cannot answer before them.
TEST_P(EntryTest, CallsThePlatformInOrderAndTellsHowTheStartGoesOn) {
  const EntryCase& c = GetParam();
  RecordingPlatform platform;
  platform.lock = c.lock;
  platform.copyFound = c.copyFound;
  platform.activationAnswered = c.activationAnswered;

  const StartDecision start = TakeInstanceOrHandOver(platform);

  // Compares the whole list, so it also proves what was not called, such as FindRunningCopy after
  // the lock was taken.
  EXPECT_EQ(platform.calls, c.expectedCalls);
  EXPECT_EQ(start.secondStartExitCode, c.expectedExitCode);
  EXPECT_EQ(start.answerSecondStarts, c.expectedToAnswer);
}

// The two failures of a second start differ: finding no copy gives exit code 1, while a copy that
// was found but did not answer gives 0. Both call EndLaunch and skip GiveForegroundToRunningCopy.
// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Starts, EntryTest,
    testing::Values(EntryCase{"FirstStartClaimsNameThenAnswers", LockOutcome::kTaken, false, false,
                              {"TakeInstanceLock"}, std::nullopt, true},
                    EntryCase{"UnclaimableNameRunsUnseenWithoutAnswering", LockOutcome::kFailed, false, false,
                              {"TakeInstanceLock"}, std::nullopt, false},
                    EntryCase{"SecondStartActivatesThenGivesForeground", LockOutcome::kHeldByAnotherCopy, true, true,
                              {"TakeInstanceLock", "FindRunningCopy", "SendActivationAndWait",
                               "GiveForegroundToRunningCopy"},
                              0, false},
                    EntryCase{"SecondStartReachingNoCopyEndsItsLaunchAndFails", LockOutcome::kHeldByAnotherCopy, false,
                              true, {"TakeInstanceLock", "FindRunningCopy", "EndLaunch"}, 1, false},
                    EntryCase{"SecondStartUnansweredGivesNoForeground", LockOutcome::kHeldByAnotherCopy, true, false,
                              {"TakeInstanceLock", "FindRunningCopy", "SendActivationAndWait", "EndLaunch"}, 0,
                              false}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// GNOME hands a launch only DESKTOP_STARTUP_ID; a compositor that speaks
// xdg-activation hands XDG_ACTIVATION_TOKEN, which wins.
TEST(LaunchToken, TheActivationTokenElseTheStartupId) {
  struct TokenCase {
    const char* activation;
    const char* startupId;
    std::string expected;
  };
  // An activation token that is null, empty or contains a blank falls back to the startup id,
  // which is checked too: with "a b" as the id nothing usable is left and the result is empty.
  for (const TokenCase& c : {TokenCase{"wl-1", "gnome-shell/x_TIME5", "wl-1"},
                             TokenCase{nullptr, "gnome-shell/Manovo2/2-0-host_TIME5", "gnome-shell/Manovo2/2-0-host_TIME5"},
                             TokenCase{"", "id_TIME1", "id_TIME1"}, TokenCase{"a b", "id_TIME1", "id_TIME1"},
                             TokenCase{nullptr, "a b", ""}, TokenCase{nullptr, nullptr, ""}}) {
    EXPECT_EQ(LaunchToken(c.activation, c.startupId), c.expected)
        << (c.activation ? c.activation : "(unset)") << " / " << (c.startupId ? c.startupId : "(unset)");
  }
}

}  // namespace
}  // namespace manovo2
