// Command-line options of manovo2-convert.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "format_value.h"

namespace manovo2 {

struct ConvertOptions {
  DisplayOptions display;
  bool tsv = false;
  bool batch = false;
  bool help = false;
  std::optional<std::string> settingsFile;
  std::string value;
  std::string unit;
};

struct ParsedOptions {
  ConvertOptions options;
  std::string usageError;  // empty when the arguments were fine
};

// "--" ends the options; a word that starts with "-" and is not a known
// option is taken as a value, so "-1 atmG" reads as -1 in atmG.
ParsedOptions ParseConvertOptions(const std::vector<std::string>& args);

extern const char* const kConvertHelp;

}  // namespace manovo2
