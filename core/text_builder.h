// A text under construction that stays on the stack while it is short, as
// nearly every field text is, and moves to the heap only when it grows.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace manovo2 {

class TextBuilder {
 public:
  TextBuilder() = default;
  TextBuilder(const TextBuilder&) = delete;
  TextBuilder& operator=(const TextBuilder&) = delete;

  std::size_t size() const { return size_; }
  std::string_view view() const { return {data(), size_}; }

  TextBuilder& operator+=(char c) {
    if (size_ < kInline && !onHeap())
      inline_[size_++] = c;
    else
      Spill().push_back(c), ++size_;
    return *this;
  }
  TextBuilder& operator+=(std::string_view text) { return append(text); }

  TextBuilder& append(std::string_view text) {
    if (!onHeap() && size_ + text.size() <= kInline) {
      std::memcpy(inline_ + size_, text.data(), text.size());
    } else {
      Spill().append(text);
    }
    size_ += text.size();
    return *this;
  }
  TextBuilder& append(std::size_t count, char c) {
    if (!onHeap() && size_ + count <= kInline)
      std::memset(inline_ + size_, c, count);
    else
      Spill().append(count, c);
    size_ += count;
    return *this;
  }
  void insert(std::size_t at, std::size_t count, char c) {
    Spill().insert(at, count, c);
    size_ += count;
  }

 private:
  static constexpr std::size_t kInline = 120;

  bool onHeap() const { return heapUsed_; }
  const char* data() const { return heapUsed_ ? heap_.data() : inline_; }
  std::string& Spill() {
    if (!heapUsed_) {
      heap_.assign(inline_, size_);
      heapUsed_ = true;
    }
    return heap_;
  }

  char inline_[kInline];
  std::size_t size_ = 0;
  bool heapUsed_ = false;
  std::string heap_;
};

}  // namespace manovo2
