#include "convert_cli.h"

#include <array>
#include <istream>
#include <ostream>

#include "conversion_error.h"
#include "convert_options.h"
#include "parse.h"
#include "settings/settings_file.h"
#include "units.h"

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
  if (!TryParseNumber(value, locale.DecimalMark, number)) {
    result.error = NotANumberMessage(value);
    return result;
  }
  std::optional<Extended> pa;
  try {
    pa = ToAbsolutePa(tag, number);
  } catch (const ArithmeticOverflow&) {
    result.error = "'" + value + "' は変換できる範囲を超えています";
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
  if (cell.size() < 28) cell.resize(28, ' ');
  else cell += "  ";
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

int RunBatch(const DisplayOptions& display, std::istream& in, std::ostream& out) {
  int status = kExitOk;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t tab = line.find('\t');
    const int tag = tab == std::string::npos ? 0 : FindFieldTag(line.substr(tab + 1));
    Conversion conversion;
    if (tag == 0) conversion.error = "expected VALUE<TAB>UNIT with a known unit";
    else conversion = Convert(line.substr(0, tab), tag, display);
    if (!conversion.error.empty()) {
      out << "error\t" << OneLine(conversion.error) << '\n';
      status = kExitFailed;
      continue;
    }
    WriteTsv(out, conversion.texts);
    out << '\n';
  }
  return status;
}

// Defaults, then the settings file when given, then the command line.
DisplayOptions ResolveDisplay(const ConvertOptions& options) {
  DisplayOptions display;
  if (options.settingsFile) display = LoadDisplayOptions(SettingsFile(*options.settingsFile));
  const DisplayOverrides& given = options.display;
  display.ShowExpFormat = given.exponentStyle.value_or(display.ShowExpFormat);
  display.ShowExpPlusSign = given.plusSign.value_or(display.ShowExpPlusSign);
  display.ShowExpZeroSuppress = given.zeroSuppress.value_or(display.ShowExpZeroSuppress);
  display.SignificantFormat = given.significantFormat.value_or(display.SignificantFormat);
  display.ExponentFormat = given.exponentFormat.value_or(display.ExponentFormat);
  return display;
}

int Usage(std::ostream& err, const std::string& problem) {
  err << "manovo2-convert: " << problem << " (try --help)\n";
  return kExitUsage;
}

}  // namespace

int RunConvert(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  const ParsedOptions parsed = ParseConvertOptions(args);
  if (!parsed.usageError.empty()) return Usage(err, parsed.usageError);
  const ConvertOptions& options = parsed.options;
  if (options.help) {
    out << kConvertHelp;
    return kExitOk;
  }
  const DisplayOptions display = ResolveDisplay(options);
  if (options.batch) return RunBatch(display, in, out);

  const int tag = FindFieldTag(options.unit);
  if (tag == 0) return Usage(err, "unknown unit '" + options.unit + "'");
  const Conversion conversion = Convert(options.value, tag, display);
  if (!conversion.error.empty()) {
    err << conversion.error << '\n';
    return kExitFailed;
  }
  if (options.tsv) WriteTsv(out, conversion.texts);
  else WriteTable(out, conversion.texts);
  return kExitOk;
}

}  // namespace manovo2
