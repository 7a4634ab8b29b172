// Writing journals: the header waiting for its hash, failures that switch
// the writer off, one writer per journal, picking a journal up again after a
// replay, setting stale ones aside, their names, and appends from another
// thread.
#include "JournalFiles.h"
#include "JournaledSession.h"
#include "TempFolder.h"
#include "WrittenJournal.h"

#include <atomic>
#include <csignal>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace {

using Replayed = JournaledSession::Replayed;

TEST(Journal, EventsWaitForTheHashThenGoOutWithTheHeader) {
  TempFolder dir;
  WriteWhole(dir / "j", std::string(1000, 'x')); // left by a window long gone
  JournalWriter writer;
  ASSERT_TRUE(writer.Create(dir / "j", "/doc", {1, 2, 3, 4}));
  writer.Append({HistoryAction::Edit, {0, 1, 0, StepKind::Overwrite, 0x10, 0x1A}});
  EXPECT_TRUE(writer.Flush());
  EXPECT_EQ(ReadWhole(dir / "j").size(), 0u);
  writer.SetLoadedHash({5, 6});
  EXPECT_TRUE(writer.Flush());
  EXPECT_EQ(ReadWhole(dir / "j").size(), JournalHeaderBytes(4) + JournalRecordBytes);
  EXPECT_TRUE(writer.Flush()); // nothing new: nothing written, still fine
}

TEST(Journal, AJournalThatCannotBeWrittenIsSwitchedOff) {
  TempFolder dir;
  ASSERT_EQ(mkdir((dir / "folder.journal").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo((dir / "pipe.journal").c_str(), 0600), 0);
  const HistoryEvent event{HistoryAction::Edit, {0, 1, 0, StepKind::Overwrite, 0x10, 0x1A}};
  const struct {
    const char* Name;
    std::string Path;
    bool Created;
  } cases[] = {
      {"a named pipe at its name", dir / "pipe.journal", false},
      {"a folder in the way", dir / "folder.journal", false},
      {"no state folder", dir / "missing/doc.journal", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    JournalWriter writer;
    EXPECT_EQ(writer.Create(c.Path, "/doc", {1, 2, 3, 4}), c.Created);
    writer.SetLoadedHash({5, 6});
    writer.Append(event);
    EXPECT_FALSE(writer.Flush());
    EXPECT_FALSE(writer.IsOn());
    writer.Append(event);
    EXPECT_FALSE(writer.Flush()); // stays off
  }
}

// The disk fills up part-way through a flush: the writer goes off, and the
// journal replays what reached it whole.
TEST(Journal, ADiskFillingUpMidFlushLeavesAReplayablePrefix) {
  WrittenJournal w(10);
  const int64_t written = int64_t(w.J.S.Events.size()); // ten or a few more: a value write is several
  const size_t limit = w.File.size() + 5 * JournalRecordBytes + 7;
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = limit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::mt19937 rng(99);
  while (w.J.After.size() < 30)
    w.J.RandomCommand(rng);
  const bool flushed = w.J.Writer->Flush();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(flushed);
  EXPECT_FALSE(w.J.Writer->IsOn());
  Replayed r;
  JournaledSession::Replay(w.J.JournalPath, w.J.S.JournalBase, r);
  EXPECT_EQ(r.Result.Stop, ReplayStop::TornTail);
  EXPECT_EQ(r.Result.Records, written + 5);
  EXPECT_EQ(r.Bytes(), w.BytesAfter(written + 5));
}

TEST(Journal, OneWriterAtATime) {
  TempFolder dir;
  const std::string path = dir / "doc.journal";
  JournalWriter first, second;
  ASSERT_TRUE(first.Create(path, "/doc", {1, 2, 3, 4}));
  first.SetLoadedHash({5, 6});
  ASSERT_TRUE(first.Flush());
  EXPECT_TRUE(JournalInUse(path));
  EXPECT_FALSE(second.Create(path, "/doc", {1, 2, 3, 4}));
  EXPECT_EQ(ReadWhole(path).size(), JournalHeaderBytes(4)); // not cut short by the second
  EXPECT_TRUE(first.Remove());
  EXPECT_FALSE(JournalInUse(path));
  EXPECT_NE(access(path.c_str(), F_OK), 0);
  EXPECT_TRUE(second.Create(path, "/doc", {1, 2, 3, 4}));
}

// Yes to a replay: the journal goes on from the last record applied, the
// torn tail cut away.
TEST(Journal, ResumedAfterAReplay) {
  WrittenJournal w(20);
  w.J.Writer.reset();                            // the window is gone, its journal left as it was
  WriteWhole(w.J.JournalPath, w.File + "torn!"); // as a kill mid-write leaves it
  Replayed r;
  JournaledSession::Replay(w.J.JournalPath, w.J.S.JournalBase, r);
  ASSERT_EQ(r.Result.Stop, ReplayStop::TornTail);

  JournalWriter resumed;
  JournalHeader other = r.Header;
  other.Identity.Inode += 1;
  EXPECT_FALSE(resumed.Resume(w.J.JournalPath, other, r.Result.Records, r.Result.RecordBytes));
  ASSERT_TRUE(resumed.Resume(w.J.JournalPath, r.Header, r.Result.Records, r.Result.RecordBytes));
  const size_t before = w.J.S.Events.size();
  for (int digit = 0; digit < 10; ++digit) { // typed at the end after the replay
    w.J.S.MoveTo(w.J.S.Length() * 2);
    w.J.S.Type(digit);
  }
  for (size_t i = before; i < w.J.S.Events.size(); ++i)
    resumed.Append(w.J.S.Events[i]);
  ASSERT_TRUE(resumed.Flush());

  Replayed again;
  JournaledSession::Replay(w.J.JournalPath, w.J.S.JournalBase, again);
  EXPECT_EQ(again.Result.Stop, ReplayStop::Complete);
  EXPECT_EQ(again.Result.Records, 30);
  EXPECT_EQ(again.Bytes(), w.J.S.Bytes());
}

// Damage in the middle with good records after it: the resumed journal
// must lose that old tail, or a second crash would replay it after the
// new records.
TEST(Journal, AResumeAfterDamageCutsTheOldTail) {
  WrittenJournal w(40);
  w.J.Writer.reset();
  std::string damaged = w.File;
  damaged[JournalHeaderBytes(w.J.DocumentPath.size()) + 10 * JournalRecordBytes + 5] ^= 0x40;
  WriteWhole(w.J.JournalPath, damaged);
  Replayed r;
  JournaledSession::Replay(w.J.JournalPath, w.J.S.JournalBase, r);
  ASSERT_EQ(r.Result.Stop, ReplayStop::Damaged);
  ASSERT_EQ(r.Result.Records, 10);

  JournalWriter resumed;
  ASSERT_TRUE(resumed.Resume(w.J.JournalPath, r.Header, r.Result.Records, r.Result.RecordBytes));
  const HistoryEvent typed{HistoryAction::Edit, {0, 1, 0, StepKind::Overwrite, r.Bytes()[0], 0x5A}};
  resumed.Append(typed);
  ASSERT_TRUE(resumed.Flush());
  EXPECT_EQ(ReadWhole(w.J.JournalPath).size(), JournalHeaderBytes(w.J.DocumentPath.size()) + 11 * JournalRecordBytes);

  Replayed again; // after a second crash
  JournaledSession::Replay(w.J.JournalPath, w.J.S.JournalBase, again);
  EXPECT_EQ(again.Result.Stop, ReplayStop::Complete);
  EXPECT_EQ(again.Result.Records, 11);
  std::vector<unsigned char> expected = r.Bytes();
  expected[0] = 0x5A;
  EXPECT_EQ(again.Bytes(), expected);
}

// A journal the previous version left (format 2, which holds no fill's
// pattern) is taken up again after its replay, and goes on in records that
// version reads: a fill's bytes written out.
TEST(Journal, AJournalOfTheLastFormatIsResumedInThatFormat) {
  WrittenJournal w(20);
  w.J.Writer.reset();
  const std::vector<unsigned char> bytes = JournalOfVersion(
      {w.J.DocumentPath, w.J.Identity, HashBytes(w.J.S.JournalBase.data(), w.J.S.JournalBase.size())}, 2, w.J.S.Events);
  WriteWhole(w.J.JournalPath, std::string(bytes.begin(), bytes.end()));
  Replayed r;
  JournaledSession::Replay(w.J.JournalPath, w.J.S.JournalBase, r);
  ASSERT_EQ(r.Result.Stop, ReplayStop::Complete);

  JournalWriter resumed;
  ASSERT_TRUE(resumed.Resume(w.J.JournalPath, r.Header, r.Result.Records, r.Result.RecordBytes));
  const size_t before = w.J.S.Events.size();
  ASSERT_TRUE(w.J.S.Fill(3, 30, {0xC0, 0xDE}));
  w.J.S.Undo();
  w.J.S.Redo(); // these two leave their bytes to the replayed history
  for (size_t i = before; i < w.J.S.Events.size(); ++i)
    resumed.Append(w.J.S.Events[i]);
  ASSERT_TRUE(resumed.Flush());
  const std::string file = ReadWhole(w.J.JournalPath);
  const size_t fill = JournalRangeHeadBytes + 4 + 28 + 8, fromHistory = JournalRangeHeadBytes + 4 + 8;
  ASSERT_EQ(file.size(), bytes.size() + fill + 2 * fromHistory);
  for (size_t at : {bytes.size(), bytes.size() + fill, bytes.size() + fill + fromHistory})
    EXPECT_EQ(file[at + 3], 0) << at; // format 2 knows no pattern

  Replayed again;
  JournaledSession::Replay(w.J.JournalPath, w.J.S.JournalBase, again);
  EXPECT_EQ(again.Result.Stop, ReplayStop::Complete);
  EXPECT_EQ(again.Bytes(), w.J.S.Bytes());
}

TEST(Journal, SetAsideKeepsEveryStaleJournal) {
  TempFolder dir;
  const std::string path = dir / "doc.journal";
  for (const char* expected : {".stale", ".2.stale", ".3.stale"}) {
    {
      JournalWriter writer;
      ASSERT_TRUE(writer.Create(path, "/doc", {1, 2, 3, 4}));
      writer.SetLoadedHash({5, 6});
      ASSERT_TRUE(writer.Flush());
    }
    EXPECT_EQ(SetJournalAside(path), path + expected);
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    EXPECT_EQ(ReadWhole(path + expected).size(), JournalHeaderBytes(4));
  }
  EXPECT_EQ(SetJournalAside(dir / "missing.journal"), "");
}

TEST(Journal, NamesAreReadableShortAndTellPathsApart) {
  const std::string japanese = "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF"; // three kana, three bytes each
  const struct {
    std::string Path;
    std::string Base;
  } cases[] = {
      {"/home/u/data.bin", "data.bin"},
      {"/home/v/data.bin", "data.bin"},
      {"/tmp/" + japanese + ".bin", japanese + ".bin"},
      {"/tmp/.hidden", "_hidden"},
      {"/tmp/a\nb\x7F", "a_b_"},
      {"/tmp/\xFF\xE3\x83", "___"}, // not UTF-8, and a character cut short
      {"/tmp/" + std::string(300, 'x'), std::string(48, 'x')},
      {"/tmp/" + japanese + japanese + japanese + japanese + japanese + japanese, // 54 bytes
       japanese + japanese + japanese + japanese + japanese + "\xE3\x83\x87"},    // cut at 48, whole characters
      {"/", "document"},
  };
  std::set<std::string> names;
  for (const auto& c : cases) {
    const std::string name = JournalPathFor("/state", c.Path);
    SCOPED_TRACE(c.Path);
    ASSERT_EQ(name.substr(0, 8 + c.Base.size()), "/state/" + c.Base + "-");
    EXPECT_EQ(name.size(), 8 + c.Base.size() + 16 + 8);
    EXPECT_EQ(name.substr(name.size() - 8), ".journal");
    names.insert(name);
  }
  EXPECT_EQ(names.size(), std::size(cases));
}

TEST(Journal, AppendsWhileAnotherThreadFlushes) {
  TempFolder dir;
  JournalWriter writer;
  ASSERT_TRUE(writer.Create(dir / "j", "/doc", {1, 2, 3, 4}));
  writer.SetLoadedHash({5, 6});
  constexpr int Count = 20000;
  std::atomic<bool> done{false};
  std::thread typist([&] {
    for (int i = 0; i < Count; ++i)
      writer.Append({HistoryAction::Edit, {i, i + 1, i, StepKind::Append, 0, static_cast<unsigned char>(i)}});
    done = true;
  });
  bool flushed = true;
  while (!done)
    flushed = writer.Flush() && flushed;
  typist.join();
  EXPECT_TRUE(flushed && writer.Flush());

  JournalReader reader;
  ASSERT_EQ(reader.Open(dir / "j"), JournalOpen::Opened);
  HistoryEvent event;
  int read = 0;
  while (reader.Next(event)) {
    ASSERT_EQ(event.Step.ByteOffset, read);
    ++read;
  }
  EXPECT_EQ(reader.End(), JournalEnd::Complete);
  EXPECT_EQ(read, Count);
}

} // namespace
