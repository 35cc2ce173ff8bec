// The program entry's decision: is this the first running copy, or a second
// start that only brings the running copy's window back? The decision works
// over a small interface so that it runs without a window system behind it.
#pragma once

namespace manovo2 {

// What trying to take the per-user instance name found.
enum class LockOutcome {
  kTaken,              // nobody held it: this process is the first copy
  kHeldByAnotherCopy,  // a live process holds it
  kFailed,             // it could not be taken or tested (e.g. no usable folder)
};

// The platform operations the entry needs, in the order it may call them.
class InstancePlatform {
 public:
  virtual ~InstancePlatform() = default;

  // Creates the instance name and tells, in the same step, whether another
  // copy already had it. When Taken, the name is held until the process ends.
  virtual LockOutcome takeInstanceLock() = 0;

  // Second start. Finds the running copy's window; false when there is none
  // (it is still being created or is ending).
  virtual bool findRunningCopy() = 0;
  // Asks the running copy to show and restore its window and waits until it
  // has done so. False when it did not answer in time.
  virtual bool sendActivationAndWait() = 0;
  // Hands the running copy's window the foreground.
  virtual void giveForegroundToRunningCopy() = 0;

  // First start.
  virtual void initializeApplication() = 0;
  // The main window, then the hidden version dialog.
  virtual void createWindows() = 0;
  // Makes this copy findable by later starts; only done while holding the
  // instance name.
  virtual void startAnsweringSecondStarts() = 0;
  // Runs the message loop until the program ends; returns its exit code.
  virtual int runEventLoop() = 0;
};

// A second start always ends with this code, whatever it found.
inline constexpr int kSecondStartExitCode = 0;

// Runs the entry:
//   lock Taken             -> initialize, create forms, answer, run -> run's code
//   lock Failed            -> initialize, create forms, run (unclaimed) -> run's code
//   lock HeldByAnotherCopy -> find, send and wait, foreground -> 0
//                             no copy found: nothing more -> 0
//                             no answer in time: no foreground -> 0
int RunProgramEntry(InstancePlatform& platform);

}  // namespace manovo2
