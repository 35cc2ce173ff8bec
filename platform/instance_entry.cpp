#include "platform/instance_entry.h"

namespace manovo2 {
namespace {

int BringBackRunningCopy(InstancePlatform& platform) {
  if (!platform.findRunningCopy()) return kSecondStartExitCode;
  // The foreground is asked for only once the window has been shown, so it
  // goes to a visible window; a copy that did not answer gets nothing more.
  if (platform.sendActivationAndWait()) platform.giveForegroundToRunningCopy();
  return kSecondStartExitCode;
}

int RunFirstCopy(InstancePlatform& platform, bool holdsInstanceName) {
  platform.initializeApplication();
  platform.createWindows();
  // Without the name, answering could take the socket of a copy that does
  // hold it; such a copy runs on, unseen by later starts.
  if (holdsInstanceName) platform.startAnsweringSecondStarts();
  return platform.runEventLoop();
}

}  // namespace

int RunProgramEntry(InstancePlatform& platform) {
  switch (platform.takeInstanceLock()) {
    case LockOutcome::kHeldByAnotherCopy: return BringBackRunningCopy(platform);
    case LockOutcome::kTaken: return RunFirstCopy(platform, true);
    case LockOutcome::kFailed: break;
  }
  return RunFirstCopy(platform, false);
}

}  // namespace manovo2
