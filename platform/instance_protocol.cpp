#include "platform/instance_protocol.h"

namespace manovo2 {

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
    case Expecting::kForeground: return consume(kForegroundRequest, Step::kTakeForeground, Expecting::kNothing);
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

}  // namespace manovo2
