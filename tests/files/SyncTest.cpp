// Every sync a promise rests on, watched through the sync seam: the new
// file reaches the disk before it gets the name, the copy of old bytes
// before the old bytes are written over, the journal before a flush counts;
// and a sync that fails fails the save or turns the journal off.
#include "DocumentFile.h"
#include "FileFixture.h"
#include "JournalWriter.h"

#include <sys/stat.h>

namespace {

// What the file system looked like at each sync.
struct SyncSeen {
  ino_t Inode = 0;
  bool Regular = false;
  ino_t NamedInode = 0; // what the document's name led to then
  std::string NamedBytes;
};
std::vector<SyncSeen> Seen;
std::string Watched; // the document's path
int FailOn = -1;     // the sync, counted from 0, that fails
ino_t FailOnce = 0;  // or the first sync of this file

int Watch(int fd, bool dataOnly) {
  struct stat synced {
  }, named{};
  fstat(fd, &synced);
  stat(Watched.c_str(), &named);
  Seen.push_back({synced.st_ino, S_ISREG(synced.st_mode), named.st_ino, ReadWhole(Watched)});
  if (int(Seen.size()) - 1 == FailOn || (FailOnce != 0 && synced.st_ino == FailOnce)) {
    FailOnce = 0;
    errno = EIO;
    return -1;
  }
  return dataOnly ? fdatasync(fd) : fsync(fd);
}

class SyncTest : public FileFixture {
public:
  void SetUp() override {
    FileFixture::SetUp();
    Seen.clear();
    FailOn = -1;
    FailOnce = 0;
    SetSyncFunction(Watch);
  }
  void TearDown() override {
    SetSyncFunction(nullptr);
    FileFixture::TearDown();
  }
  SaveResult Save(const std::string& path, const std::string& bytes) {
    Watched = path;
    return SaveDocument(path, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()).Result;
  }
  static ino_t InodeOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_ino;
  }
};

TEST_F(SyncTest, TheNewFileIsOnTheDiskBeforeItHasTheName) {
  const std::string path = Write("a.bin", "old");
  const ino_t old = InodeOf(path);
  ASSERT_EQ(Save(path, "new bytes"), SaveResult::Saved);
  const ino_t now = InodeOf(path);
  const auto synced = std::find_if(Seen.begin(), Seen.end(), [&](const SyncSeen& s) { return s.Inode == now; });
  ASSERT_NE(synced, Seen.end()) << "the new file was never synced";
  EXPECT_EQ(synced->NamedInode, old) << "synced only after it had the name";
  // Then the folder, which holds the name: once the name leads to the new file.
  const ino_t folder = InodeOf(Dir);
  const auto named = std::find_if(synced, Seen.end(), [&](const SyncSeen& s) { return s.Inode == folder; });
  ASSERT_NE(named, Seen.end()) << "the folder was not synced after the new file";
  EXPECT_EQ(named->NamedInode, now) << "the folder was synced before the rename";
}

TEST_F(SyncTest, TheCopyOfOldBytesIsOnTheDiskBeforeTheyAreWrittenOver) {
  const std::string path = Write("a.bin", "the old bytes");
  ASSERT_EQ(link(path.c_str(), Path("b.bin").c_str()), 0); // written in place
  ASSERT_EQ(Save(path, "the new bytes"), SaveResult::Saved);
  const ino_t file = InodeOf(path);
  const auto copy = std::find_if(Seen.begin(), Seen.end(), [&](const SyncSeen& s) {
    return s.Regular && s.Inode != file && s.NamedBytes == "the old bytes";
  });
  EXPECT_NE(copy, Seen.end()) << "no copy was synced while the file still held its old bytes";
}

TEST_F(SyncTest, AFailedSyncFailsTheSave) {
  const struct {
    const char* What;
    bool HardLinked;
  } cases[] = {{"a new file", false}, {"in place behind a copy", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::system(("rm -f '" + Dir + "'/*").c_str());
    const std::string path = Write("a.bin", "the old bytes");
    if (c.HardLinked) {
      ASSERT_EQ(link(path.c_str(), Path("b.bin").c_str()), 0);
    }
    Seen.clear();
    // The new file's first sync, or that of the file written over.
    FailOn = c.HardLinked ? -1 : 0;
    FailOnce = c.HardLinked ? InodeOf(path) : 0;
    EXPECT_EQ(Save(path, "the new bytes"), SaveResult::WriteFailed);
    EXPECT_TRUE(SameBytes(Read(path), "the old bytes"));
  }
}

TEST_F(SyncTest, AJournalFlushCountsOnlyOnceSynced) {
  const std::string journal = StateDir + "/doc.journal";
  Watched = journal;
  JournalWriter writer;
  ASSERT_TRUE(writer.Create(journal, "/doc", {1, 2, 3, 4}));
  writer.SetLoadedHash({5, 6});
  writer.Append({HistoryAction::Edit, {0, 1, 0, StepKind::Overwrite, 0x10, 0x1A}});
  ASSERT_TRUE(writer.Flush());
  const ino_t file = InodeOf(journal);
  EXPECT_TRUE(std::any_of(Seen.begin(), Seen.end(), [&](const SyncSeen& s) { return s.Inode == file; }));
  // The journal's name too, or a power cut could leave its bytes nameless.
  const ino_t folder = InodeOf(StateDir);
  EXPECT_TRUE(std::any_of(Seen.begin(), Seen.end(), [&](const SyncSeen& s) { return s.Inode == folder; }));
  FailOn = int(Seen.size());
  writer.Append({HistoryAction::Undo, {0, 1, 0, StepKind::Overwrite, 0x10, 0x1A}});
  EXPECT_FALSE(writer.Flush());
  EXPECT_FALSE(writer.IsOn());
}

} // namespace
