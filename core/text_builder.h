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

  // Each writer below takes the inline path when the text stays short and
  // leaves the rest to an out-of-line twin, so that the short path inlines.
  TextBuilder& operator+=(char c) {
    if (!FitsInline(1)) return AppendSpilled(std::string_view(&c, 1));
    inline_[size_++] = c;
    return *this;
  }
  TextBuilder& operator+=(std::string_view text) { return append(text); }

  TextBuilder& append(std::string_view text) {
    if (!FitsInline(text.size())) return AppendSpilled(text);
    std::memcpy(inline_ + size_, text.data(), text.size());
    size_ += text.size();
    return *this;
  }
  TextBuilder& append(std::size_t count, char c) {
    if (!FitsInline(count)) return AppendSpilled(count, c);
    std::memset(inline_ + size_, c, count);
    size_ += count;
    return *this;
  }
  void insert(std::size_t at, std::size_t count, char c) {
    if (FitsInline(count)) {
      std::memmove(inline_ + at + count, inline_ + at, size_ - at);
      std::memset(inline_ + at, c, count);
    } else {
      Spill().insert(at, count, c);
    }
    size_ += count;
  }
  // Keeps the first `length` characters.
  void truncate(std::size_t length) {
    if (heapUsed_) heap_.resize(length);
    size_ = length;
  }

 private:
  static constexpr std::size_t kInline = 120;

  bool FitsInline(std::size_t count) const { return !heapUsed_ && count <= kInline - size_; }
  const char* data() const { return heapUsed_ ? heap_.data() : inline_; }
  std::string& Spill() {
    if (!heapUsed_) {
      heap_.assign(inline_, size_);
      heapUsed_ = true;
    }
    return heap_;
  }
  [[gnu::noinline]] TextBuilder& AppendSpilled(std::string_view text) {
    Spill().append(text);
    size_ += text.size();
    return *this;
  }
  [[gnu::noinline]] TextBuilder& AppendSpilled(std::size_t count, char c) {
    Spill().append(count, c);
    size_ += count;
    return *this;
  }

  char inline_[kInline];
  std::size_t size_ = 0;
  bool heapUsed_ = false;
  std::string heap_;
};

}  // namespace manovo2
