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
  if (overflowed_) return Step::Drop;
  switch (expecting_) {
    case Expecting::Activate: return consume(kActivateRequest, Step::ShowAndRestore, Expecting::Foreground);
    case Expecting::Foreground: return consume(kForegroundRequest, Step::TakeForeground, Expecting::Nothing);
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

}  // namespace manovo2
