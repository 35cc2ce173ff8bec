// The real program, offscreen, started from different states of the user's
// session: every start must meet the one running copy, and nothing another
// user makes may take its place or let a second copy run unannounced. A
// session end by signal writes the settings and leaves no instance files.
#include <sys/socket.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/local_socket.h"
#include "tests/app/offscreen_program.h"

namespace manovo2::program_test {
namespace {

// The unprivileged user that root's tests act as.
constexpr uid_t kNobody = 65534;

class ProgramStartStateTest : public OffscreenProgramTest {
 protected:
  // A first copy that listens, then a start from `later`'s environment: it
  // must end as a second start, the first copy still running.
  void ExpectOneCopy(const std::function<void()>& first, const std::function<void()>& later) {
    const pid_t running = Start(first);
    ASSERT_TRUE(WaitUntilListening(running)) << Log();
    EXPECT_TRUE(SecondStartEnds(later)) << "the later start stayed as a second copy\n" << Log();
    EXPECT_FALSE(WaitForEnd(running, 0ms)) << "the first copy ended\n" << Log();
  }
};

// The runtime folder named in XDG_RUNTIME_DIR does not exist when the first
// copy starts; it appears while that copy runs (the toolkit makes it).
TEST_F(ProgramStartStateTest, RuntimeFolderMadeAfterTheFirstStartLeavesOneCopy) {
  const fs::path late = base_ / "late-run";
  const auto lateRuntime = [&] { ::setenv("XDG_RUNTIME_DIR", late.c_str(), 1); };
  const pid_t running = Start(lateRuntime);
  ASSERT_TRUE(WaitUntilListening(running)) << Log();
  if (!fs::exists(late)) {
    fs::create_directory(late);  // as a session that makes it late would
    ::chmod(late.c_str(), 0700);
  }
  EXPECT_TRUE(SecondStartEnds(lateRuntime)) << "the later start stayed as a second copy\n" << Log();
  EXPECT_FALSE(WaitForEnd(running, 0ms)) << Log();
}

// The desktop menu beside a terminal, ssh, su or cron: starts with and
// without XDG_RUNTIME_DIR meet the same copy, whichever came first.
TEST_F(ProgramStartStateTest, StartsWithAndWithoutRuntimeFolderMeetOneCopy) {
  const auto withRuntime = [] {};
  const auto withoutRuntime = [] { ::unsetenv("XDG_RUNTIME_DIR"); };
  for (const bool runtimeFirst : {true, false}) {
    SCOPED_TRACE(runtimeFirst ? "with, then without" : "without, then with");
    ExpectOneCopy(runtimeFirst ? std::function<void()>(withRuntime) : withoutRuntime,
                  runtimeFirst ? std::function<void()>(withoutRuntime) : withRuntime);
    for (const pid_t pid : started_) ::kill(pid, SIGKILL);
    for (const pid_t pid : started_) ::waitpid(pid, nullptr, 0);
    started_.clear();
  }
}

// With the home unable to hold the lock's folder, the socket name is the
// only lock: a link to the home, or the home with a trailing slash, names
// the same home and so the same copy.
TEST_F(ProgramStartStateTest, EverySpellingOfTheHomeMeetsOneCopy) {
  std::ofstream(HomeFolder() / ".local") << "a file where a folder should be";
  fs::create_directory_symlink(HomeFolder(), base_ / "link-to-home");
  const std::string spellings[] = {(base_ / "link-to-home").string(), HomeFolder().string() + "/"};
  for (const std::string& spelling : spellings) {
    SCOPED_TRACE(spelling);
    ExpectOneCopy([] {}, [&] { ::setenv("HOME", spelling.c_str(), 1); });
    for (const pid_t pid : started_) ::kill(pid, SIGKILL);
    for (const pid_t pid : started_) ::waitpid(pid, nullptr, 0);
    started_.clear();
  }
}

// Another user (nobody, where the test runs as root) prepares what it can
// before the user's first start: a runtime folder, the temporary folder a
// start without a home could fall back to, and the user-wide socket name.
class AnotherUsersPlacesTest : public ProgramStartStateTest {
 protected:
  void SetUp() override {
    ProgramStartStateTest::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    fs::create_directory(tmp());
    ::chmod(tmp().c_str(), 01777);
  }
  void TearDown() override {
    if (squatter_ > 0) {
      ::kill(squatter_, SIGKILL);
      ::waitpid(squatter_, nullptr, 0);
    }
    ProgramStartStateTest::TearDown();
  }

  fs::path tmp() const { return base_ / "tmp"; }

  // A folder made by nobody, open to everybody as a trap would be.
  static void MakeAsNobody(const fs::path& folder) {
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  }
  // A home that cannot hold the lock's folder.
  void SpoilHome() const { std::ofstream(HomeFolder() / ".local") << "a file where a folder should be"; }

  // Nobody listens on this user's socket name first, and writes a line to
  // `caught` for each connection that sends it anything.
  void SquatSocketName() {
    const std::string name = SocketNameForHome(::getuid(), HomeFolder().string());
    const fs::path caught = base_ / "caught";
    std::ofstream(caught).flush();
    ::chmod(caught.c_str(), 0666);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    squatter_ = ::fork();
    if (squatter_ == 0) {
      if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(1);
      UniqueFd listener = ListenOnName(name);
      if (!listener.valid()) ::_exit(1);
      [[maybe_unused]] const ssize_t told = ::write(ready[1], "r", 1);
      for (;;) {
        const int client = ::accept(listener.get(), nullptr, nullptr);
        char byte;
        if (client >= 0 && ::recv(client, &byte, 1, 0) == 1) std::ofstream(caught, std::ios::app) << "request\n";
        if (client >= 0) ::close(client);
      }
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "nobody could not listen";
    ::close(ready[0]);
  }
  std::string Caught() const {
    std::ifstream in(base_ / "caught");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  pid_t squatter_ = -1;
};

TEST_F(AnotherUsersPlacesTest, PreparedFoldersTakeNothingOver) {
  struct Case {
    const char* name;
    bool spoilHome;
  };
  for (const Case& c : {Case{"runtime folder", false}, Case{"temporary folder, no home", true}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(HomeFolder() / ".local");
    if (c.spoilHome) SpoilHome();
    const fs::path trap = base_ / (std::string("trap-") + std::to_string(c.spoilHome));
    MakeAsNobody(trap);
    MakeAsNobody(tmp() / ("manovo2-" + std::to_string(::getuid())));
    const auto environment = [&] {
      ::setenv("XDG_RUNTIME_DIR", trap.c_str(), 1);
      ::setenv("TMPDIR", tmp().c_str(), 1);
    };
    ExpectOneCopy(environment, environment);
    EXPECT_TRUE(fs::is_empty(trap)) << "the other user's folder was used";
    for (const pid_t pid : started_) ::kill(pid, SIGKILL);
    for (const pid_t pid : started_) ::waitpid(pid, nullptr, 0);
    started_.clear();
    fs::remove_all(tmp() / ("manovo2-" + std::to_string(::getuid())));
  }
}

// With no home to hold the lock and the socket name held by another user,
// the program still starts (the user is not locked out), says so and what to
// do, and sends that user nothing.
TEST_F(AnotherUsersPlacesTest, SocketNameHeldByAnotherUserIsReportedNotUsed) {
  SpoilHome();
  SquatSocketName();
  const auto noRuntime = [] { ::unsetenv("XDG_RUNTIME_DIR"); };
  const pid_t first = Start(noRuntime);
  const pid_t second = Start(noRuntime);
  for (const pid_t pid : {first, second}) {
    EXPECT_FALSE(WaitForEnd(pid, 1500ms)) << "a start ended: the check was not off, or it failed\n" << Log();
  }
  const std::string log = Log();
  EXPECT_NE(log.find("running without the single-instance check"), std::string::npos) << log;
  EXPECT_NE(log.find("another user (uid 65534) holds the socket name"), std::string::npos) << log;
  EXPECT_NE(log.find("let HOME name a folder of your own that you can write to"), std::string::npos) << log;
  EXPECT_EQ(Caught(), "") << "a request went to the other user";
}

// A program whose HOME is another user's home (root's `sudo -E`; here
// nobody, with a home it may write but does not own) makes nothing there,
// not its lock's folder, not its settings, and still runs and ends cleanly.
TEST_F(AnotherUsersPlacesTest, HomeOfAnotherUserGetsNothingMade) {
  const fs::path usersHome = base_ / "users-home";
  fs::create_directory(usersHome);
  ::chmod(usersHome.c_str(), 0777);
  ::chmod(base_.c_str(), 0755);  // nobody may start the program in it
  const pid_t running = Start([&] {
    ::setenv("HOME", usersHome.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (usersHome / ".config").c_str(), 1);
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(125);
  });
  ASSERT_TRUE(WaitUntilSessionEndsAreHeard(running)) << Log();
  ::kill(running, SIGTERM);
  const std::optional<int> status = WaitForEnd(running, kGenerous);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status << "\n" << Log();
  for (const auto& entry : fs::recursive_directory_iterator(usersHome)) ADD_FAILURE() << "made " << entry.path();
}

// Ctrl+C in a terminal, `kill`, a logout: each ends the session for the
// program, which writes its settings and leaves no instance files behind.
TEST_F(ProgramStartStateTest, EndingSignalsWriteSettingsAndRemoveInstanceFiles) {
  for (const int signalNumber : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signalNumber);
    fs::remove(base_ / "manovo2.ini");
    const pid_t running = Start();
    ASSERT_TRUE(WaitUntilSessionEndsAreHeard(running)) << Log();
    ::kill(running, signalNumber);
    const std::optional<int> status = WaitForEnd(running, kGenerous);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    std::ifstream ini(base_ / "manovo2.ini");
    const std::string settings((std::istreambuf_iterator<char>(ini)), {});
    EXPECT_NE(settings.find("[Setup]\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Left="), std::string::npos) << settings;
    for (const auto& entry : fs::recursive_directory_iterator(base_)) {
      EXPECT_EQ(entry.path().filename().string().find("Manov2_MUTEX"), std::string::npos) << entry.path();
    }
  }
}

}  // namespace
}  // namespace manovo2::program_test
