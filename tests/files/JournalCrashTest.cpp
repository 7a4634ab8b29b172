// A real process writing a journal, killed with SIGKILL: the journal must
// replay to the bytes the session had after some event it flushed, never to
// anything else, and never lose an event that a finished Flush wrote.
#include "JournaledSession.h"
#include "TempFolder.h"

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class Moment { RestingAfterAFlush, WhileFlushingEveryKey };

constexpr size_t Flushed = 300; // events flushed before a resting child reports

// Runs in the child: journals the events as the window would and never returns.
[[noreturn]] void Journal(const JournaledSession& j, const std::string& path, Moment moment, int report) {
  JournalWriter writer;
  if (!writer.Create(path, j.DocumentPath, j.Identity))
    _exit(1);
  writer.SetLoadedHash(HashBytes(j.S.JournalBase.data(), j.S.JournalBase.size()));
  for (size_t i = 0; i < j.S.Events.size(); ++i) {
    writer.Append(j.S.Events[i]);
    if (moment == Moment::WhileFlushingEveryKey && !writer.Flush())
      _exit(2);
    if (moment == Moment::RestingAfterAFlush && i + 1 == Flushed) {
      if (!writer.Flush() || write(report, "F", 1) != 1)
        _exit(3);
    }
  }
  // Events appended after the last flush are still in memory: a kill loses them.
  (void)!write(report, "E", 1);
  for (;;)
    pause();
}

int64_t SizeOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? int64_t(info.st_size) : 0;
}

TEST(JournalCrash, KilledProcessLeavesAReplayablePrefix) {
  for (const Moment moment : {Moment::RestingAfterAFlush, Moment::WhileFlushingEveryKey}) {
    SCOPED_TRACE(moment == Moment::RestingAfterAFlush ? "resting after a flush" : "while flushing every key");
    TempFolder dir;
    JournaledSession j(dir / "unused.journal");
    j.Load(std::vector<unsigned char>(64, 0x5A));
    std::mt19937 rng(1234);
    while (j.S.Events.size() < 3000)
      j.RandomCommand(rng);
    const std::string path = dir / "child.journal";

    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      Journal(j, path, moment, pipeFds[1]);
    }
    close(pipeFds[1]);
    if (moment == Moment::RestingAfterAFlush) {
      char said = 0;
      ASSERT_EQ(read(pipeFds[0], &said, 1), 1);
      ASSERT_EQ(said, 'F');
    } else {
      // Killed once a few hundred records are on disk, most likely mid-write.
      const int64_t enough = int64_t(JournalHeaderBytes(j.DocumentPath.size()) + 200 * JournalRecordBytes);
      for (int wait = 0; wait < 200000 && SizeOf(path) < enough; ++wait)
        usleep(50);
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own: " << status;

    JournaledSession::Replayed r;
    JournaledSession::Replay(path, j.S.JournalBase, r);
    ASSERT_EQ(r.Opened, JournalOpen::Opened);
    EXPECT_TRUE(r.Result.Stop == ReplayStop::Complete || r.Result.Stop == ReplayStop::TornTail);
    if (moment == Moment::RestingAfterAFlush) {
      EXPECT_EQ(r.Result.Records, int64_t(Flushed));
      EXPECT_EQ(r.Result.Stop, ReplayStop::Complete);
    } else {
      EXPECT_GE(r.Result.Records, 200);
    }
    ASSERT_GT(r.Result.Records, 0);
    EXPECT_EQ(r.Bytes(), j.After[size_t(r.Result.Records - 1)]);
  }
}

} // namespace
