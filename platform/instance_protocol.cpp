#include "platform/instance_protocol.h"

namespace manovo2 {

bool IsValidActivationToken(std::string_view token) {
  if (token.empty() || token.size() > kMaxActivationTokenBytes) return false;
  for (const char c : token) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

std::string ForegroundRequest(std::string_view token) {
  if (!IsValidActivationToken(token)) return std::string(kForegroundRequest);
  return std::string(kForegroundWithTokenPrefix) + std::string(token) + '\n';
}

void RequestReader::append(std::string_view bytes) {
  if (overflowed_) return;
  if (buffered_.size() + bytes.size() > kMaxRequestBytes) {
    overflowed_ = true;
    buffered_.clear();
    return;
  }
  buffered_.append(bytes);
}

RequestReader::Step RequestReader::next() {
  if (overflowed_) return Step::kDrop;
  switch (expecting_) {
    case Expecting::kActivate: return consume(kActivateRequest, Step::kShowAndRestore, Expecting::kForeground);
    case Expecting::kForeground: return consumeForeground();
    case Expecting::kNothing: break;
  }
  // Bytes after the last request are garbage too.
  return buffered_.empty() ? Step::kDone : Step::kDrop;
}

RequestReader::Step RequestReader::consume(std::string_view request, Step onMatch, Expecting then) {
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

RequestReader::Step RequestReader::consumeForeground() {
  const std::string_view have = buffered_;
  if (!have.starts_with(kForegroundWithTokenPrefix) && !kForegroundWithTokenPrefix.starts_with(have))
    return consume(kForegroundRequest, Step::kTakeForeground, Expecting::kNothing);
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

}  // namespace manovo2
