#include "desktop/second_start.h"

#include <gtest/gtest.h>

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
  int loopExitCode = 0;
  std::vector<std::string> calls;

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
  void InitializeApplication() override { calls.push_back("InitializeApplication"); }
  void CreateWindows() override { calls.push_back("CreateWindows"); }
  void StartAnsweringSecondStarts() override { calls.push_back("StartAnsweringSecondStarts"); }
  int RunEventLoop() override {
    calls.push_back("RunEventLoop");
    return loopExitCode;
  }
};

struct EntryCase {
  const char* name;
  LockOutcome lock;
  bool copyFound;
  bool activationAnswered;
  int loopExitCode;
  std::vector<std::string> expectedCalls;
  int expectedExitCode;
};

class EntryTest : public testing::TestWithParam<EntryCase> {};

TEST_P(EntryTest, CallsThePlatformInOrderAndEndsWithItsCode) {
  const EntryCase& c = GetParam();
  RecordingPlatform platform;
  platform.lock = c.lock;
  platform.copyFound = c.copyFound;
  platform.activationAnswered = c.activationAnswered;
  platform.loopExitCode = c.loopExitCode;

  const int exitCode = RunProgramEntry(platform);

  EXPECT_EQ(platform.calls, c.expectedCalls);
  EXPECT_EQ(exitCode, c.expectedExitCode);
}

// A first start's exit code is the loop's (7 here), so that a wrong path
// cannot pass by returning 0.
INSTANTIATE_TEST_SUITE_P(Starts, EntryTest,
                         testing::Values(EntryCase{"FirstStartClaimsNameThenAnswersAfterFormsExist",
                                                   LockOutcome::kTaken,
                                                   false,
                                                   false,
                                                   7,
                                                   {"TakeInstanceLock", "InitializeApplication", "CreateWindows",
                                                    "StartAnsweringSecondStarts", "RunEventLoop"},
                                                   7},
                                         EntryCase{"UnclaimableNameRunsUnseenWithoutAnswering",
                                                   LockOutcome::kFailed,
                                                   false,
                                                   false,
                                                   7,
                                                   {"TakeInstanceLock", "InitializeApplication", "CreateWindows",
                                                    "RunEventLoop"},
                                                   7},
                                         EntryCase{"SecondStartActivatesThenGivesForeground",
                                                   LockOutcome::kHeldByAnotherCopy,
                                                   true,
                                                   true,
                                                   7,
                                                   {"TakeInstanceLock", "FindRunningCopy", "SendActivationAndWait",
                                                    "GiveForegroundToRunningCopy"},
                                                   0},
                                         EntryCase{"SecondStartReachingNoCopyEndsItsLaunchAndFails",
                                                   LockOutcome::kHeldByAnotherCopy,
                                                   false,
                                                   true,
                                                   7,
                                                   {"TakeInstanceLock", "FindRunningCopy", "EndLaunch"},
                                                   1},
                                         EntryCase{"SecondStartUnansweredGivesNoForeground",
                                                   LockOutcome::kHeldByAnotherCopy,
                                                   true,
                                                   false,
                                                   7,
                                                   {"TakeInstanceLock", "FindRunningCopy", "SendActivationAndWait",
                                                    "EndLaunch"},
                                                   0}),
                         [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// GNOME hands a launch only DESKTOP_STARTUP_ID; a compositor that speaks
// xdg-activation hands XDG_ACTIVATION_TOKEN, which wins.
TEST(LaunchToken, TheActivationTokenElseTheStartupId) {
  struct TokenCase {
    const char* activation;
    const char* startupId;
    std::string expected;
  };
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
