// What happens when the program is started while a copy of it runs for the
// same user: the entry's decision (first copy, or a second start that only
// brings the running copy's window back), the bytes the two copies exchange,
// and what the running copy does for each request. The system calls behind
// them (the lock, the sockets) are in platform/single_instance*.
//
//   second start                        running copy
//   ------------                        ------------
//   TakeInstanceOrHandOver: lock held
//   FindRunningCopy, connect      ->    accepts (peer uid checked)
//   "ACTIVATE 1125\n"             ->    AnswerRequests: ShowAndRestoreWindow
//                                 <-    "OK\n"
//   "FOREGROUND[ token]\n"        ->    AnswerRequests: TakeForeground(token)
//                                 <-    "OK\n", connection closed
//   exit 0
// Anything else makes the running copy drop the connection.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace manovo2 {

// What trying to take the per-user instance name found.
enum class LockOutcome {
  kTaken,              // nobody held it: this process is the first copy
  kHeldByAnotherCopy,  // a live process holds it
  kFailed,             // it could not be taken or tested (e.g. no usable folder)
};

// The platform operations a start needs before any window exists, in the
// order it may call them.
class InstancePlatform {
 public:
  virtual ~InstancePlatform() = default;

  // Creates the instance name and tells, in the same step, whether another
  // copy already had it. When Taken, the name is held until the process ends.
  virtual LockOutcome TakeInstanceLock() = 0;

  // Second start. Finds the running copy's window; false, having said why,
  // when none answers (it is still being created or is ending, hangs, or
  // cannot be reached from here).
  virtual bool FindRunningCopy() = 0;
  // Asks the running copy to show and restore its window and waits until it
  // has done so. False when it did not answer in time.
  virtual bool SendActivationAndWait() = 0;
  // Hands the running copy's window the foreground, with this launch's
  // token (LaunchToken), which the running copy uses up.
  virtual void GiveForegroundToRunningCopy() = 0;
  // This launch ends without a window: the launcher stops showing it as
  // starting (on X11 the startup notification's end; a Wayland token that
  // is not handed on is simply dropped).
  virtual void EndLaunch() = 0;
};

// A second start that reached the running copy ends with this code; one
// that reached none fails with kSecondStartFailedExitCode.
inline constexpr int kSecondStartExitCode = 0;
inline constexpr int kSecondStartFailedExitCode = 1;

// What a start goes on with once it has tried the instance name.
struct StartDecision {
  // A second start has handed over to the running copy (or reached none)
  // and ends with this code; nullopt for the first copy, which builds its
  // windows and runs.
  std::optional<int> secondStartExitCode;
  // Whether the first copy answers later starts, once its windows exist.
  // Without the name it does not: answering could take the socket of a copy
  // that does hold it, so such a copy runs on unseen by later starts.
  bool answerSecondStarts = false;
};

// Takes the instance name, or hands over to the copy that holds it:
//   lock Taken             -> first copy, answers later starts
//   lock Failed            -> first copy, unclaimed: answers nobody
//   lock HeldByAnotherCopy -> find, send and wait, foreground -> ends with 0
//                             no copy found: end the launch -> ends with 1
//                             no answer in time: no foreground, end the launch -> ends with 0
StartDecision TakeInstanceOrHandOver(InstancePlatform& platform);

// What the running copy does for a second start. Each request is answered
// only after its handler returns.
class RunningCopy {
 public:
  virtual ~RunningCopy() = default;
  // Show the main window on top and restore the program when minimized, as
  // the tray menu's "open" does; the tray icon stays as it is.
  virtual void ShowAndRestoreWindow() = 0;
  // Ask the desktop to make the main window the active one, with the second
  // start's activation token (empty when it sent none).
  virtual void TakeForeground(std::string_view activationToken) = 0;
};

// 1125 is the activation message's number on the program's original platform;
// the request keeps it because copies of earlier versions send and expect it.
inline constexpr std::string_view kActivateRequest = "ACTIVATE 1125\n";
inline constexpr std::string_view kForegroundRequest = "FOREGROUND\n";
inline constexpr std::string_view kForegroundWithTokenPrefix = "FOREGROUND ";
inline constexpr std::string_view kOkReply = "OK\n";

// An activation token is 1 to this many printable ASCII characters other
// than the blank (compositors hand out a few dozen).
inline constexpr std::size_t kMaxActivationTokenBytes = 200;

// No valid exchange is longer; more buffered bytes than this are garbage.
inline constexpr std::size_t kMaxRequestBytes =
    kActivateRequest.size() + kForegroundWithTokenPrefix.size() + kMaxActivationTokenBytes + 1;

// Whether `token` can travel in a foreground request.
bool IsValidActivationToken(std::string_view token);

// The token of the launch to hand to the running copy: the Wayland
// activation token, else the X11 startup id (which GNOME hands out alone
// and also takes as an activation token); "" when neither is a valid one.
// Either may be nullptr (not set).
//   ("wl-1", "gnome-shell/x_TIME5") -> "wl-1"
//   (nullptr, "gnome-shell/x_TIME5") -> "gnome-shell/x_TIME5"
//   ("", "a b") -> ""
std::string LaunchToken(const char* activationToken, const char* startupId);

// The foreground request, with the token when it is a valid one.
//   ForegroundRequest("")      -> "FOREGROUND\n"
//   ForegroundRequest("a1_b")  -> "FOREGROUND a1_b\n"
//   ForegroundRequest("a b")   -> "FOREGROUND\n" (not a token)
std::string ForegroundRequest(std::string_view token);

// Reads one client's requests, in order, from the bytes it has sent.
//   Append("ACTIV")             Next() -> Wait
//   Append("ATE 1125\n")        Next() -> ShowAndRestore, then Wait
//   Append("FOREGROUND\n")      Next() -> TakeForeground, then Done
//   Append("HELLO")             Next() -> Drop (no request starts that way)
//   Append("ACTIVATE 1125\r\n") Next() -> Drop
// After TakeForeground, ActivationToken() holds the token it came with
// (empty for none).
class RequestReader {
 public:
  enum class Step { kWait, kShowAndRestore, kTakeForeground, kDrop, kDone };

  // Keeps at most kMaxRequestBytes; a longer input turns into Drop.
  void Append(std::string_view bytes);
  // The next thing to do; call again after a request step until Wait.
  Step Next();
  const std::string& ActivationToken() const { return token_; }

 private:
  enum class Expecting { kActivate, kForeground, kNothing };

  Step Consume(std::string_view request, Step onMatch, Expecting then);
  Step ConsumeForeground();

  std::string buffered_;
  bool overflowed_ = false;
  Expecting expecting_ = Expecting::kActivate;
  std::string token_;
};

// Acts on every complete request the reader holds, in order, and after each
// sends kOkReply with `sendOk` (false when it could not be sent). True while
// the client may still send more; false when the connection is to end (the
// exchange is done, a reply failed, or the client sent garbage).
bool AnswerRequests(RequestReader& reader, RunningCopy& copy, const std::function<bool()>& sendOk);

}  // namespace manovo2
