// manovo2 --help and --version: they answer and end before the program
// starts, so they work without a display and leave no lock or socket.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Answer {
  int status = -1;
  std::string out;
};

class ProgramOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/manovo2-options-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    runtime_ = folder;
  }
  void TearDown() override { std::filesystem::remove_all(runtime_); }

  // The program with no display at all: starting the window would fail.
  // Standard error goes where standard output first went, before the
  // arguments' own redirections.
  Answer Start(const std::string& arguments) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb HOME=" + runtime_.string() +
                                " XDG_RUNTIME_DIR=" + runtime_.string() + " " + MANOVO2_PROGRAM_PATH + " 2>&1 " +
                                arguments;
    Answer run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) run.out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
  }

  // Home and runtime folder at once: the instance lock would go under either.
  bool RuntimeFolderEmpty() const { return std::filesystem::is_empty(runtime_); }

  std::filesystem::path runtime_;
};

TEST_F(ProgramOptionsTest, HelpAndVersionAnswerBeforeTheProgramStarts) {
  const struct {
    const char* arguments;
    const char* outStart;
  } cases[] = {
      {"--help", "Usage: manovo2 [--help | --version]\n"},
      {"--version", "manovo2 0.9.0.11\n"},
      {"-x ignored --version", "manovo2 0.9.0.11\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Answer run = Start(c.arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind(c.outStart, 0), 0u) << run.out;
    EXPECT_TRUE(RuntimeFolderEmpty());  // no instance lock, no socket
  }
}

TEST_F(ProgramOptionsTest, FailedWriteOfTheAnswerIsAnError) {
  const Answer run = Start("--version >/dev/full");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "manovo2: write error\n");
}

}  // namespace
