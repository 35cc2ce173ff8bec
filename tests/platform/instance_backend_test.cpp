// The lock and the server inside this process; instance_start_test.cpp runs
// them across real processes.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

#include "platform/instance_folder.h"
#include "platform/local_socket.h"
#include "platform/single_instance.h"
#include "tests/platform/instance_test_support.h"

namespace manovo2 {
namespace {

using namespace std::chrono_literals;
using testing_support::ModeOf;
using testing_support::RawClient;

// Runs this thread's events until done() or a generous limit.
template <class Condition>
bool SpinUntil(Condition done) {
  QDeadlineTimer deadline(30s);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class InstanceLockTest : public testing::Test {
 protected:
  QTemporaryDir folder;
  QString lockPath = QString::fromStdString(LockFilePath(folder.path().toStdString()));
};

TEST_F(InstanceLockTest, TakenLockIsAPrivateFileWhileHeld) {
  {
    InstanceLock lock(lockPath);
    ASSERT_EQ(lock.TryTake(), LockOutcome::kTaken);
    EXPECT_EQ(ModeOf(lockPath), 0600);
  }
  EXPECT_FALSE(QFile::exists(lockPath));
}

// Two objects in one process stand for two starts: the flock is per open
// file, so the second sees the first exactly as another process would.
TEST_F(InstanceLockTest, HeldLockIsSeenUntilReleased) {
  auto first = std::make_unique<InstanceLock>(lockPath);
  ASSERT_EQ(first->TryTake(), LockOutcome::kTaken);
  EXPECT_EQ(InstanceLock(lockPath).TryTake(), LockOutcome::kHeldByAnotherCopy);
  first.reset();
  EXPECT_EQ(InstanceLock(lockPath).TryTake(), LockOutcome::kTaken);
}

// What a crashed copy leaves: whatever the file holds, even nothing (a
// crash right after creating it), nobody holds its lock, so the next start
// takes it over at once.
TEST_F(InstanceLockTest, LockFileLeftByACrashIsTakenOverAtOnce) {
  const QByteArray contents[] = {"", "99999\ninstance_probe\nsomehost\n", "\xff\x00garbage"};
  for (const QByteArray& left : contents) {
    SCOPED_TRACE(left.toStdString());
    QFile file(lockPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(left);
    file.close();
    InstanceLock lock(lockPath);
    EXPECT_EQ(lock.TryTake(), LockOutcome::kTaken);
  }
}

TEST_F(InstanceLockTest, LockInMissingFolderFailsWithReason) {
  const QString missing = folder.path() + "/gone/Manov2_MUTEX.lock";
  InstanceLock lock(missing);
  EXPECT_EQ(lock.TryTake(), LockOutcome::kFailed);
  EXPECT_EQ(lock.errorString(), "cannot create the lock file " + missing);
}

// Later starts find the socket by the line the holder wrote; a longer name
// written first must not leave its tail behind.
TEST_F(InstanceLockTest, RecordedSocketNameIsReadBackWhole) {
  InstanceLock lock(lockPath);
  EXPECT_EQ(InstanceLock::RecordedSocketName(lockPath), "") << "no file yet";
  ASSERT_EQ(lock.TryTake(), LockOutcome::kTaken);
  EXPECT_EQ(InstanceLock::RecordedSocketName(lockPath), "") << "nothing recorded yet";
  ASSERT_TRUE(lock.RecordSocketName("manovo2-0-a-much-longer-name"));
  ASSERT_TRUE(lock.RecordSocketName("manovo2-0-short"));
  EXPECT_EQ(InstanceLock::RecordedSocketName(lockPath), "manovo2-0-short");
}

class ActivationServerTest : public testing::Test {
 protected:
  // Writes down the requests it answered; the token only when there is one.
  class RecordingCopy final : public RunningCopy {
   public:
    explicit RecordingCopy(QString& calls) : calls_(calls) {}
    void ShowAndRestoreWindow() override { calls_ += "show-and-restore;"; }
    void TakeForeground(std::string_view token) override {
      if (!token.empty())
        calls_ += "token " + QString::fromUtf8(token.data(), static_cast<qsizetype>(token.size())) + ";";
      calls_ += "foreground;";
    }

   private:
    QString& calls_;
  };

  // Whether the client is hung up on, running the server meanwhile.
  static bool ClosedByServer(RawClient& client) {
    return SpinUntil([&] {
      client.readUntilClosed(0);
      return client.closed();
    });
  }

  std::string socketName = RandomSocketName(::getuid());
  QString calls;
  RecordingCopy handlers{calls};
};

TEST_F(ActivationServerTest, NameInUseIsAnErrorNotATakeover) {
  ActivationServer first(handlers);
  ASSERT_TRUE(first.Listen(socketName)) << first.errorString().toStdString();
  ActivationServer second(handlers);
  EXPECT_FALSE(second.Listen(socketName));
  EXPECT_TRUE(second.errorString().endsWith("Address already in use")) << second.errorString().toStdString();
}

// The whole request is already waiting when the server takes the connection.
TEST_F(ActivationServerTest, AnswersRequestsSentBeforeItLooked) {
  ActivationServer server(handlers);
  ASSERT_TRUE(server.Listen(socketName));
  RawClient client;
  ASSERT_TRUE(client.ConnectTo(socketName));
  client.send("ACTIVATE 1125\nFOREGROUND\n");

  std::string replies;
  ASSERT_TRUE(SpinUntil([&] {
    replies += client.readUntilClosed(0);
    return client.closed();
  })) << "the server keeps a client that has nothing more to ask";
  EXPECT_EQ(replies, "OK\nOK\n");
  EXPECT_EQ(calls, "show-and-restore;foreground;");
  EXPECT_EQ(server.clientCount(), 0);
}

// A second start launched on Wayland passes its launcher's token on; the
// running copy gets it before it asks for the focus.
TEST_F(ActivationServerTest, HandsTheActivationTokenOverBeforeTheForeground) {
  ActivationServer server(handlers);
  ASSERT_TRUE(server.Listen(socketName));
  RawClient client;
  ASSERT_TRUE(client.ConnectTo(socketName));
  client.send("ACTIVATE 1125\nFOREGROUND launcher-7_x\n");

  std::string replies;
  ASSERT_TRUE(SpinUntil([&] {
    replies += client.readUntilClosed(0);
    return client.closed();
  }));
  EXPECT_EQ(replies, "OK\nOK\n");
  EXPECT_EQ(calls, "show-and-restore;token launcher-7_x;foreground;");
}

TEST_F(ActivationServerTest, SilentClientIsDroppedAtItsDeadline) {
  ActivationServer server(handlers, 200ms);
  ASSERT_TRUE(server.Listen(socketName));
  RawClient client;
  ASSERT_TRUE(client.ConnectTo(socketName));
  client.send("ACTIV");
  EXPECT_TRUE(ClosedByServer(client));
  EXPECT_EQ(calls, "");
}

// A client of this user that sends a valid request a byte at a time holds
// its place for one deadline per request, however steadily it sends: a few
// such clients must not keep real second starts out for minutes.
TEST_F(ActivationServerTest, TricklingClientIsHungUpOnAtItsDeadline) {
  ActivationServer server(handlers, 300ms);
  ASSERT_TRUE(server.Listen(socketName));
  RawClient client;
  ASSERT_TRUE(client.ConnectTo(socketName));
  client.send("ACTIVATE 1125\nFOREGROUND ");
  // A token of the longest valid length, one character every 50 ms: ten
  // seconds of valid bytes.
  std::size_t sent = 0;
  QDeadlineTimer nextByte(0);
  ASSERT_TRUE(SpinUntil([&] {
    if (nextByte.hasExpired() && sent < kMaxActivationTokenBytes) {
      client.send("t");
      ++sent;
      nextByte.setRemainingTime(50ms);
    }
    client.readUntilClosed(0);
    return client.closed() || sent == kMaxActivationTokenBytes;
  }));
  EXPECT_TRUE(client.closed());
  EXPECT_LT(sent, kMaxActivationTokenBytes) << "kept while it sent";
  EXPECT_EQ(calls, "show-and-restore;");
}

// Past the cap a connection is hung up on at once, and the held ones still
// count as held; once they are gone a new client is served again.
TEST_F(ActivationServerTest, ConnectionsBeyondTheCapAreHungUpOnAtOnce) {
  ActivationServer server(handlers, 60s, 3);
  ASSERT_TRUE(server.Listen(socketName));
  std::vector<std::unique_ptr<RawClient>> held;
  for (int i = 0; i < 3; ++i) {
    held.push_back(std::make_unique<RawClient>());
    ASSERT_TRUE(held.back()->ConnectTo(socketName));
  }
  ASSERT_TRUE(SpinUntil([&] { return server.clientCount() == 3; }));
  RawClient excess;
  ASSERT_TRUE(excess.ConnectTo(socketName));
  EXPECT_TRUE(ClosedByServer(excess));
  EXPECT_EQ(server.clientCount(), 3);

  held.clear();
  ASSERT_TRUE(SpinUntil([&] { return server.clientCount() == 0; }));
  RawClient later;
  ASSERT_TRUE(later.ConnectTo(socketName));
  later.send("ACTIVATE 1125\n");
  ASSERT_TRUE(SpinUntil([&] { return calls == "show-and-restore;"; }));
}

// Another user may connect to any abstract name: it is served nothing.
TEST_F(ActivationServerTest, ClientOfAnotherUserIsDropped) {
  ActivationServer server(handlers);
  ASSERT_TRUE(server.Listen(socketName));
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int code = testing_support::RunAsNobody([&] {
      RawClient client;
      if (!client.ConnectTo(socketName)) return 2;
      client.send("ACTIVATE 1125\n");
      const std::string reply = client.readUntilClosed(30000);
      return reply.empty() && client.closed() ? 0 : 1;
    });
    ::_exit(code < 0 ? 3 : code);
  }
  int status = 0;
  ASSERT_TRUE(SpinUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot act as user nobody";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "another user's client was answered";
  EXPECT_EQ(calls, "");
}

}  // namespace
}  // namespace manovo2
