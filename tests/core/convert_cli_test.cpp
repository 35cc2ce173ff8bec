// manovo2-convert: in-process runs for the output forms, and real processes
// for exit codes and the streams they write.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "convert_cli.h"
#include "number_locale.h"

namespace manovo2 {
namespace {

struct Result {
  int status;
  std::string out;
  std::string err;
};

Result RunInProcess(const std::vector<std::string>& args, const std::string& input = "") {
  SetCurrentNumberLocale(NumberLocale{});
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = RunConvert(args, in, out, err);
  return {status, out.str(), err.str()};
}

std::string TsvLine(int tag, const char* name, const char* text) {
  return std::to_string(tag) + "\t" + name + "\t" + text + "\n";
}

TEST(ConvertCli, TsvOfOneAtmosphere) {
  const Result run = RunInProcess({"--tsv", "1", "atmA"});
  EXPECT_EQ(run.status, kExitOk);
  const std::string expected = TsvLine(1, "TorrA", "760") + TsvLine(2, "hPaA", "1013.3") +
                               TsvLine(3, "kPaA", "101.33") + TsvLine(4, "MPaA", "0.10133") +
                               TsvLine(5, "psiA", "14.696") + TsvLine(6, "mmH2OA", "10342") +
                               TsvLine(7, "atmA", "1") + TsvLine(8, "TorrG", "0") + TsvLine(9, "hPaG", "0") +
                               TsvLine(10, "kPaG", "0") + TsvLine(11, "MPaG", "0") + TsvLine(12, "psiG", "0") +
                               TsvLine(13, "mmH2OG", "0") + TsvLine(14, "atmG", "0") +
                               TsvLine(15, "PaA", "1.0133E005") + TsvLine(16, "PaG", "0") +
                               TsvLine(17, "kgcm2A", "1.0332") + TsvLine(18, "kgcm2G", "0");
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "");
}

TEST(ConvertCli, TypedFieldKeepsTheTextAsTyped) {
  const Result run = RunInProcess({"--tsv", "--exp", "--plus", "  1.50 ", "psiA"});
  EXPECT_NE(run.out.find(TsvLine(5, "psiA", "  1.50 ")), std::string::npos);
  const Result zero = RunInProcess({"--tsv", "--exp", "--plus", "0", "PaA"});
  for (const auto& [tag, name] : std::vector<std::pair<int, const char*>>{
           {1, "TorrA"}, {2, "hPaA"}, {7, "atmA"}, {17, "kgcm2A"}}) {
    EXPECT_NE(zero.out.find(TsvLine(tag, name, "0.00E+000")), std::string::npos) << name;
  }
  EXPECT_NE(zero.out.find(TsvLine(15, "PaA", "0")), std::string::npos);
}

TEST(ConvertCli, TableInScreenOrder) {
  const Result run = RunInProcess({"-1", "atmG"});
  EXPECT_EQ(run.status, kExitOk);
  std::istringstream lines(run.out);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_EQ(first.rfind("TorrA", 0), 0u);
  EXPECT_NE(first.find("TorrG"), std::string::npos);
  EXPECT_NE(first.find("-760"), std::string::npos);
  EXPECT_EQ(second.rfind("PaA", 0), 0u);
  EXPECT_NE(second.find("-1.0133E005"), std::string::npos);
}

TEST(ConvertCli, FailuresAndUsage) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;
  };
  const Case cases[] = {
      {{"1x", "kPaA"}, kExitFailed, "\"1x\"\r\n\r\nは数値ではありません。\n"},
      {{"1e4930", "MPaA"}, kExitFailed, "'1e4930' は変換できる範囲を超えています\n"},
      {{"--plain-format", "%d", "1", "kPaA"}, kExitFailed,
       "書式文字列 '%d' は正しくないか引数の型と一致しません\n"},
      {{"--exp", "--exp-format=%3.3e kPa", "1", "kPaA"}, kExitFailed, "'+000 kPa' は整数ではありません\n"},
      {{"1", "kPa"}, kExitUsage, "manovo2-convert: unknown unit 'kPa' (try --help)\n"},
      {{"1"}, kExitUsage, "manovo2-convert: expected VALUE and UNIT (try --help)\n"},
      {{"--frobnicate", "1", "kPaA"}, kExitUsage, "manovo2-convert: unknown option --frobnicate (try --help)\n"},
      {{"--exp-format"}, kExitUsage, "manovo2-convert: --exp-format needs a value (try --help)\n"},
      {{"--batch", "1", "kPaA"}, kExitUsage,
       "manovo2-convert: --batch reads its values from standard input (try --help)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const Result run = RunInProcess(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(ConvertCli, DoubleDashEndsOptions) {
  EXPECT_EQ(RunInProcess({"--", "--tsv", "kPaA"}).status, kExitFailed);
  EXPECT_EQ(RunInProcess({"--tsv", "--", "-5", "kPaA"}).status, kExitOk);
}

TEST(ConvertCli, BatchGoesOnAfterAFailedLine) {
  const Result run = RunInProcess({"--batch"}, "1\tatmA\r\n1x\tkPaA\nnounit\n0\t16\n");
  EXPECT_EQ(run.status, kExitFailed);
  std::vector<std::string> lines;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 19u + 1u + 1u + 19u);
  EXPECT_EQ(lines[0], "1\tTorrA\t760");
  EXPECT_EQ(lines[18], "");
  EXPECT_EQ(lines[19], "error\t\"1x\"  は数値ではありません。");
  EXPECT_EQ(lines[20], "error\texpected VALUE<TAB>UNIT with a known unit");
  EXPECT_EQ(lines[21 + 6], "7\tatmA\t1");
  EXPECT_EQ(lines[21 + 15], "16\tPaG\t0");
}

TEST(ConvertCli, SettingsFileFormatsApplyAndOptionsWin) {
  const std::string path = testing::TempDir() + "convert_settings.ini";
  std::ofstream(path, std::ios::binary) << "[Setup]\r\nShowExpFormat=1\r\nShowExpZeroSuppress=257\r\n"
                                           "exponentdigits_str=\"%4.4e\"\r\n";
  const Result fromFile = RunInProcess({"--tsv", "--settings", path, "1", "atmA"});
  EXPECT_NE(fromFile.out.find(TsvLine(3, "kPaA", "1.013E2")), std::string::npos) << fromFile.out;
  const Result overridden = RunInProcess({"--tsv", "--settings=" + path, "--exp-format", "%3.3e", "1", "atmA"});
  EXPECT_NE(overridden.out.find(TsvLine(3, "kPaA", "1.01E2")), std::string::npos) << overridden.out;
  const Result missing = RunInProcess({"--tsv", "--settings", path + ".absent", "1", "atmA"});
  EXPECT_NE(missing.out.find(TsvLine(3, "kPaA", "101.33")), std::string::npos);
}

// The real program: exit status and which stream carries what.
Result RunProcess(const std::string& arguments) {
  const std::string errFile = testing::TempDir() + "convert_err.txt";
  const std::string command = std::string(MANOVO2_CONVERT_PATH) + " " + arguments + " 2>" + errFile;
  FILE* pipe = popen(command.c_str(), "r");
  Result run{-1, {}, {}};
  std::array<char, 4096> buffer;
  for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) run.out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream err(errFile);
  run.err.assign(std::istreambuf_iterator<char>(err), {});
  return run;
}

TEST(ConvertCliProcess, ExitStatusesAndStreams) {
  const Result ok = RunProcess("--tsv 1 atmA");
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.out.substr(0, 12), "1\tTorrA\t760\n");
  EXPECT_EQ(ok.err, "");

  const Result bad = RunProcess("1x kPaA");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, "");
  EXPECT_NE(bad.err.find("は数値ではありません。"), std::string::npos);

  const Result usage = RunProcess("1");
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.out, "");

  const Result help = RunProcess("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: manovo2-convert", 0), 0u);
}

}  // namespace
}  // namespace manovo2
