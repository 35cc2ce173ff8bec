#include "desktop/second_start.h"

namespace manovo2 {

namespace {

int BringBackRunningCopy(InstancePlatform& platform) {
  // The user asked for a window and gets none: a failure, as the platform
  // has told. Nobody takes this launch over, so it ends here.
  if (!platform.FindRunningCopy()) {
    platform.EndLaunch();
    return kSecondStartFailedExitCode;
  }
  // The foreground is asked for only once the window has been shown, so it
  // goes to a visible window; a copy that did not answer gets nothing more.
  if (platform.SendActivationAndWait()) {
    platform.GiveForegroundToRunningCopy();
  } else {
    // No launcher is left waiting on a launch nobody took over.
    platform.EndLaunch();
  }
  return kSecondStartExitCode;
}

}  // namespace

StartDecision TakeInstanceOrHandOver(InstancePlatform& platform) {
  switch (platform.TakeInstanceLock()) {
    case LockOutcome::kHeldByAnotherCopy: return {BringBackRunningCopy(platform), false};
    case LockOutcome::kTaken: return {std::nullopt, true};
    case LockOutcome::kFailed: break;
  }
  return {std::nullopt, false};
}

bool IsValidActivationToken(std::string_view token) {
  if (token.empty() || token.size() > kMaxActivationTokenBytes) return false;
  for (const char c : token) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

std::string LaunchToken(const char* activationToken, const char* startupId) {
  for (const char* token : {activationToken, startupId}) {
    if (token != nullptr && IsValidActivationToken(token)) return token;
  }
  return {};
}

std::string ForegroundRequest(std::string_view token) {
  if (!IsValidActivationToken(token)) return std::string(kForegroundRequest);
  return std::string(kForegroundWithTokenPrefix) + std::string(token) + '\n';
}

void RequestReader::Append(std::string_view bytes) {
  if (overflowed_) return;
  if (buffered_.size() + bytes.size() > kMaxRequestBytes) {
    overflowed_ = true;
    buffered_.clear();
    return;
  }
  buffered_.append(bytes);
}

RequestReader::Step RequestReader::Next() {
  if (overflowed_) return Step::kDrop;
  switch (expecting_) {
    case Expecting::kActivate: return Consume(kActivateRequest, Step::kShowAndRestore, Expecting::kForeground);
    case Expecting::kForeground: return ConsumeForeground();
    case Expecting::kNothing: break;
  }
  // Bytes after the last request are garbage too.
  return buffered_.empty() ? Step::kDone : Step::kDrop;
}

RequestReader::Step RequestReader::Consume(std::string_view request, Step onMatch, Expecting then) {
  const std::string_view have = buffered_;
  if (have.size() < request.size()) {
    // Drop garbage at once rather than wait for the idle timeout.
    return request.starts_with(have) ? Step::kWait : Step::kDrop;
  }
  if (!have.starts_with(request)) return Step::kDrop;
  buffered_.erase(0, request.size());
  expecting_ = then;
  return onMatch;
}

RequestReader::Step RequestReader::ConsumeForeground() {
  const std::string_view have = buffered_;
  if (!have.starts_with(kForegroundWithTokenPrefix) && !kForegroundWithTokenPrefix.starts_with(have))
    return Consume(kForegroundRequest, Step::kTakeForeground, Expecting::kNothing);
  // "FOREGROUND " and then a token up to the newline.
  const std::size_t newline = have.find('\n');
  const std::size_t tokenStart = kForegroundWithTokenPrefix.size();
  const std::string_view token =
      have.size() <= tokenStart ? std::string_view() : have.substr(tokenStart, newline - tokenStart);
  const bool tokenSoFar = token.empty() || IsValidActivationToken(token);
  if (newline == std::string_view::npos) return tokenSoFar ? Step::kWait : Step::kDrop;
  if (!IsValidActivationToken(token)) return Step::kDrop;
  token_ = std::string(token);
  buffered_.erase(0, newline + 1);
  expecting_ = Expecting::kNothing;
  return Step::kTakeForeground;
}

bool AnswerRequests(RequestReader& reader, RunningCopy& copy, const std::function<bool()>& sendOk) {
  for (;;) {
    switch (reader.Next()) {
      case RequestReader::Step::kWait: return true;
      case RequestReader::Step::kShowAndRestore: copy.ShowAndRestoreWindow(); break;
      case RequestReader::Step::kTakeForeground: copy.TakeForeground(reader.ActivationToken()); break;
      // After the last request the replies are in the client's queue already.
      case RequestReader::Step::kDone:
      case RequestReader::Step::kDrop: return false;
    }
    // The reply goes only once the handler is done: that is what the second
    // start waits for.
    if (!sendOk()) return false;
  }
}

}  // namespace manovo2
