// A folder of the test's own under the temporary folder, removed with its
// contents at the end unless MANOVO2_KEEP_TEST_FOLDERS is set (to read the
// logs of a failed run).
#pragma once

#include <filesystem>
#include <string_view>

namespace manovo2::testing_support {

class TempFolder {
 public:
  // Throws std::runtime_error when no folder can be made.
  explicit TempFolder(std::string_view prefix = "manovo2-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace manovo2::testing_support
