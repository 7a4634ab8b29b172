// Journals written, read back and replayed: whole, torn, damaged, not
// fitting, written to where they cannot be, and picked up again.
#include "HistoryMirror.h"
#include "JournalFiles.h"
#include "JournaledSession.h"
#include "TempFolder.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace {

using Replayed = JournaledSession::Replayed;

std::vector<unsigned char> Pattern(size_t n) {
  std::vector<unsigned char> bytes(n);
  for (size_t i = 0; i < n; ++i)
    bytes[i] = static_cast<unsigned char>(i * 37 + 5);
  return bytes;
}

TEST(Journal, ReplaysToTheLiveBytesCursorAndHistory) {
  TempFolder dir;
  const unsigned seed = 5150;
  std::mt19937 rng(seed);
  JournaledSession j(dir / "doc.journal");
  j.Load(Pattern(48));
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
    for (int n = 0; n < 150; ++n) {
      j.RandomCommand(rng);
      if (rng() % 50 == 0) {
        ASSERT_TRUE(j.Writer->Flush()); // as the timer would, now and then
      }
    }
    ASSERT_TRUE(j.Writer->Flush());
    Replayed r;
    JournaledSession::Replay(j.JournalPath, j.S.JournalBase, r);
    ASSERT_EQ(r.Opened, JournalOpen::Opened);
    EXPECT_EQ(r.Header.DocumentPath, j.DocumentPath);
    EXPECT_EQ(r.Header.Identity, j.Identity);
    EXPECT_EQ(r.Header.LoadedHash, HashBytes(j.S.JournalBase.data(), j.S.JournalBase.size()));
    EXPECT_EQ(r.Result.Stop, ReplayStop::Complete);
    EXPECT_EQ(r.Result.Records, int64_t(j.S.Events.size()));
    EXPECT_EQ(r.Bytes(), j.S.Bytes());
    EXPECT_EQ(r.Result.Cursor, j.EventCursor);
    ExpectMirrors(j.S.History, r.History);
    if (round % 3 == 2)
      j.Save(); // the history goes on; the next journal starts from these bytes
  }
}

// A journal of some events, flushed, with the bytes after each.
struct Written {
  TempFolder Dir;
  JournaledSession J{Dir / "doc.journal"};
  std::string File; // the journal's bytes

  explicit Written(int commands) {
    std::mt19937 rng(8080);
    J.Load(Pattern(40));
    while (J.S.Events.size() < size_t(commands))
      J.RandomCommand(rng);
    EXPECT_TRUE(J.Writer->Flush());
    File = ReadWhole(J.JournalPath);
  }

  // Replays the journal as changed bytes would have it.
  void ReplayAltered(const std::string& bytes, Replayed& r) {
    const std::string path = Dir / "altered.journal";
    WriteWhole(path, bytes);
    JournaledSession::Replay(path, J.S.JournalBase, r);
  }

  std::vector<unsigned char> BytesAfter(int64_t records) const {
    return records == 0 ? J.S.JournalBase : J.After[size_t(records - 1)];
  }
};

TEST(Journal, ATornLastRecordIsIgnoredWhereverTheCut) {
  Written w(30);
  const size_t last = w.File.size() - JournalRecordBytes;
  for (size_t cut = last; cut < w.File.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    Replayed r;
    w.ReplayAltered(w.File.substr(0, cut), r);
    ASSERT_EQ(r.Opened, JournalOpen::Opened);
    EXPECT_EQ(r.Result.Stop, cut == last ? ReplayStop::Complete : ReplayStop::TornTail);
    EXPECT_EQ(r.Result.Records, 29);
    EXPECT_EQ(r.Bytes(), w.BytesAfter(29));
  }
  // Cut inside the header, nothing can be trusted.
  for (size_t cut : {size_t{0}, size_t{7}, size_t{70}, JournalHeaderBytes(w.J.DocumentPath.size()) - 1}) {
    Replayed r;
    w.ReplayAltered(w.File.substr(0, cut), r);
    EXPECT_EQ(r.Opened, JournalOpen::NotAJournal) << "cut at " << cut;
  }
}

TEST(Journal, ADamagedRecordEndsTheReplayBeforeIt) {
  Written w(30);
  const size_t first = JournalHeaderBytes(w.J.DocumentPath.size());
  const struct {
    int Record;
    size_t Byte; // within the record; 24 to 31 is its check
    ReplayStop Stop;
  } cases[] = {
      {0, 0, ReplayStop::Damaged},   {12, 4, ReplayStop::Damaged},  {12, 9, ReplayStop::Damaged},
      {12, 17, ReplayStop::Damaged}, {12, 30, ReplayStop::Damaged}, {28, 2, ReplayStop::Damaged},
      {29, 3, ReplayStop::TornTail}, // the last record: nothing after it to tell damage from a tear
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("record " + std::to_string(c.Record) + " byte " + std::to_string(c.Byte));
    std::string bytes = w.File;
    bytes[first + size_t(c.Record) * JournalRecordBytes + c.Byte] ^= 0x10;
    Replayed r;
    w.ReplayAltered(bytes, r);
    EXPECT_EQ(r.Result.Stop, c.Stop);
    EXPECT_EQ(r.Result.Records, c.Record);
    EXPECT_EQ(r.Bytes(), w.BytesAfter(c.Record));
  }
  {
    SCOPED_TRACE("two records swapped");
    std::string bytes = w.File;
    const size_t a = first + 5 * JournalRecordBytes, b = a + JournalRecordBytes;
    std::swap_ranges(bytes.begin() + ptrdiff_t(a), bytes.begin() + ptrdiff_t(b), bytes.begin() + ptrdiff_t(b));
    Replayed r;
    w.ReplayAltered(bytes, r);
    EXPECT_EQ(r.Result.Stop, ReplayStop::Damaged);
    EXPECT_EQ(r.Result.Records, 5);
  }
  {
    SCOPED_TRACE("zeros after the last record, as a crash can leave");
    Replayed r;
    w.ReplayAltered(w.File + std::string(3 * JournalRecordBytes + 5, '\0'), r);
    EXPECT_EQ(r.Result.Stop, ReplayStop::TornTail);
    EXPECT_EQ(r.Result.Records, 30);
    EXPECT_EQ(r.Bytes(), w.J.S.Bytes());
  }
  {
    SCOPED_TRACE("a damaged header");
    std::string bytes = w.File;
    bytes[20] ^= 1;
    Replayed r;
    w.ReplayAltered(bytes, r);
    EXPECT_EQ(r.Opened, JournalOpen::NotAJournal);
  }
}

TEST(Journal, ARecordThatDoesNotFitTheBytesIsNotApplied) {
  TempFolder dir;
  JournalWriter writer;
  ASSERT_TRUE(writer.Create(dir / "j", "/doc", {1, 2, 3, 4}));
  writer.SetLoadedHash({5, 6});
  const HistoryEvent events[] = {
      {HistoryAction::Edit, {0, 1, 0, StepKind::Overwrite, 0x10, 0x1A}},
      {HistoryAction::Edit, {2, 2, 1, StepKind::Delete, 0x20, 0}},
      {HistoryAction::Edit, {2, 3, 1, StepKind::Overwrite, 0x30, 0x3B}},
      {HistoryAction::Edit, {4, 5, 2, StepKind::Append, 0, 0xC0}},
  };
  for (const HistoryEvent& event : events)
    writer.Append(event);
  ASSERT_TRUE(writer.Flush());
  const struct {
    std::vector<unsigned char> Base;
    ReplayStop Stop;
    int64_t Records;
    std::vector<unsigned char> Bytes;
  } cases[] = {
      {{0x10, 0x20, 0x30}, ReplayStop::Complete, 4, {0x1A, 0x3B, 0xC0}},
      {{0x10, 0x20, 0x31}, ReplayStop::DoesNotFit, 2, {0x1A, 0x31}},             // an old byte that is not there
      {{0x10, 0x20}, ReplayStop::DoesNotFit, 2, {0x1A}},                         // an offset past the end
      {{0x10, 0x20, 0x30, 0x40}, ReplayStop::DoesNotFit, 3, {0x1A, 0x3B, 0x40}}, // an append not at the end
      {{0x11, 0x20, 0x30}, ReplayStop::DoesNotFit, 0, {0x11, 0x20, 0x30}},
  };
  for (const auto& c : cases) {
    Replayed r;
    JournaledSession::Replay(dir / "j", c.Base, r);
    EXPECT_EQ(r.Result.Stop, c.Stop);
    EXPECT_EQ(r.Result.Records, c.Records);
    EXPECT_EQ(r.Bytes(), c.Bytes);
    EXPECT_EQ(r.History.StepCount(), c.Records);
  }
}

// After a save the history still holds the steps before it; the new journal
// records undos of steps it never recorded, and replays them all the same.
TEST(Journal, UndoOfAStepFromBeforeTheJournalsStart) {
  TempFolder dir;
  JournaledSession j(dir / "doc.journal");
  j.Load({0x00, 0x11, 0x22, 0x33});
  for (int digit : {1, 2, 3, 4, 5, 6}) {
    j.S.Type(digit);
    j.Journal();
  }
  j.Save();
  for (int n = 0; n < 3; ++n) {
    j.S.Undo();
    j.Journal();
  }
  j.S.Redo();
  j.Journal();
  ASSERT_TRUE(j.Writer->Flush());

  Replayed r;
  JournaledSession::Replay(j.JournalPath, j.S.JournalBase, r);
  EXPECT_EQ(r.Result.Stop, ReplayStop::Complete);
  EXPECT_EQ(r.Bytes(), j.S.Bytes());
  EXPECT_EQ(r.Result.Cursor, j.S.Cursor);
  EXPECT_EQ(r.History.StepCount(), 3);
  EXPECT_EQ(r.History.DoneSteps(), 1);
  EXPECT_EQ(r.History.SavedPosition(), 3); // two redos away, as in the live history
  ExpectMirrors(j.S.History, r.History);
}

TEST(Journal, EventsWaitForTheHashThenGoOutWithTheHeader) {
  TempFolder dir;
  WriteWhole(dir / "j", std::string(1000, 'x')); // left by a window long gone
  JournalWriter writer;
  ASSERT_TRUE(writer.Create(dir / "j", "/doc", {1, 2, 3, 4}));
  writer.Append({HistoryAction::Edit, {0, 1, 0, StepKind::Overwrite, 0x10, 0x1A}});
  EXPECT_TRUE(writer.HasUnflushed());
  EXPECT_TRUE(writer.Flush());
  EXPECT_EQ(ReadWhole(dir / "j").size(), 0u);
  writer.SetLoadedHash({5, 6});
  EXPECT_TRUE(writer.Flush());
  EXPECT_FALSE(writer.HasUnflushed());
  EXPECT_EQ(ReadWhole(dir / "j").size(), JournalHeaderBytes(4) + JournalRecordBytes);
  EXPECT_TRUE(writer.Flush()); // nothing new: nothing written, still fine
}

TEST(Journal, AJournalThatCannotBeWrittenIsSwitchedOff) {
  TempFolder dir;
  ASSERT_EQ(mkdir((dir / "folder.journal").c_str(), 0700), 0);
  const HistoryEvent event{HistoryAction::Edit, {0, 1, 0, StepKind::Overwrite, 0x10, 0x1A}};
  const struct {
    const char* Name;
    std::string Path;
    bool Created;
  } cases[] = {
      {"a full disk", "/dev/full", true},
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
  Written w(10);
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
  EXPECT_EQ(r.Result.Records, 15);
  EXPECT_EQ(r.Bytes(), w.BytesAfter(15));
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
  Written w(20);
  w.J.Writer.reset();                            // the window is gone, its journal left as it was
  WriteWhole(w.J.JournalPath, w.File + "torn!"); // as a kill mid-write leaves it
  Replayed r;
  JournaledSession::Replay(w.J.JournalPath, w.J.S.JournalBase, r);
  ASSERT_EQ(r.Result.Stop, ReplayStop::TornTail);

  JournalWriter resumed;
  JournalHeader other = r.Header;
  other.Identity.Inode += 1;
  EXPECT_FALSE(resumed.Resume(w.J.JournalPath, other, r.Result.Records));
  ASSERT_TRUE(resumed.Resume(w.J.JournalPath, r.Header, r.Result.Records));
  const size_t before = w.J.S.Events.size();
  for (int digit = 0; digit < 10; ++digit) { // typed at the end after the replay
    w.J.S.Cursor = w.J.S.Buffer.Length * 2;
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

TEST(Journal, SetAsideKeepsEveryStaleJournal) {
  TempFolder dir;
  const std::string path = dir / "doc.journal";
  for (const char* expected : {".stale", ".2.stale", ".3.stale"}) {
    JournalWriter writer;
    ASSERT_TRUE(writer.Create(path, "/doc", {1, 2, 3, 4}));
    writer.SetLoadedHash({5, 6});
    ASSERT_TRUE(writer.Flush());
    EXPECT_EQ(writer.SetAside(), path + expected);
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
