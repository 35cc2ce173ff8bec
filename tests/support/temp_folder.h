// A folder of the test's own under the temporary folder, removed with its
// contents at the end unless MANOVO2_KEEP_TEST_FOLDERS is set (to read the
// logs of a failed run).
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace manovo2::testing_support {

class TempFolder {
 public:
  // Throws std::runtime_error when no folder can be made. The folder is
  // readable by everyone, so a test can act as another user in it.
  explicit TempFolder(std::string_view prefix = "manovo2-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Every name in the folder, hidden ones included.
  std::set<std::string> Entries() const;

 private:
  std::filesystem::path path_;
};

}  // namespace manovo2::testing_support
