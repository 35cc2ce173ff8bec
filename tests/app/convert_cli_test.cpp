// manovo2-convert: in-process runs for the output forms, and real processes
// for exit codes and the streams they write.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <system_error>

#include "app/convert_batch.h"
#include "app/convert_cli.h"
#include "core/number_locale.h"
#include "settings/settings_file.h"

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
                               TsvLine(5, "psiA", "14.696") + TsvLine(6, "mmH2OA", "10342") + TsvLine(7, "atmA", "1") +
                               TsvLine(8, "TorrG", "0") + TsvLine(9, "hPaG", "0") + TsvLine(10, "kPaG", "0") +
                               TsvLine(11, "MPaG", "0") + TsvLine(12, "psiG", "0") + TsvLine(13, "mmH2OG", "0") +
                               TsvLine(14, "atmG", "0") + TsvLine(15, "PaA", "1.0133E005") + TsvLine(16, "PaG", "0") +
                               TsvLine(17, "kgcm2A", "1.0332") + TsvLine(18, "kgcm2G", "0");
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "");
}

TEST(ConvertCli, TypedFieldKeepsTheTextAsTyped) {
  const Result run = RunInProcess({"--tsv", "--exp", "--plus", "  1.50 ", "psiA"});
  EXPECT_NE(run.out.find(TsvLine(5, "psiA", "  1.50 ")), std::string::npos);
  const Result zero = RunInProcess({"--tsv", "--exp", "--plus", "0", "PaA"});
  for (const auto& [tag, name] :
       std::vector<std::pair<int, const char*>>{{1, "TorrA"}, {2, "hPaA"}, {7, "atmA"}, {17, "kgcm2A"}}) {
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
    std::string err;
  };
  const Case cases[] = {
      {{"1x", "kPaA"}, kExitFailed, "manovo2-convert: \"1x\"  は数値ではありません。\n"},
      {{std::string(40, '7') + "x", "kPaA"},
       kExitFailed,
       "manovo2-convert: \"" + std::string(32, '7') + "...\"  は数値ではありません。\n"},
      {{"1e4930", "MPaA"}, kExitFailed, "manovo2-convert: '1e4930' は変換できる範囲を超えています\n"},
      {{"--plain-format", "%d", "1", "kPaA"},
       kExitFailed,
       "manovo2-convert: 書式文字列 '%d' は正しくないか引数の型と一致しません\n"},
      {{"--exp", "--exp-format=%3.3e kPa", "1", "kPaA"},
       kExitFailed,
       "manovo2-convert: '+000 kPa' は整数ではありません\n"},
      {{"1", "kPa"}, kExitUsage, "manovo2-convert: unknown unit 'kPa' (try --help)\n"},
      {{"1", "kPaA", "kPa"}, kExitUsage, "manovo2-convert: unknown unit 'kPa' (try --help)\n"},
      {{"1", "kPaA", "PaA", "PaG"}, kExitUsage, "manovo2-convert: expected VALUE and UNIT (try --help)\n"},
      {{"--settings", "/nonexistent/m.ini", "1", "kPaA"},
       kExitUsage,
       "manovo2-convert: cannot read the settings file '/nonexistent/m.ini': No such file or directory "
       "(try --help)\n"},
      {{"1"}, kExitUsage, "manovo2-convert: expected VALUE and UNIT (try --help)\n"},
      {{"--frobnicate", "1", "kPaA"}, kExitUsage, "manovo2-convert: unknown option --frobnicate (try --help)\n"},
      {{"--exp-format"}, kExitUsage, "manovo2-convert: --exp-format needs a value (try --help)\n"},
      {{"--batch", "1", "kPaA"},
       kExitUsage,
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

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ConvertCli, BatchGoesOnAfterAFailedLine) {
  const Result run = RunInProcess({"--batch"}, "1\tatmA\r\n1x\tkPaA\nnounit\n0\t16\n2 kPaA PaA\n");
  EXPECT_EQ(run.status, kExitFailed);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 19u + 1u + 1u + 19u + 1u);
  EXPECT_EQ(lines[0], "1\tTorrA\t760");
  EXPECT_EQ(lines[18], "");
  EXPECT_EQ(lines[19], "error\tline 2: \"1x\"  は数値ではありません。");
  EXPECT_EQ(lines[20], "error\tline 3: expected VALUE and UNIT");
  EXPECT_EQ(lines[21 + 6], "7\tatmA\t1");
  EXPECT_EQ(lines[21 + 15], "16\tPaG\t0");
  EXPECT_EQ(lines[40], "error\tline 5: expected VALUE and UNIT");
}

TEST(ConvertCli, BatchSplitsAtBlanksAndSkipsBlankLines) {
  const Result run = RunInProcess({"--batch"}, "\n  1   atmA  \n\t\n \r\n5\t \tkPaG\r\n\n1 kpa\n");
  EXPECT_EQ(run.status, kExitFailed);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 19u + 19u + 1u) << run.out;
  EXPECT_EQ(lines[6], "7\tatmA\t1");
  EXPECT_EQ(lines[19 + 9], "10\tkPaG\t5");
  EXPECT_EQ(lines[38], "error\tline 7: unknown unit 'kpa'");
}

TEST(ConvertCli, OverlongBatchLineIsReportedByNumberAndSkipped) {
  const std::string longValue(kMaxBatchLineBytes + 1, '7');
  const std::string input = "1 atmA\n" + longValue + " kPaA\n" + std::string(50, '7') + "x PaA\n5 kPaG";
  const Result run = RunInProcess({"--batch"}, input);
  EXPECT_EQ(run.status, kExitFailed);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 19u + 1u + 1u + 19u) << run.out.substr(0, 2000);
  EXPECT_EQ(lines[19], "error\tline 2: longer than 65536 bytes");
  EXPECT_EQ(lines[20], "error\tline 3: \"" + std::string(32, '7') + "...\"  は数値ではありません。");
  EXPECT_EQ(lines[21 + 9], "10\tkPaG\t5");
}

TEST(ConvertCli, TargetUnitPrintsOnlyThatField) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"1", "atmA", "kPaA"}, "101.33\n"},
      {{"--tsv", "1", "atmA", "kPaA"}, "101.33\n"},
      {{"-1", "atmG", "mmHgA"}, "0\n"},
      {{"--exp", "1", "atmA", "15"}, "1.01E005\n"},
      {{" 2.50", "psiA", "PSIA"}, " 2.50\n"},
      // A precision above 18 of any length falls back to 15 digits.
      {{"--plain-format", "%-4.10000g", "1", "atmA", "kPaA"}, "101.325\n"},
      {{"--exp", "--exp-format", "%.10000e", "1", "atmA", "kPaA"}, "1.01325000000000E002\n"},
  };
  for (const auto& [args, out] : cases) {
    SCOPED_TRACE(args[1]);
    const Result run = RunInProcess(args);
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.out, out);
  }
}

TEST(ConvertBatch, ReadKeepsAtMostTheCapOfALongLine) {
  std::istringstream in("ab\n" + std::string(1 << 20, 'x') + "\n\nlast");
  std::string line;
  EXPECT_EQ(ReadBatchLine(in, line, 8), BatchLine::kLine);
  EXPECT_EQ(line, "ab");
  EXPECT_EQ(ReadBatchLine(in, line, 8), BatchLine::kTooLong);
  EXPECT_EQ(line, std::string(8, 'x'));
  EXPECT_LE(line.capacity(), 64u);  // the megabyte was never held
  EXPECT_EQ(ReadBatchLine(in, line, 8), BatchLine::kLine);
  EXPECT_EQ(line, "");
  EXPECT_EQ(ReadBatchLine(in, line, 8), BatchLine::kLine);
  EXPECT_EQ(line, "last");
  EXPECT_EQ(ReadBatchLine(in, line, 8), BatchLine::kEnd);
}

TEST(ConvertCli, ShortEchoCutsOnACharacterBoundary) {
  EXPECT_EQ(ShortEcho("1x"), "1x");
  EXPECT_EQ(ShortEcho(std::string(32, 'a')), std::string(32, 'a'));
  EXPECT_EQ(ShortEcho(std::string(33, 'a')), std::string(32, 'a') + "...");
  // "あ" is three bytes: 31 + 3 would cut it after its first byte.
  EXPECT_EQ(ShortEcho(std::string(31, 'a') + "ああ"), std::string(31, 'a') + "...");
}

// A stream whose every write fails, like a full disk.
class FailingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(ConvertCli, FailedWriteIsAnError) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"1", "atmA"}, {"--tsv", "1", "atmA"}, {"--help"}, {"--version"}, {"--batch"}}) {
    SCOPED_TRACE(args[0]);
    std::istringstream in("1 atmA\n2 atmA\n");
    FailingBuffer failing;
    std::ostream out(&failing);
    std::ostringstream err;
    EXPECT_EQ(RunConvert(args, in, out, err), kExitFailed);
    const std::string message = err.str();
    EXPECT_EQ(message.rfind("manovo2-convert: write error", 0), 0u) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  }
}

// Input that fails the way a folder or a closed descriptor fails the
// standard input: the stream's buffer throws once its good lines are read.
class FailingReadBuffer : public std::streambuf {
 public:
  explicit FailingReadBuffer(std::string before) : before_(std::move(before)) {
    setg(before_.data(), before_.data(), before_.data() + before_.size());
  }

 protected:
  int_type underflow() override {
    throw std::ios_base::failure("underflow", std::error_code(EISDIR, std::system_category()));
  }

 private:
  std::string before_;
};

// What was converted before the input failed stays written; the failure is
// one line on standard error, not an abort.
TEST(ConvertCli, ReadErrorInBatchIsOneLineAndExitOne) {
  FailingReadBuffer failing("1 atmA\n");
  std::istream in(&failing);
  std::ostringstream out, err;
  EXPECT_EQ(RunConvert({"--batch"}, in, out, err), kExitFailed);
  EXPECT_EQ(Lines(out.str()).size(), 19u) << out.str();
  EXPECT_EQ(err.str(), "manovo2-convert: read error: Is a directory\n");
}

TEST(ConvertCli, SettingsFileFormatsApplyAndOptionsWin) {
  const std::string path = testing::TempDir() + "convert_settings.ini";
  std::ofstream(path, std::ios::binary) << "[Setup]\r\nShowExpFormat=1\r\nShowExpZeroSuppress=257\r\n"
                                           "exponentdigits_str=\"%4.4e\"\r\n";
  const Result fromFile = RunInProcess({"--tsv", "--settings", path, "1", "atmA"});
  EXPECT_NE(fromFile.out.find(TsvLine(3, "kPaA", "1.013E2")), std::string::npos) << fromFile.out;
  const Result overridden = RunInProcess({"--tsv", "--settings=" + path, "--exp-format", "%3.3e", "1", "atmA"});
  EXPECT_NE(overridden.out.find(TsvLine(3, "kPaA", "1.01E2")), std::string::npos) << overridden.out;
}

// --digits sets both formats as the dialog's digit boxes would, into the
// formats from the settings file or the command line.
TEST(ConvertCli, DigitsSetBothFormats) {
  const struct {
    std::vector<std::string> args;
    std::string text;  // of the Pa absolute field at 1 atm
  } rows[] = {
      {{"--digits", "8"}, "101325"},
      {{"--digits=8", "--exp", "--plus"}, "1.0132500E+005"},
      {{"--digits", "2", "--exp", "--zero-suppress"}, "1.0E5"},
      {{"--digits", "4", "--plain-format", "P=%-9.15g"}, "P=1.013E005"},
      {{"--digits", "18", "--exp", "--exp-format", "%0:e"}, "1.01325000000000000E005"},
  };
  for (const auto& row : rows) {
    std::vector<std::string> args = row.args;
    args.insert(args.end(), {"1", "atmA", "PaA"});
    const Result run = RunInProcess(args);
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, row.text + "\n") << row.args[0];
  }
}

TEST(ConvertCli, DigitsOutOfRangeOrWithoutADirectiveAreUsageErrors) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } rows[] = {
      {{"--digits", "1"}, "--digits needs a number from 2 to 18"},
      {{"--digits", "19"}, "--digits needs a number from 2 to 18"},
      {{"--digits", "8x"}, "--digits needs a number from 2 to 18"},
      {{"--digits", ""}, "--digits needs a number from 2 to 18"},
      {{"--digits", "8", "--plain-format", "%5.2f"}, "--digits: the format '%5.2f' is not one g or e directive"},
      {{"--digits", "8", "--exp-format", "%3.3e %3.3e"},
       "--digits: the format '%3.3e %3.3e' is not one g or e directive"},
  };
  for (const auto& row : rows) {
    std::vector<std::string> args = row.args;
    args.insert(args.end(), {"1", "atmA"});
    const Result run = RunInProcess(args);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.err, "manovo2-convert: " + row.message + " (try --help)\n");
    EXPECT_EQ(run.out, "");
  }
}

// The real program: exit status and which stream carries what. `before`
// runs in the same shell first (a limit, a timeout command).
Result RunProcess(const std::string& arguments, const std::string& before = "") {
  // Named by process: ctest runs the tests of this file side by side.
  const std::string errFile = testing::TempDir() + "convert_err_" + std::to_string(getpid()) + ".txt";
  // The program's own language unless `before` asks for another: the
  // caller's LANG must not change what is compared.
  const std::string command = "export LANG=C.UTF-8; unset LANGUAGE LC_ALL LC_MESSAGES; " + before +
                              std::string(MANOVO2_CONVERT_PATH) + " " + arguments + " 2>" + errFile;
  FILE* pipe = popen(command.c_str(), "r");
  Result run{-1, {}, {}};
  std::array<char, 4096> buffer;
  for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) run.out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream err(errFile);
  run.err.assign(std::istreambuf_iterator<char>(err), {});
  std::remove(errFile.c_str());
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

  const Result version = RunProcess("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "manovo2-convert 0.9.0.11\n");
}

// Writes that fail for a full disk or a closed standard output.
TEST(ConvertCliProcess, FailedWritesExitWithOneLine) {
  const std::string batchInput = testing::TempDir() + "convert_batch_input_" + std::to_string(getpid()) + ".txt";
  std::ofstream input(batchInput);
  for (int i = 0; i < 1000; ++i) input << "1 atmA\n";
  input.close();
  const struct {
    std::string arguments;
    const char* err;
  } cases[] = {
      {"1 atmA >/dev/full", "manovo2-convert: write error: No space left on device\n"},
      {"--tsv 1 atmA >/dev/full", "manovo2-convert: write error: No space left on device\n"},
      {"--help >/dev/full", "manovo2-convert: write error: No space left on device\n"},
      {"--batch <" + batchInput + " >/dev/full", "manovo2-convert: write error: No space left on device\n"},
      {"1 atmA >&-", "manovo2-convert: write error: Bad file descriptor\n"},
      {"--version >&-", "manovo2-convert: write error: Bad file descriptor\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Result run = RunProcess(c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
  }
  std::remove(batchInput.c_str());
}

// Standard input that cannot be read: no abort and no core dump, one line.
TEST(ConvertCliProcess, UnreadableBatchInputExitsWithOneLine) {
  const struct {
    std::string redirection;
    const char* err;
  } cases[] = {
      {"<&-", "manovo2-convert: read error: Bad file descriptor\n"},
      {"</", "manovo2-convert: read error: Is a directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.redirection);
    const Result run = RunProcess("--batch " + c.redirection);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// `| head -1`: once the reader has gone, SIGPIPE ends the converter without
// a word, as it ends other filters, and the shell reports 141. Where the
// signal is ignored the write fails like any other. The README and the man
// page say the same.
TEST(ConvertCliProcess, ReaderOfThePipeGoneEndsAsDocumented) {
  const std::string folder = testing::TempDir() + "convert_pipe_" + std::to_string(getpid());
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  {
    std::ofstream input(folder + "/input");
    for (int i = 0; i < 20000; ++i) input << "1 atmA\n";  // megabytes of output, far more than a pipe holds
  }
  const struct {
    const char* disposition;
    int status;
    const char* err;
  } cases[] = {
      {"trap - PIPE", 128 + SIGPIPE, ""},
      {"trap '' PIPE", 1, "manovo2-convert: write error: Broken pipe\n"},
  };
  // A shell cannot reset a signal that was ignored when it started.
  const auto inherited = std::signal(SIGPIPE, SIG_DFL);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.disposition);
    const std::string command = std::string(c.disposition) + "; { " MANOVO2_CONVERT_PATH " --batch <" + folder +
                                "/input 2>" + folder + "/err; echo $? >" + folder + "/status; } | head -1 >" + folder +
                                "/out";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(FileText(folder + "/out"), "1\tTorrA\t760\n");
    EXPECT_EQ(FileText(folder + "/status"), std::to_string(c.status) + "\n");
    EXPECT_EQ(FileText(folder + "/err"), c.err);
  }
  std::signal(SIGPIPE, inherited);
  for (const char* file : {"/input", "/err", "/status", "/out"}) std::remove((folder + file).c_str());
  rmdir(folder.c_str());

  for (const char* document : {"/README.md", "/man/manovo2-convert.1"}) {
    SCOPED_TRACE(document);
    const std::string text = FileText(std::string(MANOVO2_SOURCE_DIR) + document);
    EXPECT_NE(text.find("SIGPIPE"), std::string::npos);
    EXPECT_NE(text.find("141"), std::string::npos);
  }
}

// A file size limit fails the write like a full disk, instead of killing
// the converter with SIGXFSZ.
TEST(ConvertCliProcess, FileSizeLimitIsAWriteError) {
  // Output appended past a limit of one block (512 bytes), which leaves
  // room for the error line.
  const std::string output = testing::TempDir() + "convert_limited_" + std::to_string(getpid()) + ".txt";
  std::ofstream(output) << std::string(1024, '\n');
  const Result run = RunProcess("--tsv 1 atmA >>" + output, "trap - XFSZ; ulimit -f 1; exec ");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "manovo2-convert: write error: File too large\n");
  std::remove(output.c_str());
}

// What --settings names must be a settings file: anything else is a usage
// error with one line saying why, at once (a FIFO must not block the open).
TEST(ConvertCliProcess, SettingsThatAreNoSettingsFileAreAUsageError) {
  const std::string folder = testing::TempDir() + "convert_settings_" + std::to_string(getpid());
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string fifo = folder + "/fifo.ini";
  const std::string zeros = folder + "/zeros.ini";
  const std::string large = folder + "/large.ini";
  const std::string utf16 = folder + "/utf16.ini";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", zeros.c_str()), 0);
  std::ofstream(large) << "[Setup]\r\n";
  ASSERT_EQ(truncate(large.c_str(), 100 * 1000 * 1000), 0);
  std::ofstream(utf16, std::ios::binary) << std::string("\xFF\xFE[\0S\0e\0t\0u\0p\0]\0", 16);

  const struct {
    std::string file;
    std::string why;
  } cases[] = {
      {fifo, "not a regular file"},
      {zeros, "not a regular file"},
      {folder, "Is a directory"},
      {large, "larger than " + std::to_string(kMaxSettingsFileBytes) + " bytes"},
      {utf16, "UTF-16 text, which is not read (save it as UTF-8)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Result run = RunProcess("--settings " + c.file + " 1 atmA </dev/null", "exec timeout 10 ");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "manovo2-convert: cannot read the settings file '" + c.file + "': " + c.why + " (try --help)\n");
  }
  for (const std::string& file : {fifo, zeros, large, utf16}) std::remove(file.c_str());
  rmdir(folder.c_str());
}

// One language per run: the core's messages in Japanese under Japanese and
// C, in English under any other language; --help says how it is chosen.
TEST(ConvertCliProcess, MessagesFollowTheUserInterfaceLanguage) {
  const struct {
    const char* lang;
    bool japanese;
  } kLanguages[] = {{"en_US.UTF-8", false}, {"de_DE.UTF-8", false}, {"ja_JP.UTF-8", true}, {"C.UTF-8", true}};
  const struct {
    const char* arguments;
    const char* japanese;
    const char* english;
  } kMessages[] = {
      {"1x kPaA", "\"1x\"  は数値ではありません。", "\"1x\"  is not a number."},
      {"1e4930 MPaA", "'1e4930' は変換できる範囲を超えています", "'1e4930' is out of the range that can be converted"},
      {"--plain-format %d 1 kPaA", "書式文字列 '%d' は正しくないか引数の型と一致しません",
       "Format string '%d' is invalid or does not match the argument type"},
      {"--exp --exp-format='%3.3e kPa' 1 kPaA", "'+000 kPa' は整数ではありません", "'+000 kPa' is not an integer"},
  };
  for (const auto& language : kLanguages) {
    const std::string environment = std::string("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=") + language.lang + " ";
    for (const auto& message : kMessages) {
      SCOPED_TRACE(std::string(language.lang) + " " + message.arguments);
      const Result run = RunProcess(message.arguments, environment);
      EXPECT_EQ(run.status, kExitFailed);
      EXPECT_EQ(run.err,
                std::string("manovo2-convert: ") + (language.japanese ? message.japanese : message.english) + "\n");
    }
  }
  EXPECT_NE(RunProcess("--help").out.find("Japanese\nwhere the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG"),
            std::string::npos);
}

TEST(ConvertCli, BatchErrorsFollowTheLanguage) {
  std::istringstream in("1x kPaA\n");
  std::ostringstream out, err;
  EXPECT_EQ(RunConvert({"--batch"}, in, out, err, MessageLanguage::kEnglish), kExitFailed);
  EXPECT_EQ(out.str(), "error\tline 1: \"1x\"  is not a number.\n");
}

}  // namespace
}  // namespace manovo2
