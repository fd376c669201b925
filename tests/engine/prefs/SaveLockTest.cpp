/*
 * Checks that a data directory has one lock holder at a time, both among SaveLock objects in one
 * process and between processes, and that the lock file names the holder by its process id. Take
 * reports its outcome through state(), and the lock lasts as long as the object that owns it, so
 * the tests steer it with scopes, moves and a killed child. The id in the file only names the
 * holder; it does not by itself keep anyone out.
 */
#include "engine/prefs/SaveLock.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/engine/prefs/PrefsTestSupport.h"

namespace ll::test {
namespace {

class SaveLockTest : public PrefsFixture {
 protected:
  std::filesystem::path lockFile() const { return dir / SaveLock::kFileName; }
  // The lock file's exact content, the id in decimal and a newline: "4242\n" for process 4242.
  static std::string OurId() { return std::to_string(static_cast<long>(getpid())) + "\n"; }
};

TEST_F(SaveLockTest, ASecondTakeIsRefusedWhileTheFirstHoldsAndTheHolderIsNamed) {
  SaveLock first = SaveLock::Take(dir.path());
  ASSERT_EQ(first.state(), SaveLock::State::Held);
  EXPECT_EQ(ReadBytes(lockFile()), OurId());

  const SaveLock second = SaveLock::Take(dir.path());
  EXPECT_EQ(second.state(), SaveLock::State::HeldElsewhere);
  EXPECT_EQ(second.holder(), static_cast<long>(getpid()));
  // Being turned away leaves the holder's lock and its id as they were.
  EXPECT_EQ(SaveLock::Take(dir.path()).state(), SaveLock::State::HeldElsewhere);
  EXPECT_EQ(ReadBytes(lockFile()), OurId());
  EXPECT_EQ(ErrorLines(log), 0);
}

TEST_F(SaveLockTest, ALockLetGoCanBeTakenAgain) {
  { const SaveLock first = SaveLock::Take(dir.path()); }
  const SaveLock again = SaveLock::Take(dir.path());
  EXPECT_EQ(again.state(), SaveLock::State::Held);
}

TEST_F(SaveLockTest, AMovedLockIsStillHeldAndGoesWithItsLastOwner) {
  std::optional<SaveLock> moved;
  {
    SaveLock first = SaveLock::Take(dir.path());
    // The moved-from object is destroyed at the end of this block and must not release the lock it
    // gave away.
    moved.emplace(std::move(first));
  }
  EXPECT_EQ(SaveLock::Take(dir.path()).state(), SaveLock::State::HeldElsewhere);
  moved.reset();
  EXPECT_EQ(SaveLock::Take(dir.path()).state(), SaveLock::State::Held);
}

TEST_F(SaveLockTest, TheIdOfAGameThatEndedDoesNotKeepTheNextOneOut) {
  WriteBytes(lockFile(), "99999999\n");
  const SaveLock lock = SaveLock::Take(dir.path());
  EXPECT_EQ(lock.state(), SaveLock::State::Held);
  EXPECT_EQ(ReadBytes(lockFile()), OurId());
}

TEST_F(SaveLockTest, AProcessKilledWhileHoldingTheLockLetsItGo) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const SaveLock lock = SaveLock::Take(dir.path());
    const char held = lock.state() == SaveLock::State::Held ? 'y' : 'n';
    // The byte tells the parent that Take is done, so the parent's own attempt cannot come first.
    if (write(ready[1], &held, 1) != 1) _exit(3);
    pause();
    // Should pause return, this keeps the child from running on into the rest of the test.
    _exit(4);
  }
  // With the parent's write end closed, the read below returns 0 instead of blocking forever if
  // the child dies before writing.
  close(ready[1]);
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  close(ready[0]);
  EXPECT_EQ(held, 'y');
  const SaveLock refused = SaveLock::Take(dir.path());
  EXPECT_EQ(refused.state(), SaveLock::State::HeldElsewhere);
  EXPECT_EQ(refused.holder(), static_cast<long>(child));

  kill(child, SIGKILL);
  // kill returns before the child has ended, so the lock is tried again only after the wait.
  waitpid(child, nullptr, 0);
  EXPECT_EQ(SaveLock::Take(dir.path()).state(), SaveLock::State::Held);
}

TEST_F(SaveLockTest, TheDataDirectoryIsMadeWhenMissing) {
  const std::filesystem::path nested = dir / "a" / "b";
  const SaveLock lock = SaveLock::Take(nested);
  EXPECT_EQ(lock.state(), SaveLock::State::Held);
  EXPECT_TRUE(std::filesystem::is_regular_file(nested / SaveLock::kFileName));
}

// Play goes on unguarded, with one line that says so.
TEST_F(SaveLockTest, NoLockFileThereGivesOneErrorLineAndNoLock) {
  std::filesystem::create_directory(lockFile());  // a directory where the file should be
  const SaveLock lock = SaveLock::Take(dir.path());
  EXPECT_EQ(lock.state(), SaveLock::State::Unavailable);
  EXPECT_EQ(ErrorLines(log), 1);
  EXPECT_NE(FirstErrorLine(log).find(lockFile().string()), std::string::npos) << FirstErrorLine(log);
  EXPECT_EQ(SaveLock::Take(dir.path()).state(), SaveLock::State::Unavailable);
}

}  // namespace
}  // namespace ll::test
