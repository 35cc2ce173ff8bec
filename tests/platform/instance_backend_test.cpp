// The lock and the server inside this process; instance_start_test.cpp runs
// them across real processes.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/instance_folder.h"
#include "platform/single_instance.h"
#include "tests/platform/instance_test_support.h"

namespace manovo2 {
namespace {

using namespace std::chrono_literals;
using testing_support::LeaveStaleSocket;
using testing_support::ModeOf;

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
    ASSERT_EQ(lock.tryTake(), LockOutcome::Taken);
    EXPECT_EQ(ModeOf(lockPath), 0600);
  }
  EXPECT_FALSE(QFile::exists(lockPath));
}

// Two objects in one process stand for two starts: the flock is per open
// file, so the second sees the first exactly as another process would.
TEST_F(InstanceLockTest, HeldLockIsSeenUntilReleased) {
  auto first = std::make_unique<InstanceLock>(lockPath);
  ASSERT_EQ(first->tryTake(), LockOutcome::Taken);
  EXPECT_EQ(InstanceLock(lockPath).tryTake(), LockOutcome::HeldByAnotherCopy);
  first.reset();
  EXPECT_EQ(InstanceLock(lockPath).tryTake(), LockOutcome::Taken);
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
    EXPECT_EQ(lock.tryTake(), LockOutcome::Taken);
  }
}

TEST_F(InstanceLockTest, LockInMissingFolderFailsWithReason) {
  const QString missing = folder.path() + "/gone/Manov2_MUTEX.lock";
  InstanceLock lock(missing);
  EXPECT_EQ(lock.tryTake(), LockOutcome::Failed);
  EXPECT_EQ(lock.errorString(), "cannot create the lock file " + missing);
}

class ActivationServerTest : public testing::Test {
 protected:
  void SetUp() override {
    handlers.showAndRestore = [this] { calls += "show-and-restore;"; };
    handlers.takeForeground = [this] { calls += "foreground;"; };
  }
  // Connects a raw client and sends bytes before the server sees anything.
  void connectAndSend(QLocalSocket& client, const QByteArray& bytes) {
    client.connectToServer(socketPath);
    ASSERT_TRUE(client.waitForConnected(30000)) << client.errorString().toStdString();
    client.write(bytes);
    ASSERT_TRUE(client.waitForBytesWritten(30000));
  }

  QTemporaryDir folder;
  QString socketPath = QString::fromStdString(SocketPath(folder.path().toStdString()));
  ActivationHandlers handlers;
  QString calls;
};

TEST_F(ActivationServerTest, ListensOverStaleSocketOnlyForThisUser) {
  ASSERT_TRUE(LeaveStaleSocket(socketPath));
  ActivationServer server(handlers);
  ASSERT_TRUE(server.listen(socketPath)) << server.errorString().toStdString();
  EXPECT_EQ(ModeOf(socketPath) & 077, 0);
}

// The whole request is already waiting when the server takes the connection.
TEST_F(ActivationServerTest, AnswersRequestsSentBeforeItLooked) {
  ActivationServer server(handlers);
  ASSERT_TRUE(server.listen(socketPath));
  QLocalSocket client;
  connectAndSend(client, "ACTIVATE 1125\nFOREGROUND\n");

  QByteArray replies;
  ASSERT_TRUE(SpinUntil([&] {
    replies += client.readAll();
    return client.state() == QLocalSocket::UnconnectedState || replies.size() >= 6;
  }));
  EXPECT_EQ(replies, "OK\nOK\n");
  EXPECT_EQ(calls, "show-and-restore;foreground;");
  EXPECT_TRUE(SpinUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }))
      << "the server keeps a client that has nothing more to ask";
}

TEST_F(ActivationServerTest, SilentClientIsDroppedAfterIdleTimeout) {
  ActivationServer server(handlers, 200ms);
  ASSERT_TRUE(server.listen(socketPath));
  QLocalSocket client;
  connectAndSend(client, "ACTIV");
  EXPECT_TRUE(SpinUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }));
  EXPECT_EQ(calls, "");
}

}  // namespace
}  // namespace manovo2
