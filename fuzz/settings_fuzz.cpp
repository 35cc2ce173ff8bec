// The settings reader and writer over any file text, key and value: a read
// never crashes; a write changes exactly one line (or adds one, with the
// section header when it is missing), every other byte of the file stays
// as it was (a UTF-8 byte-order mark stays first), and the value reads
// back.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "settings/profile_text.h"
#include "core/options.h"

using manovo2::fuzz::Check;
namespace profile = manovo2::profile;

namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";
constexpr std::string_view kLineBreaksAndNul{"\r\n\0", 3};

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The keys and values the settings file agrees to write (settings_file.h).
bool IsWritable(std::string_view key, std::string_view value) {
  if (key.empty() || key.find_first_of(kLineBreaksAndNul) != std::string_view::npos ||
      value.find_first_of(kLineBreaksAndNul) != std::string_view::npos) {
    return false;
  }
  return key.find('=') == std::string_view::npos && key.front() != '[' && key.front() != ';' && Trim(key) == key;
}

// The old text with the new line taken out of the updated text, as a write
// that replaced a key line must leave it: the bytes before and after that
// line unchanged, and in between one line holding the same key.
bool OnlyTheKeyLineChanged(std::string_view before, std::string_view after, std::size_t lineBegin, std::size_t lineEnd,
                           std::string_view key) {
  const std::string_view head = after.substr(0, lineBegin);
  const std::string_view tail = after.substr(lineEnd);
  if (!before.starts_with(head) || !before.ends_with(tail) || before.size() < head.size() + tail.size()) {
    return false;
  }
  const std::string_view old = before.substr(head.size(), before.size() - head.size() - tail.size());
  const auto equals = old.find('=');
  return old.find('\n') == std::string_view::npos && equals != std::string_view::npos &&
         profile::EqualsIgnoringAsciiCase(Trim(old.substr(0, equals)), key);
}

// A write that added a key: the updated text less the new line (and its
// CR LF) is the old text, with at most a line ending added to a last line
// that had none, and the section header when it was missing.
bool OnlyALineWasAdded(std::string_view before, std::string_view after, std::size_t lineBegin, std::size_t lineEnd) {
  std::string rest(after.substr(0, lineBegin));
  if (!after.substr(lineEnd).starts_with("\r\n")) return false;
  rest.append(after.substr(lineEnd + 2));
  const std::string header = "[" + std::string(manovo2::kSettingsSection) + "]\r\n";
  for (const std::string& added : {std::string(), std::string("\r\n"), header, "\r\n" + header}) {
    if (rest == std::string(before) + added) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string key = input.ConsumeRandomLengthString(32);
  const std::string value = input.ConsumeRandomLengthString(64);
  const std::string text = input.ConsumeRemainingBytesAsString();
  const std::string_view section = manovo2::kSettingsSection;

  const std::optional<std::string_view> old = profile::FindProfileValue(text, section, key);
  if (!IsWritable(key, value)) return 0;
  // A marker that is nowhere in the old text finds the written line.
  const std::string marker = "\x01\x02\x03";
  if (text.find(marker) != std::string::npos || key.find(marker) != std::string::npos ||
      value.find(marker) != std::string::npos) {
    return 0;
  }
  const std::string written = value + marker;
  const std::string after = profile::SetProfileValue(text, section, key, written);

  const std::size_t at = after.find(marker);
  Check(at != std::string::npos, "the value was not written");
  const std::size_t lineBegin = after.rfind('\n', at) == std::string::npos ? 0 : after.rfind('\n', at) + 1;
  const std::size_t lineEnd = at + marker.size();
  const std::string_view line = std::string_view(after).substr(lineBegin, lineEnd - lineBegin);
  Check(line.size() == key.size() + 1 + written.size() && line[key.size()] == '=' &&
            profile::EqualsIgnoringAsciiCase(line.substr(0, key.size()), key) && line.ends_with("=" + written),
        "the written line is not key=value");
  Check(old ? OnlyTheKeyLineChanged(text, after, lineBegin, lineEnd, key)
            : OnlyALineWasAdded(text, after, lineBegin, lineEnd),
        "bytes outside the written line changed");
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  Check(!text.starts_with(kUtf8Mark) || after.starts_with(kUtf8Mark), "the byte-order mark is no longer first");
  const std::optional<std::string_view> read = profile::FindProfileValue(after, section, key);
  Check(read && *read == profile::RemoveEnclosingQuotes(Trim(written)), "the written value does not read back");
  return 0;
}
