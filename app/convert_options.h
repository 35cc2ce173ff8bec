// Command-line options of manovo2-convert.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/format_value.h"

namespace manovo2 {

// Display choices given on the command line; unset ones come from the
// settings file (--settings) or the defaults.
struct DisplayOverrides {
  std::optional<bool> exponentStyle;
  std::optional<bool> plusSign;
  std::optional<bool> zeroSuppress;
  std::optional<std::string> significantFormat;
  std::optional<std::string> exponentFormat;
  // Significant digits for both styles, set into their formats as the
  // display-format dialog's digit boxes set them.
  std::optional<int> digits;
};

struct ConvertOptions {
  DisplayOverrides display;
  bool tsv = false;
  bool batch = false;
  bool help = false;
  bool version = false;
  std::optional<std::string> settingsFile;
  std::string value;
  std::string unit;
  std::optional<std::string> targetUnit;  // print only this field's text
};

struct ParsedOptions {
  ConvertOptions options;
  std::string usageError;  // empty when the arguments were fine
};

// "--" ends the options; a word that starts with "-" and is not a known
// option is taken as a value, so "-1 atmG" reads as -1 in atmG.
ParsedOptions ParseConvertOptions(const std::vector<std::string>& args);

extern const char* const kConvertHelp;
// The project's version, as `manovo2-convert --version` prints it.
extern const char* const kConvertVersion;

}  // namespace manovo2
