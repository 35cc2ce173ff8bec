// Real starts of instance_probe: each test gives its probes a home of its
// own, so tests may run side by side. Every wait is generous and ends
// on an event (a line, an exit), never on elapsed time alone.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/instance_folder.h"
#include "platform/local_socket.h"
#include "platform/single_instance.h"
#include "tests/platform/instance_test_support.h"

namespace manovo2 {
namespace {

using namespace std::chrono_literals;
using testing_support::FullQueueListener;
using testing_support::ModeOf;
using testing_support::RawClient;

constexpr int kGenerousMs = 60000;
// A second start's wait for a copy that holds the name but never answers:
// shorter than the program's, as nothing would answer in the longer one.
const QStringList kShortStartupWait{"--startup-wait-ms", "200"};
// A probe's exit code when it could not be put in a network namespace.
constexpr int kNoNamespace = 99;

// One probe process; killed at the end of the test if still running.
class Probe {
 public:
  // `inChild` runs in the child just before the probe starts.
  Probe(const QString& home, const QStringList& arguments, const std::function<void()>& inChild = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    process_.setProcessEnvironment(environment);
    if (inChild) process_.setChildProcessModifier(inChild);
    process_.start(INSTANCE_PROBE_PATH, arguments);
  }
  ~Probe() {
    if (running()) kill();
  }

  // Waits until the probe has printed this whole line.
  bool waitForLine(const QByteArray& line) {
    QDeadlineTimer deadline(kGenerousMs);
    while (!out_.split('\n').contains(line)) {
      if (deadline.hasExpired() || !running()) return false;
      process_.waitForReadyRead(100);
      out_ += process_.readAllStandardOutput();
    }
    return true;
  }
  bool waitForExit(int ms = kGenerousMs) {
    if (running() && !process_.waitForFinished(ms)) return false;
    out_ += process_.readAllStandardOutput();
    return true;
  }
  void kill() {
    process_.kill();  // SIGKILL: no clean-up at all
    process_.waitForFinished(kGenerousMs);
  }
  bool running() const { return process_.state() != QProcess::NotRunning; }
  int exitCode() const { return process_.exitCode(); }
  QByteArray out() const { return out_; }
  QByteArray err() { return process_.readAllStandardError(); }

 private:
  QProcess process_;
  QByteArray out_;
};

class InstanceStartTest : public testing::Test {
 protected:
  std::unique_ptr<Probe> start(QStringList arguments = {}) { return std::make_unique<Probe>(home.path(), arguments); }
  std::unique_ptr<Probe> startFirstCopy(QStringList arguments = {}) {
    auto probe = start(QStringList{"--log", logPath} + arguments);
    EXPECT_TRUE(probe->waitForLine("ready")) << probe->err().toStdString();
    return probe;
  }
  // A second start, run to its end: it must end with 0 and nothing on stderr.
  void runSecondStart(QStringList arguments = {}) {
    auto second = start(arguments);
    ASSERT_TRUE(second->waitForExit());
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(second->out(), "second start\n");
    EXPECT_EQ(second->err(), "");
  }
  QByteArray log() const {
    QFile file(logPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // The name the running copy recorded for later starts.
  std::string recordedName() const { return InstanceLock::RecordedSocketName(lockPath); }
  // The user-wide name of this test's home.
  std::string sharedName() const {
    return SocketNameForHome(::getuid(), QFileInfo(home.path()).canonicalFilePath().toStdString());
  }
  void makeLockFolder() const {
    ASSERT_TRUE(QDir().mkpath(lockFolder));
    QFile::setPermissions(lockFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  QTemporaryDir home;
  QTemporaryDir scratch;
  QString logPath = scratch.filePath("handled.log");
  QString lockFolder = home.path() + "/.local/state/manovo2";
  QString lockPath = QString::fromStdString(LockFilePath(lockFolder.toStdString()));
};

// The handler is slow, and its line is read the moment the second start has
// ended: only a second start that waited for the answer finds it there.
TEST_F(InstanceStartTest, SecondStartWaitsForShowThenForegroundAndEndsWithZero) {
  auto first = startFirstCopy({"--handler-delay-ms", "500"});
  runSecondStart();
  EXPECT_EQ(log(), "show-and-restore\nforeground\n");
  runSecondStart();
  EXPECT_EQ(log(), "show-and-restore\nforeground\nshow-and-restore\nforeground\n");
  EXPECT_TRUE(first->running());
}

// The lock is private, and it names the user-wide socket, which this user
// holds.
TEST_F(InstanceStartTest, RunningCopysLockIsPrivateAndNamesItsSocket) {
  auto first = startFirstCopy();
  EXPECT_EQ(ModeOf(lockFolder), 0700);
  EXPECT_EQ(ModeOf(lockPath), 0600);
  EXPECT_EQ(recordedName(), SocketNameForHome(::getuid(), home.path().toStdString()));
  RawClient client;
  ASSERT_TRUE(client.ConnectTo(recordedName()));
  EXPECT_EQ(PeerUid(client.fd()), ::getuid());
}

TEST_F(InstanceStartTest, StartAfterKilledCopyIsFirstStart) {
  startFirstCopy()->kill();
  // What the crash left behind: a lock file naming a socket that is gone.
  ASSERT_TRUE(QFile::exists(lockPath));
  ASSERT_NE(recordedName(), "");

  auto next = startFirstCopy();
  runSecondStart();
  EXPECT_EQ(log(), "show-and-restore\nforeground\n");
}

// A crash right after the lock file was made leaves it empty; the next start
// is a first start all the same, and answers later ones.
TEST_F(InstanceStartTest, StartAfterCrashDuringLockWriteIsFirstStart) {
  ASSERT_TRUE(QDir().mkpath(lockFolder));
  QFile::setPermissions(lockFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QFile empty(lockPath);
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  auto first = startFirstCopy();
  runSecondStart();
  EXPECT_EQ(log(), "show-and-restore\nforeground\n");
}

// The running copy holds the name but has no window yet: the second start
// waits for it to listen instead of losing its request.
TEST_F(InstanceStartTest, SecondStartDuringFirstCopysStartUpIsAnswered) {
  auto first = start({"--log", logPath, "--startup-delay-ms", "500"});
  ASSERT_TRUE(first->waitForLine("starting")) << first->err().toStdString();
  runSecondStart();
  EXPECT_EQ(log(), "show-and-restore\nforeground\n");
  EXPECT_TRUE(first->running());
}

TEST_F(InstanceStartTest, StartAfterCleanEndIsFirstStart) {
  auto first = startFirstCopy({"--quit-after-foreground"});
  runSecondStart();
  ASSERT_TRUE(first->waitForExit());
  EXPECT_EQ(first->exitCode(), 0);
  EXPECT_FALSE(QFile::exists(lockPath));

  auto next = startFirstCopy();
  EXPECT_TRUE(next->running());
}

// Another user may compute the user-wide name and squat it with a queue
// that never empties: the first start neither waits for it nor uses it, and
// later starts find the copy by the name of its own that it recorded.
TEST_F(InstanceStartTest, FirstStartBesideASquattedFullNameStartsOnANameOfItsOwn) {
  FullQueueListener squatter(sharedName());
  ASSERT_TRUE(squatter.full());
  auto first = startFirstCopy();
  ASSERT_TRUE(first->running());
  EXPECT_NE(recordedName(), sharedName());
  runSecondStart();
  EXPECT_EQ(log().toStdString(), "show-and-restore\nforeground\n");
}

// The copy that holds the lock, and with it the name that later starts
// find, may stop answering with its queue full (stopped by SIGSTOP and
// flooded): a later start gives up at its deadline and says so.
TEST_F(InstanceStartTest, SecondStartToAStoppedCopyEndsAtItsDeadline) {
  makeLockFolder();
  InstanceLock heldByThisTest(lockPath);
  ASSERT_EQ(heldByThisTest.TryTake(), LockOutcome::kTaken);
  const std::string stopped = RandomSocketName(::getuid());
  FullQueueListener stoppedCopy(stopped);
  ASSERT_TRUE(stoppedCopy.full());
  ASSERT_TRUE(heldByThisTest.RecordSocketName(stopped));

  auto second = start(kShortStartupWait);
  ASSERT_TRUE(second->waitForExit()) << "the second start hangs";
  EXPECT_EQ(second->exitCode(), 1);
  const QByteArray err = second->err();
  EXPECT_TRUE(err.contains(QByteArray::fromStdString(stopped) + " did not accept the connection")) << err.toStdString();
}

// A copy that cannot write its socket's name into the lock file (a FIFO
// there, a full disk) still listens on the user-wide name: later starts
// look there too.
TEST_F(InstanceStartTest, SecondStartFindsACopyWhoseLockFileCannotHoldTheName) {
  makeLockFolder();
  ASSERT_EQ(::mkfifo(lockPath.toLocal8Bit().constData(), 0600), 0);
  auto first = startFirstCopy();
  ASSERT_EQ(recordedName(), "");
  runSecondStart();
  EXPECT_EQ(log().toStdString(), "show-and-restore\nforeground\n");
}

// The lock is held but nothing answers on any name: the copy is still
// starting or ending, or hangs. After its wait the start says what it tried
// and what to do, in one line, and fails.
class UnreachableCopyTest : public InstanceStartTest {
 protected:
  void SetUp() override { makeLockFolder(); }
  // A second start, which must fail naming the lock and each name in `tried`.
  void expectFailure(const std::vector<std::string>& tried) {
    auto second = start(kShortStartupWait);
    ASSERT_TRUE(second->waitForExit());
    EXPECT_EQ(second->exitCode(), 1);
    EXPECT_EQ(second->out(), "second start\n");
    const std::string err = second->err().toStdString();
    EXPECT_TRUE(err.starts_with("Manovo2: ") && err.ends_with("\n")) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    std::vector<std::string> parts = tried;
    parts.insert(parts.end(), {lockPath.toStdString(), "within 200 ms", "network namespace"});
    for (const std::string& part : parts) EXPECT_NE(err.find(part), std::string::npos) << part << " not in: " << err;
  }
};

TEST_F(UnreachableCopyTest, SecondStartThatReachesNothingSaysSoAndFails) {
  for (const bool recorded : {false, true}) {
    SCOPED_TRACE(recorded ? "a socket name nobody listens on" : "no socket name yet");
    InstanceLock heldByThisTest(lockPath);
    ASSERT_EQ(heldByThisTest.TryTake(), LockOutcome::kTaken);
    const std::string name = RandomSocketName(::getuid());
    if (recorded) {
      ASSERT_TRUE(heldByThisTest.RecordSocketName(name));
      expectFailure({name, sharedName()});
    } else {
      expectFailure({sharedName()});
    }
  }
}

// Sockets in the abstract namespace belong to a network namespace: a copy
// in another one (a container, a sandbox) holds the lock in the shared home
// but cannot be reached from here.
TEST_F(UnreachableCopyTest, CopyInAnotherNetworkNamespaceIsNamedAsTheLikelyCause) {
  const auto otherNetwork = [] {
    if (::unshare(CLONE_NEWNET) != 0) ::_exit(kNoNamespace);
  };
  auto first = std::make_unique<Probe>(home.path(), QStringList{"--log", logPath}, otherNetwork);
  if (!first->waitForLine("ready")) {
    ASSERT_TRUE(first->waitForExit());
    ASSERT_EQ(first->exitCode(), kNoNamespace) << first->err().toStdString();
    GTEST_SKIP() << "cannot make a network namespace here";
  }
  expectFailure({sharedName()});
  EXPECT_EQ(log().toStdString(), "");
}

// A running copy whose window hangs must not hang the next start.
TEST_F(InstanceStartTest, HungCopyLetsSecondStartEndAfterTimeout) {
  auto first = startFirstCopy({"--handler-delay-ms", "600000"});
  auto second = start({"--reply-timeout-ms", "500"});
  ASSERT_TRUE(second->waitForExit());
  EXPECT_EQ(second->exitCode(), 0);
  EXPECT_EQ(second->err(),
            "Manovo2: the running copy was not activated: "
            "the running copy did not answer within 500 ms\n");
}

// Any local process of this user can connect; what it sends must not stop
// the running copy from serving a real second start, and it is dropped.
TEST_F(InstanceStartTest, MisbehavingClientIsDroppedAndCopyKeepsServing) {
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"silent", ""},
      {"garbage", "HELLO\n"},
      {"other message", "ACTIVATE 1126\n"},
      {"four megabytes", QByteArray(4 << 20, 'A')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(logPath);
    auto first = startFirstCopy();
    RawClient intruder;
    ASSERT_TRUE(intruder.ConnectTo(recordedName()));
    intruder.send(c.bytes.toStdString());

    runSecondStart();
    EXPECT_EQ(log(), "show-and-restore\nforeground\n");

    // The copy hangs up on us.
    intruder.readUntilClosed(kGenerousMs);
    EXPECT_TRUE(intruder.closed());
    EXPECT_TRUE(first->running());
    first->kill();
  }
}

// A process of this user that holds more connections open than the copy has
// file descriptors must not end its listening: once the flood is hung up
// on, a later start is answered.
TEST_F(InstanceStartTest, ManyHeldConnectionsDoNotEndListening) {
  constexpr rlim_t kHeld = 1100;
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  const rlimit saved = limit;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < kHeld + 100) GTEST_SKIP() << "too few file descriptors";
  // The copy gets a desktop's usual limit, fewer than the connections held;
  // this test process gets enough to hold them.
  limit.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
  auto first = startFirstCopy();
  limit.rlim_cur = kHeld + 100;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
  {
    std::vector<RawClient> held(kHeld);
    for (RawClient& client : held) client.ConnectTo(recordedName());
    for (RawClient& client : held) {
      if (client.fd() >= 0) client.readUntilClosed(kGenerousMs);
    }
  }
  ::setrlimit(RLIMIT_NOFILE, &saved);
  runSecondStart();
  EXPECT_EQ(log(), "show-and-restore\nforeground\n");
  EXPECT_TRUE(first->running());
}

// Started together, exactly one becomes the running copy; the taking of the
// name is also its test, so both cannot pass.
TEST_F(InstanceStartTest, SimultaneousStartsLeaveExactlyOneRunningCopy) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    QTemporaryDir roundHome;
    auto a = std::make_unique<Probe>(roundHome.path(), QStringList{});
    auto b = std::make_unique<Probe>(roundHome.path(), QStringList{});
    QDeadlineTimer deadline(kGenerousMs);
    while (a->running() && b->running() && !deadline.hasExpired()) {
      a->waitForExit(50);
      b->waitForExit(50);
    }
    ASSERT_NE(a->running(), b->running()) << "both still running, or both ended";
    Probe& ended = a->running() ? *b : *a;
    Probe& kept = a->running() ? *a : *b;
    ended.waitForExit();
    EXPECT_EQ(ended.exitCode(), 0);
    EXPECT_EQ(ended.out(), "second start\n");
    EXPECT_TRUE(kept.waitForLine("ready"));
  }
}

}  // namespace
}  // namespace manovo2
