#include "app/convert_cli.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>

#include "app/convert_batch.h"
#include "app/convert_options.h"
#include "core/conversion_error.h"
#include "core/format_digits.h"
#include "core/message_template.h"
#include "core/parse.h"
#include "core/units.h"
#include "core/utf8.h"
#include "settings/display_settings.h"
#include "settings/settings_file.h"

namespace manovo2 {
namespace {

using ShownTexts = std::array<std::string, kFieldCount>;

struct Conversion {
  ShownTexts texts;
  std::string error;  // empty on success
};

// What the window shows after `value` is typed into the field of `tag`:
// that field keeps the typed text, the others show the converted values.
Conversion Convert(const std::string& value, int tag, const DisplayOptions& display) {
  Conversion result;
  const NumberLocale& locale = CurrentNumberLocale();
  Extended number = 0.0L;
  if (!TryParseNumber(value, locale.decimalMark, number)) {
    result.error = NotANumberMessage(ShortEcho(value));
    return result;
  }
  std::optional<Extended> pa;
  try {
    pa = ToAbsolutePa(tag, number);
  } catch (const ArithmeticOverflow&) {
    result.error = FillIn(kOutOfRangeMessage, ShortEcho(value));
    return result;
  }
  FieldTexts fields = FormatAllFields(ComputeAllUnits(pa.value_or(0.0L)), display, locale, tag);
  if (fields.failedTag != 0) {
    result.error = fields.error;
    return result;
  }
  result.texts = std::move(fields.texts);
  result.texts[tag - 1] = value;
  return result;
}

void WriteTsv(std::ostream& out, const ShownTexts& texts) {
  std::string block;
  for (const PressureField& field : FieldTable) {
    block += std::to_string(field.tag);
    block += '\t';
    block += field.name;
    block += '\t';
    block += texts[field.tag - 1];
    block += '\n';
  }
  out << block;
}

std::string PaddedCell(std::string_view name, const std::string& text) {
  std::string cell(name);
  cell.resize(8, ' ');
  cell += text;
  if (cell.size() < 28)
    cell.resize(28, ' ');
  else
    cell += "  ";
  return cell;
}

void WriteTable(std::ostream& out, const ShownTexts& texts) {
  for (const auto& row : kScreenRows) {
    const PressureField& absolute = FieldTable[row[0] - 1];
    const PressureField& gauge = FieldTable[row[1] - 1];
    std::string line = PaddedCell(absolute.name, texts[row[0] - 1]);
    line += gauge.name;
    line.resize(line.size() + 8 - gauge.name.size(), ' ');
    line += texts[row[1] - 1];
    out << line << '\n';
  }
}

// Error lines stay on one line in batch output.
std::string OneLine(std::string message) {
  for (std::size_t at = 0; (at = message.find("\r\n", at)) != std::string::npos;) message.replace(at, 2, " ");
  for (char& c : message) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return message;
}

// One batch line: its block of field lines, or an error naming the line.
Conversion ConvertBatchLine(std::string_view line, const DisplayOptions& display) {
  Conversion conversion;
  const std::vector<std::string_view> words = BatchWords(line);
  if (words.size() != 2) {
    conversion.error = "expected VALUE and UNIT";
    return conversion;
  }
  const int tag = FindFieldTag(words[1]);
  if (tag == 0) {
    conversion.error = "unknown unit '" + ShortEcho(words[1]) + "'";
    return conversion;
  }
  return Convert(std::string(words[0]), tag, display);
}

int RunBatch(const DisplayOptions& display, MessageLanguage language, std::istream& in, std::ostream& out,
             std::ostream& err) {
  int status = kExitOk;
  std::string line;
  long lineNumber = 0;
  // Once the output fails nothing more can be reported there: stop reading.
  for (BatchLine read; out && (read = ReadBatchLine(in, line, kMaxBatchLineBytes)) != BatchLine::kEnd;) {
    if (read == BatchLine::kReadError) {
      err << kConvertPrefix << "read error: " << line << '\n';
      return kExitFailed;
    }
    ++lineNumber;
    Conversion conversion;
    if (read == BatchLine::kTooLong) {
      conversion.error = "longer than " + std::to_string(kMaxBatchLineBytes) + " bytes";
    } else if (BatchWords(line).empty()) {
      continue;  // blank lines only space the input out
    } else {
      conversion = ConvertBatchLine(line, display);
    }
    if (!conversion.error.empty()) {
      out << "error\tline " << lineNumber << ": " << OneLine(InLanguage(conversion.error, language)) << '\n';
      status = kExitFailed;
      continue;
    }
    WriteTsv(out, conversion.texts);
    out << '\n';
  }
  return status;
}

// The formats with --digits set into them; a usage problem when a format
// has no one g or e directive to take them (the dialog's digit box is
// disabled for it).
std::string ApplyDigits(DisplayOptions& display, std::optional<int> digits) {
  if (!digits) return {};
  if (*digits == 0) return "--digits needs a number from 2 to 18";
  for (std::string* format : {&display.significantFormat, &display.exponentFormat}) {
    const std::optional<std::string> rewritten = WithFormatDigits(*format, *digits);
    if (!rewritten) return "--digits: the format '" + ShortEcho(*format) + "' is not one g or e directive";
    *format = *rewritten;
  }
  return {};
}

// Defaults, then the settings file when given, then the command line.
DisplayOptions ResolveDisplay(const ConvertOptions& options) {
  DisplayOptions display = DefaultDisplayOptions();
  if (options.settingsFile) display = LoadDisplayOptions(SettingsFile(*options.settingsFile));
  const DisplayOverrides& given = options.display;
  display.showExpFormat = given.exponentStyle.value_or(display.showExpFormat);
  display.showExpPlusSign = given.plusSign.value_or(display.showExpPlusSign);
  display.showExpZeroSuppress = given.zeroSuppress.value_or(display.showExpZeroSuppress);
  display.significantFormat = given.significantFormat.value_or(display.significantFormat);
  display.exponentFormat = given.exponentFormat.value_or(display.exponentFormat);
  return display;
}

int Usage(std::ostream& err, const std::string& problem) {
  err << kConvertPrefix << problem << " (try --help)\n";
  return kExitUsage;
}

// A settings file that was asked for must be there and be one: silent
// defaults would hide a typing mistake.
std::string UnreadableSettings(const ConvertOptions& options) {
  if (!options.settingsFile) return {};
  const std::string problem = SettingsFileProblem(*options.settingsFile);
  if (problem.empty()) return {};
  return "cannot read the settings file '" + *options.settingsFile + "': " + problem;
}

// Output that did not reach its file is a failure, as in the coreutils.
int FinishOutput(int status, std::ostream& out, std::ostream& err) {
  if (out) {
    errno = 0;
    out.flush();
  }
  if (out) return status;
  const int error = errno;
  err << kConvertPrefix << "write error";
  if (error != 0) err << ": " << std::strerror(error);
  err << '\n';
  return kExitFailed;
}

int RunOptions(const ConvertOptions& options, MessageLanguage language, std::istream& in, std::ostream& out,
               std::ostream& err) {
  if (options.help) {
    out << kConvertHelp;
    return kExitOk;
  }
  if (options.version) {
    out << "manovo2-convert " << kConvertVersion << '\n';
    return kExitOk;
  }
  if (const std::string problem = UnreadableSettings(options); !problem.empty()) return Usage(err, problem);
  DisplayOptions display = ResolveDisplay(options);
  if (const std::string problem = ApplyDigits(display, options.display.digits); !problem.empty())
    return Usage(err, problem);
  if (options.batch) return RunBatch(display, language, in, out, err);

  const int tag = FindFieldTag(options.unit);
  if (tag == 0) return Usage(err, "unknown unit '" + ShortEcho(options.unit) + "'");
  const int target = options.targetUnit ? FindFieldTag(*options.targetUnit) : 0;
  if (options.targetUnit && target == 0) return Usage(err, "unknown unit '" + ShortEcho(*options.targetUnit) + "'");
  const Conversion conversion = Convert(options.value, tag, display);
  if (!conversion.error.empty()) {
    err << kConvertPrefix << OneLine(InLanguage(conversion.error, language)) << '\n';
    return kExitFailed;
  }
  if (target != 0)
    out << conversion.texts[target - 1] << '\n';
  else if (options.tsv)
    WriteTsv(out, conversion.texts);
  else
    WriteTable(out, conversion.texts);
  return kExitOk;
}

}  // namespace

std::string ShortEcho(std::string_view text) {
  if (text.size() <= kMaxEchoedBytes) return std::string(text);
  return std::string(Utf8Prefix(text, kMaxEchoedBytes)) + "...";
}

int RunConvert(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
               MessageLanguage language) {
  const ParsedOptions parsed = ParseConvertOptions(args);
  if (!parsed.usageError.empty()) return Usage(err, parsed.usageError);
  return FinishOutput(RunOptions(parsed.options, language, in, out, err), out, err);
}

}  // namespace manovo2
