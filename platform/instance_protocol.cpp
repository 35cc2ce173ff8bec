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
  if (overflowed_) return Step::Drop;
  switch (expecting_) {
    case Expecting::Activate: return consume(kActivateRequest, Step::ShowAndRestore, Expecting::Foreground);
    case Expecting::Foreground: return consumeForeground();
    case Expecting::Nothing: break;
  }
  // Bytes after the last request are garbage too.
  return buffered_.empty() ? Step::Done : Step::Drop;
}

RequestReader::Step RequestReader::consume(std::string_view request, Step onMatch, Expecting then) {
  const std::string_view have = buffered_;
  if (have.size() < request.size()) {
    // Drop garbage at once rather than wait for the idle timeout.
    return request.starts_with(have) ? Step::Wait : Step::Drop;
  }
  if (!have.starts_with(request)) return Step::Drop;
  buffered_.erase(0, request.size());
  expecting_ = then;
  return onMatch;
}

RequestReader::Step RequestReader::consumeForeground() {
  const std::string_view have = buffered_;
  if (!have.starts_with(kForegroundWithTokenPrefix) && !kForegroundWithTokenPrefix.starts_with(have))
    return consume(kForegroundRequest, Step::TakeForeground, Expecting::Nothing);
  // "FOREGROUND " and then a token up to the newline.
  const std::size_t newline = have.find('\n');
  const std::size_t tokenStart = kForegroundWithTokenPrefix.size();
  const std::string_view token =
      have.size() <= tokenStart ? std::string_view() : have.substr(tokenStart, newline - tokenStart);
  const bool tokenSoFar = token.empty() || IsValidActivationToken(token);
  if (newline == std::string_view::npos) return tokenSoFar ? Step::Wait : Step::Drop;
  if (!IsValidActivationToken(token)) return Step::Drop;
  token_ = std::string(token);
  buffered_.erase(0, newline + 1);
  expecting_ = Expecting::Nothing;
  return Step::TakeForeground;
}

}  // namespace manovo2
