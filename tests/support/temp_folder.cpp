#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace manovo2::testing_support {

TempFolder::TempFolder(std::string_view prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  if (std::getenv("MANOVO2_KEEP_TEST_FOLDERS")) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace manovo2::testing_support
