// A text under construction that stays on the stack while it is short, as
// nearly every field text is, and moves to the heap only when it grows.
#pragma once

#include <algorithm>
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
  std::string_view view() const { return {data_, size_}; }

  // Each writer grows the buffer out of line only when the text outgrows
  // it, so that the common short path inlines into the layouts.
  TextBuilder& operator+=(char c) {
    Reserve(1);
    data_[size_++] = c;
    return *this;
  }
  TextBuilder& operator+=(std::string_view text) { return append(text); }

  TextBuilder& append(std::string_view text) {
    Reserve(text.size());
    std::memcpy(data_ + size_, text.data(), text.size());
    size_ += text.size();
    return *this;
  }
  TextBuilder& append(std::size_t count, char c) {
    Reserve(count);
    std::memset(data_ + size_, c, count);
    size_ += count;
    return *this;
  }
  // Appends the first `count` characters of `text`, which has at least
  // kChunk readable bytes: a copy of fixed size, a few moves instead of a
  // call, for the short digit runs of a field text.
  template <std::size_t kChunk>
  TextBuilder& appendFromChunk(const char* text, std::size_t count) {
    if (count > kChunk) return append(std::string_view(text, count));
    Reserve(kChunk);
    std::memcpy(data_ + size_, text, kChunk);
    size_ += count;
    return *this;
  }
  void insert(std::size_t at, std::size_t count, char c) {
    Reserve(count);
    std::memmove(data_ + at + count, data_ + at, size_ - at);
    std::memset(data_ + at, c, count);
    size_ += count;
  }
  // Keeps the first `length` characters.
  void truncate(std::size_t length) { size_ = std::min(length, size_); }

  // The text as a string. A short one, as a field text nearly always is,
  // fits the string's own buffer and is copied there in one fixed-size
  // move (the inline buffer is always readable that far) instead of a
  // library call.
  std::string str() const {
    std::string text(kShortString, '\0');
    if (size_ > kShortString) {
      text.assign(data_, size_);
    } else {
      std::memcpy(text.data(), data_, kShortString);
      text.resize(size_);
    }
    return text;
  }

 private:
  static constexpr std::size_t kInline = 120;
  static constexpr std::size_t kShortString = 15;  // std::string's own buffer
  static_assert(kShortString <= kInline);

  void Reserve(std::size_t count) {
    if (count > capacity_ - size_) Grow(count);
  }
  [[gnu::noinline]] void Grow(std::size_t count) {
    const std::size_t capacity = std::max(2 * capacity_, size_ + count);
    std::string grown(capacity, '\0');
    std::memcpy(grown.data(), data_, size_);
    heap_.swap(grown);
    data_ = heap_.data();
    capacity_ = capacity;
  }

  char inline_[kInline];
  char* data_ = inline_;
  std::size_t size_ = 0;
  std::size_t capacity_ = kInline;
  std::string heap_;
};

}  // namespace manovo2
