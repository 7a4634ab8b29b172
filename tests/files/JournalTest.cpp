// Journals read back and replayed: whole, torn, damaged, not fitting the
// bytes, and holding undos of steps from before their start.
#include "HistoryMirror.h"
#include "JournaledSession.h"
#include "TempFolder.h"
#include "WrittenJournal.h"

#include <xxhash.h>

#include <algorithm>

namespace {

using Replayed = JournaledSession::Replayed;

// Each round runs 150 random commands and then replays the whole journal onto the bytes it starts
// from. Every third round (2, 5, 8, …) saves, which removes the journal and starts a new one from
// the saved bytes, so later rounds check journals that begin partway through the history.
TEST(Journal, ReplaysToTheLiveBytesCursorAndHistory) {
  TempFolder dir;
  // A fixed seed makes a failing round repeatable, and the trace prints the seed with the round.
  const unsigned seed = 5150;
  std::mt19937 rng(seed);
  JournaledSession j(dir / "doc.journal");
  j.Load(Pattern(48));
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
    for (int n = 0; n < 150; ++n) {
      j.RandomCommand(rng);
      if (rng() % 50 == 0) {
        // Flushing at random points means one journal is written over several flushes, and the
        // replay must join them.
        ASSERT_TRUE(j.Writer->Flush()); // as the timer would, now and then
      }
    }
    ASSERT_TRUE(j.Writer->Flush());
    Replayed r;
    JournaledSession::Replay(j.JournalPath, j.S.JournalBase, r);
    ASSERT_EQ(r.Opened, JournalOpen::Opened);
    EXPECT_EQ(r.Header.DocumentPath, j.DocumentPath);
    EXPECT_EQ(r.Header.Identity, j.Identity);
    // The header must carry the hash of exactly the bytes the journal is replayed onto.
    EXPECT_EQ(r.Header.LoadedHash, HashBytes(j.S.JournalBase.data(), j.S.JournalBase.size()));
    EXPECT_EQ(r.Result.Stop, ReplayStop::Complete);
    // One record per event in S.Events, with none dropped or repeated.
    EXPECT_EQ(r.Result.Records, int64_t(j.S.Events.size()));
    EXPECT_EQ(r.Bytes(), j.S.Bytes());
    EXPECT_EQ(r.Result.Cursor, j.EventCursor);
    ExpectMirrors(j.S.History(), r.History);
    if (round % 3 == 2)
      j.Save(); // the history goes on; the next journal starts from these bytes
  }
}

TEST(Journal, ATornLastRecordIsIgnoredWhereverTheCut) {
  WrittenJournal w(30);
  // A cut equal to last leaves 29 whole records and nothing after them, which is a clean end. Any
  // cut between last and the file's end leaves part of record 30, which counts as a torn tail.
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
  WrittenJournal w(30);
  // The offset of record 0. Record k starts at first + k * JournalRecordBytes.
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
    // Flipping bit 0x10 makes the replay stop just before that record. For example, record 12,
    // byte 4 leaves 12 records applied, and the bytes match those after 12 events.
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
    // Both records are intact, but each is encoded with its own index, so once they are swapped
    // the replay stops at record 5.
    std::swap_ranges(bytes.begin() + ptrdiff_t(a), bytes.begin() + ptrdiff_t(b), bytes.begin() + ptrdiff_t(b));
    Replayed r;
    w.ReplayAltered(bytes, r);
    EXPECT_EQ(r.Result.Stop, ReplayStop::Damaged);
    EXPECT_EQ(r.Result.Records, 5);
  }
  {
    SCOPED_TRACE("zeros after the last record, as a crash can leave");
    Replayed r;
    // Three whole records of zeros and 5 more bytes. All 30 real records still apply, and the
    // zeros are read as a torn tail.
    w.ReplayAltered(w.File + std::string(3 * JournalRecordBytes + 5, '\0'), r);
    EXPECT_EQ(r.Result.Stop, ReplayStop::TornTail);
    EXPECT_EQ(r.Result.Records, 30);
    EXPECT_EQ(r.Bytes(), w.J.S.Bytes());
  }
  for (const char version : {0, 4}) {
    SCOPED_TRACE("a whole header of another format version: " + std::to_string(int(version)));
    std::string bytes = w.File;
    bytes[8] = version;
    // The header's check sits in its last 8 bytes and covers everything before them.
    const size_t covered = first - 8;
    const uint64_t check = XXH3_64bits(bytes.data(), covered);
    for (size_t i = 0; i < 8; ++i)
      bytes[covered + i] = char(check >> (8 * i));
    Replayed r;
    w.ReplayAltered(bytes, r);
    EXPECT_EQ(r.Opened, JournalOpen::NotAJournal);
  }
  {
    SCOPED_TRACE("a damaged header");
    std::string bytes = w.File;
    // No check is recomputed here, so the header's own check fails.
    bytes[20] ^= 1;
    Replayed r;
    w.ReplayAltered(bytes, r);
    EXPECT_EQ(r.Opened, JournalOpen::NotAJournal);
  }
}

// Traced on the first base: 10 1A at 0, delete 20 at 1, 30 3B at 1, append C0 at 2, giving 1A 3B
// C0. Each other base breaks one of these steps, and the replay stops right before it.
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
    // The history gains a step only for each record that was applied.
    EXPECT_EQ(r.History.StepCount(), c.Records);
  }
}

// After a save the history still holds the steps before it; the new journal
// records undos of steps it never recorded, and replays them all the same.
TEST(Journal, UndoOfAStepFromBeforeTheJournalsStart) {
  TempFolder dir;
  JournaledSession j(dir / "doc.journal");
  // Six digits are typed and journaled. The save then drops that journal, so the new one holds
  // only the three undos and one redo.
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
  // The replay starts from JournalBase, the bytes at the save, not the bytes that were loaded.
  JournaledSession::Replay(j.JournalPath, j.S.JournalBase, r);
  EXPECT_EQ(r.Result.Stop, ReplayStop::Complete);
  EXPECT_EQ(r.Bytes(), j.S.Bytes());
  EXPECT_EQ(r.Result.Cursor, j.S.Cursor());
  // The replayed history mirrors the live one: three steps, one of them done.
  EXPECT_EQ(r.History.StepCount(), 3);
  EXPECT_EQ(r.History.DoneSteps(), 1);
  EXPECT_EQ(r.History.SavedPosition(), 3); // two redos away, as in the live history
  ExpectMirrors(j.S.History(), r.History);
}

} // namespace
