#include "app/convert_options.h"

#include <functional>
#include <string_view>

#include "core/format_digits.h"

namespace manovo2 {

const char* const kConvertHelp =
    "Usage: manovo2-convert [options] VALUE UNIT [TARGET]\n"
    "       manovo2-convert [options] --batch < lines of VALUE UNIT\n"
    "\n"
    "Prints the eighteen field texts of the Manovo2 window after VALUE is typed\n"
    "into UNIT's field, or only the text of the field TARGET when it is given.\n"
    "UNIT and TARGET are field labels without brackets, in any case:\n"
    "  TorrA mmHgA PaA hPaA kPaA MPaA psiA mmH2OA atmA kgcm2A\n"
    "  TorrG mmHgG PaG hPaG kPaG MPaG psiG mmH2OG atmG kgcm2G\n"
    "or a field tag from 1 to 18.\n"
    "\n"
    "Options:\n"
    "  --tsv               print 'tag<TAB>label<TAB>text' lines in tag order\n"
    "  --exp               exponent style\n"
    "  --plus              '+' before non-negative exponents (exponent style)\n"
    "  --zero-suppress     exponents without leading zeros (exponent style)\n"
    "  --plain-format F    plain-style format string (default \"%-4.5g\")\n"
    "  --exp-format F      exponent-style format string (default \"%3.3e\")\n"
    "  --digits N          significant digits (2 to 18) of both formats, set into\n"
    "                      their one g or e directive as the window's display-\n"
    "                      format dialog sets them\n"
    "  --settings FILE     take the display settings from a Manovo2 settings file;\n"
    "                      options given here win\n"
    "  --batch             convert 'VALUE UNIT' lines from standard input (blanks\n"
    "                      or tabs between the two, blank lines skipped, lines of\n"
    "                      at most 65536 bytes); each gives a TSV block and an\n"
    "                      empty line, or 'error<TAB>line N: message'\n"
    "  --help              show this text\n"
    "  --version           show the version\n"
    "\n"
    "Exit status: 0 success, 1 a value or format failed or the output could not\n"
    "be written, 2 usage error.\n";

const char* const kConvertVersion = MANOVO2_VERSION;

namespace {

struct FlagOption {
  std::string_view name;
  std::function<void(ConvertOptions&)> apply;
};

// Digits outside 2..18 (or no number) are kept as 0, which the converter
// refuses with a usage error.
int ParseDigits(const std::string& text) {
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int digits = std::stoi(text);
  return digits >= kMinSignificantDigits && digits <= kMaxSignificantDigits ? digits : 0;
}

struct ValueOption {
  std::string_view name;
  std::function<void(ConvertOptions&, const std::string&)> apply;
};

const FlagOption kFlags[] = {
    {"--tsv", [](ConvertOptions& o) { o.tsv = true; }},
    {"--exp", [](ConvertOptions& o) { o.display.exponentStyle = true; }},
    {"--plus", [](ConvertOptions& o) { o.display.plusSign = true; }},
    {"--zero-suppress", [](ConvertOptions& o) { o.display.zeroSuppress = true; }},
    {"--batch", [](ConvertOptions& o) { o.batch = true; }},
    {"--help", [](ConvertOptions& o) { o.help = true; }},
    {"--version", [](ConvertOptions& o) { o.version = true; }},
    {"-h", [](ConvertOptions& o) { o.help = true; }},
};

const ValueOption kValued[] = {
    {"--plain-format", [](ConvertOptions& o, const std::string& v) { o.display.significantFormat = v; }},
    {"--exp-format", [](ConvertOptions& o, const std::string& v) { o.display.exponentFormat = v; }},
    {"--settings", [](ConvertOptions& o, const std::string& v) { o.settingsFile = v; }},
    {"--digits", [](ConvertOptions& o, const std::string& v) { o.display.digits = ParseDigits(v); }},
};

const ValueOption* FindValued(std::string_view word, std::string_view& inlineValue, bool& hasInline) {
  for (const ValueOption& option : kValued) {
    if (word == option.name) {
      hasInline = false;
      return &option;
    }
    if (word.size() > option.name.size() && word.substr(0, option.name.size()) == option.name &&
        word[option.name.size()] == '=') {
      hasInline = true;
      inlineValue = word.substr(option.name.size() + 1);
      return &option;
    }
  }
  return nullptr;
}

const FlagOption* FindFlag(std::string_view word) {
  for (const FlagOption& option : kFlags) {
    if (word == option.name) return &option;
  }
  return nullptr;
}

}  // namespace

ParsedOptions ParseConvertOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  ConvertOptions& options = parsed.options;
  std::vector<std::string> positional;
  bool optionsEnded = false;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      positional.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    if (const FlagOption* flag = FindFlag(word)) {
      flag->apply(options);
      continue;
    }
    std::string_view inlineValue;
    bool hasInline = false;
    if (const ValueOption* valued = FindValued(word, inlineValue, hasInline)) {
      if (hasInline) {
        valued->apply(options, std::string(inlineValue));
      } else if (i + 1 < args.size()) {
        valued->apply(options, args[++i]);
      } else {
        parsed.usageError = word + " needs a value";
        return parsed;
      }
      continue;
    }
    if (word.rfind("--", 0) == 0) {
      parsed.usageError = "unknown option " + word;
      return parsed;
    }
    positional.push_back(word);  // "-1", "-.5": a negative value
  }

  if (options.help || options.version) return parsed;
  if (options.batch) {
    if (!positional.empty()) parsed.usageError = "--batch reads its values from standard input";
    return parsed;
  }
  if (positional.size() != 2 && positional.size() != 3) {
    parsed.usageError = "expected VALUE and UNIT";
    return parsed;
  }
  options.value = positional[0];
  options.unit = positional[1];
  if (positional.size() == 3) options.targetUnit = positional[2];
  return parsed;
}

}  // namespace manovo2
