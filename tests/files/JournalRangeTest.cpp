// Journals that hold the steps of a selection: digits inserted, ranges
// replaced, changes at many places; read back whole, torn anywhere in a
// record of any length, and damaged in a record's head or payload.
#include "FileIo.h"
#include "HistoryMirror.h"
#include "HitScan.h"
#include "JournalFormat.h"
#include "JournaledSession.h"
#include "StepReplayer.h"
#include "TempFolder.h"
#include "WrittenJournal.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>
#include <xxhash.h>

namespace {

using Replayed = JournaledSession::Replayed;

TEST(JournalRanges, ReplayToTheLiveBytesCursorAndHistory) {
  TempFolder dir;
  const unsigned seed = 1818;
  std::mt19937 rng(seed);
  JournaledSession j(dir / "doc.journal");
  j.WithRanges = true;
  j.Load(Pattern(48));
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
    for (int n = 0; n < 120; ++n) {
      j.RandomCommand(rng);
      if (rng() % 40 == 0 && j.Writer->IsOn()) {
        ASSERT_TRUE(j.Writer->Flush());
      }
    }
    ASSERT_TRUE(j.Writer->Flush());
    Replayed r;
    JournaledSession::Replay(j.JournalPath, j.S.JournalBase, r);
    ASSERT_EQ(r.Opened, JournalOpen::Opened);
    EXPECT_EQ(r.Result.Stop, ReplayStop::Complete);
    EXPECT_EQ(r.Result.Records, int64_t(j.S.Events.size()));
    EXPECT_EQ(r.Result.RecordBytes,
              int64_t(ReadWhole(j.JournalPath).size() - JournalHeaderBytes(j.DocumentPath.size())));
    EXPECT_EQ(r.Bytes(), j.S.Bytes());
    EXPECT_EQ(r.Result.Cursor, j.EventCursor);
    ExpectMirrors(j.S.History(), r.History);
    if (round % 3 == 2)
      j.Save();
  }
}

// Replace Alls as the window makes them (every hit of a pattern with a
// wildcard, found by the scan Replace All uses), shrinking, growing and
// deleting, with an undo and a redo: the replay ends where the live
// session stands.
TEST(JournalRanges, AReplaceAllReplaysToTheLiveBytes) {
  TempFolder dir;
  std::mt19937 rng(61400);
  std::vector<unsigned char> bytes(200000);
  for (auto& b : bytes)
    b = rng() % 2 ? 0xAA : 0xBB;
  JournaledSession j(dir / "doc.journal");
  j.Load(bytes);
  // A pattern of three with a wildcard in the middle, each round its own.
  const auto pattern = [](unsigned char end) {
    SearchPattern p;
    p.Add(end, ExactByte);
    p.Add(0, AnyByte);
    p.Add(end, ExactByte);
    return p;
  };
  const std::vector<std::pair<unsigned char, std::vector<unsigned char>>> rounds = {
      {0xAA, {0x01}}, {0xBB, {0x02, 0x03, 0x04, 0x05}}, {0xAA, {}}};
  size_t places = 0;
  for (const auto& [end, replacement] : rounds) {
    std::vector<unsigned char> now = j.S.Bytes();
    HitScan scan(now.data(), int64_t(now.size()), pattern(end));
    scan.Finish();
    ASSERT_FALSE(scan.Hits().empty());
    places += scan.Hits().size();
    ASSERT_TRUE(j.S.ReplaceAt(scan.Hits(), 3, replacement));
  }
  ASSERT_GT(places, size_t(40000));
  j.S.Undo();
  j.S.Redo();
  j.Journal();
  ASSERT_TRUE(j.Writer->Flush());
  Replayed r;
  JournaledSession::Replay(j.JournalPath, j.S.JournalBase, r);
  ASSERT_EQ(r.Opened, JournalOpen::Opened);
  EXPECT_EQ(r.Result.Stop, ReplayStop::Complete);
  EXPECT_EQ(r.Result.Records, int64_t(j.S.Events.size()));
  EXPECT_EQ(r.Bytes(), j.S.Bytes());
  EXPECT_EQ(r.Result.Cursor, j.S.Cursor());
  ExpectMirrors(j.S.History(), r.History);
}

// A journal of range steps, with where each record starts.
struct RangeJournal {
  TempFolder Dir;
  JournaledSession J{Dir / "doc.journal"};
  std::string File;
  std::vector<size_t> Starts; // of each record, and the end

  RangeJournal() {
    J.Load(Pattern(40));
    J.S.MoveTo(4);
    J.S.Replace(2, 3, {1, 2, 3, 4, 5, 6, 7}); // a paste over a selection, growing
    J.S.MoveTo(10);
    J.S.Insert(0xA);                      // a digit inserted
    J.S.Replace(20, 9, {});               // a range deleted
    J.S.ReplaceAt({1, 9, 17}, 2, {0xEE}); // many places, shrinking
    J.S.Undo();                           // an undo carries the removed bytes
    J.S.Undo();
    J.S.Redo();
    J.S.Replace(0, 0, std::vector<unsigned char>(70000, 0x5A)); // more than the reader reads ahead
    J.S.Replace(5, 2, {0x11});
    J.S.Fill(3, 60, {0xC0, 0xDE, 0x42}); // its record holds the pattern, not the 58 bytes
    J.S.Undo();
    J.S.Redo();
    J.Journal();
    EXPECT_TRUE(J.Writer->Flush());
    File = ReadWhole(J.JournalPath);
    // Where each record starts, from the encoding itself.
    std::vector<unsigned char> encoded;
    const uint64_t seed = JournalSeed(EncodeJournalHeader({J.DocumentPath, J.Identity, {}}));
    size_t at = JournalHeaderBytes(J.DocumentPath.size());
    ReplayedHistory replayed;
    for (size_t i = 0; i < J.S.Events.size(); ++i) {
      Starts.push_back(at);
      encoded.clear();
      const bool fromHistory = replayed.Follow(J.S.Events[i].Action) && J.S.Events[i].Step.Kind == StepKind::Range;
      EncodeJournalRecord(J.S.Events[i], seed, i, encoded, fromHistory);
      at += encoded.size();
    }
    Starts.push_back(at);
    EXPECT_EQ(at, File.size());
  }

  // The bytes after the first n events, as the live session had them.
  std::vector<unsigned char> BytesAfter(size_t n) const {
    DocumentLog s;
    s.Load(J.S.JournalBase);
    s.Doc.Restore([&](ByteArray& bytes, EditHistory& history) -> std::optional<int64_t> {
      StepReplayer replayer(bytes, history);
      for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(replayer.Replay(J.S.Events[i]), ReplayOutcome::Applied);
      return std::nullopt;
    });
    return s.Bytes();
  }
  void ReplayAltered(const std::string& bytes, Replayed& r) {
    const std::string path = Dir / "altered.journal";
    WriteWhole(path, bytes);
    JournaledSession::Replay(path, J.S.JournalBase, r);
  }
};

TEST(JournalRanges, ATornRecordIsIgnoredWhereverTheCut) {
  RangeJournal w;
  const size_t records = w.Starts.size() - 1;
  for (size_t record = 0; record < records; ++record) {
    const std::vector<unsigned char> before = w.BytesAfter(record);
    for (size_t cut = w.Starts[record]; cut < w.Starts[record + 1]; cut += 1 + (cut - w.Starts[record]) / 7) {
      SCOPED_TRACE("record " + std::to_string(record) + " cut at " + std::to_string(cut));
      Replayed r;
      w.ReplayAltered(w.File.substr(0, cut), r);
      EXPECT_EQ(r.Result.Stop, cut == w.Starts[record] ? ReplayStop::Complete : ReplayStop::TornTail);
      EXPECT_EQ(r.Result.Records, int64_t(record));
      EXPECT_EQ(r.Result.RecordBytes, int64_t(w.Starts[record] - w.Starts[0]));
      ASSERT_EQ(r.Bytes(), before);
    }
  }
}

TEST(JournalRanges, ADamagedHeadOrPayloadEndsTheReplayBeforeIt) {
  RangeJournal w;
  const size_t records = w.Starts.size() - 1;
  for (size_t record = 0; record + 1 < records; ++record) {
    const size_t length = w.Starts[record + 1] - w.Starts[record];
    for (size_t byte : {size_t{1}, size_t{5}, size_t{33}, length / 2, length - 9, length - 1}) {
      if (byte >= length)
        continue;
      SCOPED_TRACE("record " + std::to_string(record) + " byte " + std::to_string(byte));
      std::string bytes = w.File;
      bytes[w.Starts[record] + byte] ^= 0x04;
      Replayed r;
      w.ReplayAltered(bytes, r);
      EXPECT_NE(r.Result.Stop, ReplayStop::Complete);
      EXPECT_EQ(r.Result.Records, int64_t(record));
      ASSERT_EQ(r.Bytes(), w.BytesAfter(record));
    }
  }
}

// A fill's record holds its pattern and replays to the bytes it wrote; its
// redo, which the replayed history holds, holds nothing more.
TEST(JournalRanges, AFillsRecordHoldsItsPatternNotItsBytes) {
  RangeJournal w;
  const size_t fill = w.Starts.size() - 4; // then its undo and its redo
  EXPECT_EQ(w.Starts[fill + 1] - w.Starts[fill], JournalRangeHeadBytes + 4 + 3 + 8);
  EXPECT_EQ(w.Starts[fill + 3] - w.Starts[fill + 2], JournalRangeHeadBytes + 4 + 8);
  Replayed r;
  w.ReplayAltered(w.File, r);
  EXPECT_EQ(r.Result.Stop, ReplayStop::Complete);
  EXPECT_EQ(r.Bytes(), w.J.S.Bytes());
  ExpectMirrors(w.J.S.History(), r.History);
}

// A journal of the first format, whose records carry the bytes of every
// undo and redo, still replays to the live bytes and history.
TEST(JournalRanges, AJournalOfTheFirstFormatStillReplays) {
  RangeJournal w;
  const std::vector<unsigned char> bytes = JournalOfVersion({w.J.DocumentPath, w.J.Identity, {}}, 1, w.J.S.Events);
  Replayed r;
  w.ReplayAltered(std::string(bytes.begin(), bytes.end()), r);
  ASSERT_EQ(r.Opened, JournalOpen::Opened);
  EXPECT_EQ(r.Result.Stop, ReplayStop::Complete);
  EXPECT_EQ(r.Bytes(), w.J.S.Bytes());
  ExpectMirrors(w.J.S.History(), r.History);
}

long long BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "rchar:")
      return value;
  return -1;
}

// A first record that declares a step the 8 bytes cannot take is refused
// from its head and its places, before any of the bytes it claims is read
// (they are there: the file is as long as the record says).
TEST(JournalRanges, AStepThatCannotFitIsRefusedBeforeItsBytesAreRead) {
  const struct {
    const char* Name;
    int32_t Offset;
    int32_t Inserted;
  } cases[] = {
      {"a length past 2 GiB", 0, INT32_MAX},
      {"a place past the end", 1000, 1 << 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder dir;
    const std::vector<unsigned char> base = Pattern(8);
    JournaledSession j(dir / "doc.journal");
    std::vector<unsigned char> bytes = EncodeJournalHeader({j.DocumentPath, j.Identity, {}});
    const uint64_t seed = JournalSeed(bytes);
    auto change = std::make_shared<RangeChange>();
    change->Offsets = {c.Offset};
    change->Inserted = ByteBlock(base.data(), 3);
    const size_t head = bytes.size();
    EncodeJournalRecord({HistoryAction::Edit, RangeStep(*change, 0, 6), change}, seed, 0, bytes);
    // The head as it would be for the length claimed, its check made anew.
    const uint64_t payload = 4 + uint64_t(c.Inserted) + 8;
    for (size_t i = 0; i < 4; ++i)
      bytes[head + 12 + i] = static_cast<unsigned char>(uint32_t(c.Inserted) >> (8 * i));
    for (size_t i = 0; i < 8; ++i)
      bytes[head + 32 + i] = static_cast<unsigned char>(payload >> (8 * i));
    const uint64_t headCheck = XXH3_64bits_withSeed(bytes.data() + head, 40, seed);
    for (size_t i = 0; i < 8; ++i)
      bytes[head + 40 + i] = static_cast<unsigned char>(headCheck >> (8 * i));
    const std::string path = dir / "claims.journal";
    WriteWhole(path, std::string(bytes.begin(), bytes.begin() + ptrdiff_t(head + JournalRangeHeadBytes + 4)));
    ASSERT_EQ(truncate(path.c_str(), off_t(head + JournalRangeHeadBytes + payload)), 0); // sparse
    const long long before = BytesReadSoFar();
    Replayed r;
    JournaledSession::Replay(path, base, r);
    EXPECT_LT(BytesReadSoFar() - before, 1LL << 20);
    ASSERT_EQ(r.Opened, JournalOpen::Opened);
    EXPECT_EQ(r.Result.Stop, ReplayStop::DoesNotFit);
    EXPECT_EQ(r.Result.Records, 0);
    EXPECT_EQ(r.Bytes(), base);
  }
}

// An undo of a step from before the journal started puts its bytes in the
// record, written later on the flusher's thread. A large delete's undo
// gives the memory those bytes lie in back to the document: the record
// still holds them as the undo put them back, though the document changes
// them and lets that memory go before the flush.
TEST(JournalRanges, AnUndoThatTakesItsMemoryBackKeepsItsBytesForTheRecord) {
  TempFolder dir;
  JournaledSession j(dir / "doc.journal");
  const std::vector<unsigned char> loaded = Pattern(size_t{3} << 20); // past GapBuffer::HandOverFrom
  j.Load(loaded);
  ASSERT_TRUE(j.S.Replace(0, int64_t(loaded.size()), {})); // Select All + Delete
  j.Save();                                                // the journal starts after it
  const std::vector<unsigned char> base = j.S.JournalBase;
  ASSERT_TRUE(j.S.Undo());
  j.Journal();
  ASSERT_EQ(j.S.Bytes(), loaded);
  j.S.MoveTo(0);
  ASSERT_TRUE(j.S.Type(0xF)); // over the first byte put back
  j.Journal();
  const std::vector<unsigned char> expected = j.S.Bytes();
  j.S.Load({}); // the document's memory goes
  ASSERT_TRUE(j.Writer->Flush());
  Replayed r;
  JournaledSession::Replay(j.JournalPath, base, r);
  ASSERT_EQ(r.Opened, JournalOpen::Opened);
  EXPECT_EQ(r.Result.Stop, ReplayStop::Complete);
  EXPECT_EQ(r.Result.Records, 2);
  EXPECT_TRUE(r.Bytes() == expected);
}

// A paste of more than a chunk of the disk's writes, between small steps in
// one flush: its bytes go out in pieces straight from the document and
// replay whole. An error the kernel reports while they are on their way to
// the disk switches the journal off: the sync after it would not see it.
int WritebackErrno = 0;
int FailingWait(int fd, off_t offset, off_t length, unsigned flags) {
  if (WritebackErrno != 0 && (flags & SYNC_FILE_RANGE_WAIT_AFTER)) {
    errno = WritebackErrno;
    return -1;
  }
  return sync_file_range(fd, offset, length, flags);
}

TEST(JournalRanges, AStepLargerThanAChunkGoesOutWholeOrSwitchesTheJournalOff) {
  const std::vector<unsigned char> pasted = Pattern((size_t{20} << 20) + 5); // a chunk and a part
  for (const int error : {0, EIO}) {
    SCOPED_TRACE(error);
    TempFolder dir;
    JournaledSession j(dir / "doc.journal");
    j.Load(Pattern(64));
    j.S.MoveTo(6);
    ASSERT_TRUE(j.S.Type(0xA));
    ASSERT_TRUE(j.S.Replace(9, 3, pasted));
    ASSERT_TRUE(j.S.Replace(1, 2, {7, 8, 9}));
    j.Journal();
    WritebackErrno = error;
    SetWritebackFunction(FailingWait);
    const bool flushed = j.Writer->Flush();
    SetWritebackFunction(nullptr);
    EXPECT_EQ(flushed, error == 0);
    EXPECT_EQ(j.Writer->IsOn(), error == 0);
    if (error != 0)
      continue;
    Replayed r;
    JournaledSession::Replay(j.JournalPath, j.S.JournalBase, r);
    ASSERT_EQ(r.Opened, JournalOpen::Opened);
    EXPECT_EQ(r.Result.Stop, ReplayStop::Complete);
    EXPECT_EQ(r.Result.Records, int64_t(j.S.Events.size()));
    EXPECT_TRUE(r.Bytes() == j.S.Bytes());
  }
}

// Fill records as a damaged journal could hold them, checksums whole: a
// pattern of no bytes or longer than the place, or the pattern's flag on an
// undo, is refused; a pattern as long as the place, or at many places,
// replays to the bytes it repeats.
TEST(JournalRanges, AFillRecordReplaysExactlyOrIsRefused) {
  RangeJournal w;
  const std::vector<unsigned char>& base = w.J.S.JournalBase;
  const std::vector<unsigned char> header =
      EncodeJournalHeader({w.J.DocumentPath, w.J.Identity, HashBytes(base.data(), base.size())});
  const uint64_t seed = JournalSeed(header);
  const struct {
    const char* Name;
    std::vector<int32_t> Offsets;
    int32_t To;
    std::vector<unsigned char> Pattern;
    HistoryAction Action;
    bool Applied;
  } cases[] = {
      {"no pattern", {2}, 5, {}, HistoryAction::Edit, false},
      {"a pattern as long as the place", {2}, 5, {1, 2, 3, 4, 5}, HistoryAction::Edit, true},
      {"a pattern longer than the place", {2}, 5, {1, 2, 3, 4, 5, 6}, HistoryAction::Edit, false},
      {"the last byte", {int32_t(base.size()) - 1}, 1, {9}, HistoryAction::Edit, true},
      {"many places", {0, 5, 10}, 3, {7, 8}, HistoryAction::Edit, true},
      {"a redo done anew", {0}, 3, {7, 8}, HistoryAction::Redo, true},
      {"an undo", {0}, 3, {7, 8, 1}, HistoryAction::Undo, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto change = std::make_shared<RangeChange>();
    change->Offsets = c.Offsets;
    change->RemovedLength = change->RepeatedTo = c.To;
    change->Inserted.assign(c.Pattern.data(), c.Pattern.data() + c.Pattern.size());
    change->Removed.resize(size_t(c.To) * c.Offsets.size());
    EditStep step;
    step.Kind = StepKind::Range;
    step.ByteOffset = c.Offsets[0];
    std::vector<unsigned char> bytes = header;
    const size_t start = bytes.size();
    EncodeJournalRecord({c.Action, step, change}, seed, 0, bytes);
    if (c.Action == HistoryAction::Undo) { // the encoder never flags an undo
      unsigned char* head = bytes.data() + start;
      head[3] = 1;
      const uint64_t headCheck = XXH3_64bits_withSeed(head, 40, seed);
      const size_t payload = bytes.size() - start - JournalRangeHeadBytes;
      const uint64_t check = XXH3_64bits_withSeed(head + JournalRangeHeadBytes, payload - 8, headCheck);
      for (size_t i = 0; i < 8; ++i) {
        head[40 + i] = static_cast<unsigned char>(headCheck >> (8 * i));
        head[JournalRangeHeadBytes + payload - 8 + i] = static_cast<unsigned char>(check >> (8 * i));
      }
    }
    Replayed r;
    w.ReplayAltered(std::string(bytes.begin(), bytes.end()), r);
    std::vector<unsigned char> expected = base;
    if (c.Applied)
      for (int32_t offset : c.Offsets)
        for (int32_t i = 0; i < c.To; ++i)
          expected[size_t(offset + i)] = c.Pattern[size_t(i) % c.Pattern.size()];
    EXPECT_EQ(r.Result.Records, c.Applied ? 1 : 0);
    EXPECT_EQ(r.Bytes(), expected);
  }
}

} // namespace
