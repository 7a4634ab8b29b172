// A save, step by step. The bytes go to the disk from the gap buffer's two
// pieces as they lie, their hash is taken on another thread meanwhile, and
// the journal learns which bytes the file is about to hold (its saved
// record) only once they are on the disk, but before any name leads to
// them. Watched through the sync seam, in the order a power cut could
// break, and by ending a save at each of its syncs, as a kill would: the
// file then holds its old bytes or the new ones, and the journal left
// behind offers exactly the edits that the file does not hold.
#include "FileFixture.h"
#include "JournalFiles.h"
#include "JournalReader.h"
#include "SessionWindow.h"
#include "StateFolder.h"

#include <fcntl.h>
#include <optional>

namespace {

// Posted work (a flush that failed) is not expected here: it is dropped.
struct QuietHost : JournalHost {
  void ScheduleFlush() override {}
  void CancelFlush() override {}
  void Post(std::function<void()>) override {}
  void JournalOff(const std::string&) override {}
};

struct Window : SessionWindow<QuietHost> {
  // A byte typed over at offset 3, then one inserted at offset 0: the gap
  // is left open after it, so the document lies in two pieces.
  void Edit() {
    Ed.MoveCursor(6);
    Ed.EnterNibble(0xC);
    Ed.EnterNibble(0xD);
    Ed.Doc().ToggleInsertMode();
    Ed.MoveCursor(0);
    Ed.EnterNibble(0xA);
    Ed.EnterNibble(0xB);
  }
};

const std::string OldBytes = "0123456789abcdefghijklmnopqrstuvwxyz";

BytesHash HashOf(const std::string& bytes) {
  return HashBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

ino_t InodeOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The hash of the bytes the journal at path says a save was about to name
// after its last step, if it says so.
std::optional<BytesHash> SavedRecordAtEnd(const std::string& path) {
  JournalReader reader;
  if (reader.Open(path) != JournalOpen::Opened)
    return std::nullopt;
  HistoryEvent event;
  while (reader.Next(event)) {}
  return reader.SavedHashAtEnd();
}

// What the file system looked like at each sync.
struct SyncSeen {
  ino_t Synced = 0;
  ino_t Named = 0; // what the document's name led to
  std::optional<BytesHash> Saved;
};
std::vector<SyncSeen> Seen;
std::string Document, JournalPath;

int Watch(int fd, bool dataOnly) {
  struct stat synced {};
  fstat(fd, &synced);
  Seen.push_back({synced.st_ino, InodeOf(Document), SavedRecordAtEnd(JournalPath)});
  return dataOnly ? fdatasync(fd) : fsync(fd);
}

int SyncsLeft = -1; // the child ends at the sync that finds none left
int EndAtSync(int fd, bool dataOnly) {
  if (SyncsLeft-- == 0)
    _exit(0);
  return dataOnly ? fdatasync(fd) : fsync(fd);
}

class SaveStepsTest : public FileFixture {
public:
  std::string Folder() const { return StateDir + "/kelvane"; }
};

TEST_F(SaveStepsTest, TheJournalNamesTheSavedBytesOnTheDiskBeforeTheFileHasThem) {
  Document = Write("doc.bin", OldBytes);
  JournalPath = JournalPathFor(Folder(), Document);
  const ino_t old = InodeOf(Document);
  Window w;
  ASSERT_EQ(w.Session.Load("doc.bin", Document), LoadResult::Loaded);
  w.Edit();
  ASSERT_GT(w.Ed.Doc().Bytes().GapBytes(), 0);
  ASSERT_GT(w.Ed.Doc().Bytes().GapOffset(), 0);
  w.Session.Journal().FlushNow();
  const std::string edited = w.Bytes();
  Seen.clear();
  SetSyncFunction(Watch);
  ASSERT_EQ(w.Session.Save().Result, SaveResult::Saved);
  SetSyncFunction(nullptr);

  const ino_t now = InodeOf(Document);
  EXPECT_NE(now, old);
  EXPECT_EQ(Read(Document), edited);
  // The new file, whole, before its name.
  const auto file = std::find_if(Seen.begin(), Seen.end(), [&](const SyncSeen& s) { return s.Synced == now; });
  ASSERT_NE(file, Seen.end()) << "the new file was never synced";
  EXPECT_EQ(file->Named, old);
  // The journal's saved record, with the hash of exactly those bytes, on the
  // disk while the name still led to the old file.
  const auto record = std::find_if(Seen.begin(), Seen.end(), [&](const SyncSeen& s) { return s.Saved.has_value(); });
  ASSERT_NE(record, Seen.end()) << "no saved record was ever synced";
  EXPECT_EQ(*record->Saved, HashOf(edited));
  EXPECT_EQ(record->Named, old) << "the saved record reached the disk only after the file had its name";
  EXPECT_TRUE(Entries(Folder()).empty()) << "the journal outlived the save";
}

// Killed at each sync of a save in turn (the bytes written until then stay,
// as the page cache keeps them), and once not at all.
TEST_F(SaveStepsTest, ASaveEndedAtAnySyncLeavesOldOrNewBytesAndTheRightJournal) {
  std::string edited; // the bytes the edits make
  {
    Window w;
    ASSERT_EQ(w.Session.Load("doc.bin", Write("doc.bin", OldBytes)), LoadResult::Loaded);
    w.Edit();
    edited = w.Bytes();
    w.Ed.Doc().DiscardChanges();
    w.Session.Close();
  }
  bool finished = false;
  bool sawOld = false, sawNew = false;
  for (int at = 0; !finished && at < 50; ++at) {
    SCOPED_TRACE("ended at sync " + std::to_string(at));
    std::system(("rm -rf '" + Folder() + "'").c_str());
    Document = Write("doc.bin", OldBytes);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Window w;
      if (w.Session.Load("doc.bin", Document) != LoadResult::Loaded)
        _exit(10);
      w.Edit();
      w.Session.Journal().FlushNow();
      SyncsLeft = at;
      SetSyncFunction(EndAtSync);
      _exit(w.Session.Save().Result == SaveResult::Saved ? 1 : 11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_TRUE(WEXITSTATUS(status) <= 1) << "the child failed: " << WEXITSTATUS(status);
    finished = WEXITSTATUS(status) == 1;

    Window after;
    const std::string onDisk = Read(Document);
    ASSERT_TRUE(onDisk == OldBytes || onDisk == edited) << "the file holds neither the old bytes nor the new";
    ASSERT_EQ(after.Session.Load("doc.bin", Document), LoadResult::Loaded);
    if (onDisk == edited) {
      sawNew = true;
      EXPECT_EQ(after.Session.FindLeftEdits(), LeftEdits::None) << "edits the file holds were offered";
      EXPECT_TRUE(Entries(Folder()).empty());
    } else {
      sawOld = true;
      ASSERT_EQ(after.Session.FindLeftEdits(), LeftEdits::Offer) << "edits the file lacks were not offered";
      EXPECT_TRUE(after.Session.TakeLeftEdits());
      EXPECT_EQ(after.Bytes(), edited);
      EXPECT_TRUE(after.Ed.Doc().Modified());
      after.Ed.Doc().DiscardChanges();
    }
    after.Session.Close();
  }
  EXPECT_TRUE(finished);
  EXPECT_TRUE(sawOld);
  EXPECT_TRUE(sawNew) << "no sync came after the file was named";
}

// Edits taken back from a journal are replayed onto the loaded bytes as
// they lie, which leaves the gap's place where the loaded document ended:
// past the end of one the edits shortened. Its save writes exactly what is
// shown, and the journal's saved record names exactly those bytes.
TEST_F(SaveStepsTest, ADocumentShortenedByTakenBackEditsSavesWhatItShows) {
  const struct {
    const char* What;
    int64_t First, Last; // the bytes deleted
  } cases[] = {{"emptied", 0, int64_t(OldBytes.size()) - 1}, {"shortened", 4, 33}, {"cut at the end", 30, 35}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::system(("rm -rf '" + Folder() + "'").c_str());
    Document = Write("doc.bin", OldBytes);
    JournalPath = JournalPathFor(Folder(), Document);
    {
      Window w;
      ASSERT_EQ(w.Session.Load("doc.bin", Document), LoadResult::Loaded);
      w.Nav.SelectBytes(c.First, c.Last);
      ASSERT_TRUE(w.Ed.Doc().DeleteSelection());
      w.Session.Journal().FlushNow();
    } // ended as a kill would: the journal stays
    Window w;
    ASSERT_EQ(w.Session.Load("doc.bin", Document), LoadResult::Loaded);
    ASSERT_EQ(w.Session.FindLeftEdits(), LeftEdits::Offer);
    ASSERT_TRUE(w.Session.TakeLeftEdits());
    const std::string shown = OldBytes.substr(0, size_t(c.First)) + OldBytes.substr(size_t(c.Last) + 1);
    ASSERT_EQ(w.Bytes(), shown);
    Seen.clear();
    SetSyncFunction(Watch);
    const SaveResult result = w.Session.Save().Result;
    SetSyncFunction(nullptr);
    ASSERT_EQ(result, SaveResult::Saved);
    EXPECT_EQ(Read(Document), shown);
    const auto record = std::find_if(Seen.begin(), Seen.end(), [](const SyncSeen& s) { return s.Saved.has_value(); });
    ASSERT_NE(record, Seen.end()) << "no saved record was ever synced";
    EXPECT_EQ(*record->Saved, HashOf(shown));
    EXPECT_TRUE(Entries(Folder()).empty()) << "the journal outlived the save";
  }
}

// Journals already on the disk hold these hashes: the document's hash, of
// one piece or several, is XXH3-128 as it has always been.
TEST(ContentHash, IsXxh3OfTheBytesInAnyPieces) {
  std::string bytes(size_t{1} << 20, '\0');
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = char((i * 2654435761u) >> 24);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const BytesHash expected{0xa60868b9a5018405, 0x7e34237c007b503e};
  EXPECT_EQ(HashBytes(data, bytes.size()), expected);
  const ByteRun three[] = {{data, 1}, {data + 1, 0}, {data + 1, bytes.size() - 1}};
  EXPECT_EQ(HashRuns(three), expected);
  const ByteRun halves[] = {{data, 333333}, {data + 333333, bytes.size() - 333333}};
  EXPECT_EQ(HashRuns(halves), expected);
  const BytesHash empty{0x6001c324468d497f, 0x99aa06d3014798d8};
  EXPECT_EQ(HashBytes(nullptr, 0), empty);
  EXPECT_EQ(HashRuns({}), empty);
}

// Bytes are sent on to the disk chunk by chunk as they are written; an error
// the kernel reports on the way fails the save (the sync after it would not
// see that error again), and a file system that cannot do it still saves.
constexpr size_t MiB = size_t{1} << 20;
int WritebackErrno = 0;
int WritebackCalls = 0;
int FailingWriteback(int fd, off_t offset, off_t length, unsigned flags) {
  ++WritebackCalls;
  if (WritebackErrno != 0 && (WritebackErrno != EIO || (flags & SYNC_FILE_RANGE_WAIT_AFTER))) {
    errno = WritebackErrno;
    return -1;
  }
  return sync_file_range(fd, offset, length, flags);
}

TEST_F(SaveStepsTest, AnErrorReportedOnTheWayToTheDiskFailsTheSave) {
  // 33 MiB in two pieces: three chunks, the second cut short where the
  // first piece ends.
  std::string bytes(33 * MiB, '\0');
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = char((i * 2654435761u) >> 24);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const ByteRun runs[] = {{data, 20 * MiB}, {data + 20 * MiB, 13 * MiB}};
  const struct {
    const char* What;
    int Errno;
    SaveResult Expected;
  } cases[] = {
      {"no error", 0, SaveResult::Saved},
      {"a write error reported by the wait", EIO, SaveResult::WriteFailed},
      {"a file system without it", EINVAL, SaveResult::Saved},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string path = Write("doc.bin", OldBytes);
    WritebackErrno = c.Errno;
    WritebackCalls = 0;
    SetWritebackFunction(FailingWriteback);
    int called = 0;
    EXPECT_EQ(SaveDocument(path, runs, [&] { ++called; }).Result, c.Expected);
    SetWritebackFunction(nullptr);
    EXPECT_GT(WritebackCalls, 0);
    if (c.Expected == SaveResult::Saved) {
      EXPECT_TRUE(Read(path) == bytes) << "the saved bytes differ";
      EXPECT_EQ(called, 1);
    } else {
      EXPECT_EQ(Read(path), OldBytes);
      EXPECT_EQ(called, 0) << "the bytes were announced though they never reached the disk";
    }
    EXPECT_EQ(Entries(Dir), std::set<std::string>{"doc.bin"});
  }
}

// Runs written at an offset with gathered writes: more runs than one call
// takes, empty ones, and runs that cross the chunks in which the bytes are
// sent to the disk; the bytes before the offset and the descriptor's
// position stay as they were.
TEST_F(SaveStepsTest, RunsWrittenAtAnOffsetLandInOrder) {
  std::string bytes(33 * MiB + 3, '\0');
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = char((i * 2654435761u) >> 24);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::vector<ByteRun> tiny;
  for (size_t at = 0; at < 3000 * 7; at += 7) {
    tiny.emplace_back(data + at, 7);
    tiny.emplace_back(data + at, 0);
  }
  const std::vector<ByteRun> large{{data, 20 * MiB}, {data + 20 * MiB, 0}, {data + 20 * MiB, bytes.size() - 20 * MiB}};
  for (const auto& runs : {tiny, large}) {
    std::string expected = "head";
    for (const ByteRun run : runs)
      expected.append(reinterpret_cast<const char*>(run.data()), run.size());
    const std::string path = Write("runs.bin", "head");
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(lseek(fd, 1, SEEK_SET), 1);
    EXPECT_TRUE(WriteRunsAt(fd, 4, runs, true));
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 1);
    close(fd);
    EXPECT_TRUE(Read(path) == expected);
  }
}

} // namespace
