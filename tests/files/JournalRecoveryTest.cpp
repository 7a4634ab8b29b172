// What a journal left behind means for the file it was written for: the
// bytes on disk decide, not the file's date or inode; a journal whose edits a
// save already put in the file goes without a question; and a long run of
// junk after the last record is judged without reading it.
#include "JournalRecovery.h"
#include "DocumentFile.h"
#include "FileFixture.h"
#include "JournalFiles.h"
#include "JournalReplay.h"
#include "JournalWriter.h"
#include "StateFolder.h"

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

namespace {

// Bytes this process has read so far.
long long BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "rchar:")
      return value;
  return -1;
}

const HistoryEvent Digit{HistoryAction::Edit, {0, 1, 0, StepKind::Overwrite, 0x30, 0x90}};

class JournalRecoveryTest : public FileFixture {
public:
  std::string Document;
  std::string Folder;
  FileIdentity Identity;
  BytesHash Loaded;

  void SetUp() override {
    FileFixture::SetUp();
    Document = Write("doc.bin", "0123456789");
    const timespec old[2] = {{1000000, 0}, {1000000, 0}};
    utimensat(AT_FDCWD, Document.c_str(), old, 0);
    Folder = StateDir + "/kelvane";
    ASSERT_TRUE(OpenStateFolder().IsOpen());
    Identity = *IdentityAt(Document);
    Loaded = HashOf(Read(Document));
  }

  static BytesHash HashOf(const std::string& bytes) {
    return HashBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  }

  // A journal of one typed digit, left as a kill leaves it; saved, when
  // given, is the hash of bytes a save was about to name.
  std::string LeaveJournal(std::optional<BytesHash> saved = std::nullopt, bool editAfterSave = false) {
    const std::string path = JournalPathFor(Folder, Document);
    JournalWriter writer;
    EXPECT_TRUE(writer.Create(path, Document, Identity));
    writer.SetLoadedHash(Loaded);
    writer.Append(Digit);
    if (saved)
      writer.AppendSaved(*saved);
    if (editAfterSave)
      writer.Append(Digit);
    EXPECT_TRUE(writer.Flush());
    return path;
  }

  JournalVerdict Judge() {
    const std::optional<FileIdentity> onDisk = IdentityAt(Document);
    const std::string bytes = Read(Document);
    return FindJournal(Folder, Document, *onDisk, [&] { return std::optional<BytesHash>(HashOf(bytes)); }).Verdict;
  }
};

TEST_F(JournalRecoveryTest, TheBytesOnDiskDecideWhetherEditsAreOffered) {
  const struct {
    const char* What;
    void (*Change)(const std::string& document);
    JournalVerdict Expected;
  } cases[] = {
      {"untouched", [](const std::string&) {}, JournalVerdict::Offer},
      {"touched", [](const std::string& d) { utimensat(AT_FDCWD, d.c_str(), nullptr, 0); }, JournalVerdict::OfferMoved},
      {"copied away and back",
       [](const std::string& d) {
         ASSERT_EQ(std::system(("cp '" + d + "' '" + d + ".away' && mv '" + d + ".away' '" + d + "'").c_str()), 0);
       },
       JournalVerdict::OfferMoved},
      {"the same bytes rewritten", [](const std::string& d) { WriteWhole(d, "0123456789"); },
       JournalVerdict::OfferMoved},
      {"other bytes of the same size", [](const std::string& d) { WriteWhole(d, "0123456780"); },
       JournalVerdict::SetAside},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    WriteWhole(Document, "0123456789");
    const timespec old[2] = {{1000000, 0}, {1000000, 0}};
    utimensat(AT_FDCWD, Document.c_str(), old, 0);
    Identity = *IdentityAt(Document);
    const std::string journal = LeaveJournal();
    c.Change(Document);
    EXPECT_EQ(Judge(), c.Expected);
    unlink(journal.c_str());
  }
}

// The program ended after a save named its file and before the journal was
// removed: the file holds the edits, and the journal goes without a question.
TEST_F(JournalRecoveryTest, AJournalWhoseEditsWereSavedIsRemoved) {
  const std::string saved = "\x90"
                            "123456789";
  const struct {
    const char* What;
    std::optional<BytesHash> Saved;
    bool EditAfterSave;
    std::string OnDisk;
    JournalVerdict Expected;
  } cases[] = {
      {"saved, then ended", HashOf(saved), false, saved, JournalVerdict::Remove},
      {"ended before the file was named", HashOf(saved), false, "0123456789", JournalVerdict::Offer},
      {"a failed save, then more edits", HashOf(saved), true, saved, JournalVerdict::SetAside},
      {"no save at all", std::nullopt, false, saved, JournalVerdict::SetAside},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    WriteWhole(Document, "0123456789");
    Identity = *IdentityAt(Document);
    const std::string journal = LeaveJournal(c.Saved, c.EditAfterSave);
    if (c.OnDisk != Read(Document))
      WriteWhole(Document, c.OnDisk);
    EXPECT_EQ(Judge(), c.Expected);
    unlink(journal.c_str());
  }
}

// A journal with a gigabyte of zeros after its records (as a disk image or
// a hostile file could give): judged by reading a bounded part of it.
TEST_F(JournalRecoveryTest, ALongTailIsNotReadToTheEnd) {
  const std::string journal = LeaveJournal();
  {
    FileHandle file(open(journal.c_str(), O_WRONLY | O_CLOEXEC));
    struct stat info {};
    ASSERT_EQ(fstat(file.Get(), &info), 0);
    ASSERT_EQ(ftruncate(file.Get(), info.st_size + (off_t{1} << 30)), 0); // sparse: costs no disk
  }
  const long long before = BytesRead();
  JournalFinding found = FindJournal(Folder, Document, Identity, [&] { return std::optional<BytesHash>(Loaded); });
  ASSERT_EQ(found.Verdict, JournalVerdict::Offer);
  HistoryEvent event;
  int steps = 0;
  while (found.Reader.Next(event))
    ++steps;
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(found.Reader.End(), JournalEnd::TornTail); // zeros hold no record: nothing was lost
  EXPECT_LT(BytesRead() - before, 8LL << 20);
}

// A journal whose first record claims a step of 2 GiB (the file as long as
// it says, sparse): finding it and replaying it onto the 10 bytes read its
// heads only, and the replay refuses the step before its bytes.
TEST_F(JournalRecoveryTest, AStepClaimingTwoGigabytesIsNeverReadWhole) {
  const std::string path = JournalPathFor(Folder, Document);
  {
    JournalWriter writer;
    ASSERT_TRUE(writer.Create(path, Document, Identity));
    writer.SetLoadedHash(Loaded);
    auto change = std::make_shared<RangeChange>();
    change->Offsets = {2};
    change->Inserted = ByteBlock(reinterpret_cast<const unsigned char*>("abc"), 3);
    writer.Append({HistoryAction::Edit, RangeStep(*change, 4, 10), change});
    ASSERT_TRUE(writer.Flush());
  }
  // Its head as it would be for INT32_MAX bytes, its check made anew.
  const uint64_t seed = JournalSeed(EncodeJournalHeader({Document, Identity, Loaded}));
  std::string bytes = Read(path);
  const size_t head = JournalHeaderBytes(Document.size());
  const uint64_t claimed = uint64_t(INT32_MAX), payload = 4 + claimed + 8;
  for (size_t i = 0; i < 4; ++i)
    bytes[head + 12 + i] = char(claimed >> (8 * i));
  for (size_t i = 0; i < 8; ++i)
    bytes[head + 32 + i] = char(payload >> (8 * i));
  const uint64_t check = XXH3_64bits_withSeed(bytes.data() + head, 40, seed);
  for (size_t i = 0; i < 8; ++i)
    bytes[head + 40 + i] = char(check >> (8 * i));
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(head + JournalRangeHeadBytes + 4));
  }
  ASSERT_EQ(truncate(path.c_str(), off_t(head + JournalRangeHeadBytes + payload)), 0);

  const long long before = BytesRead();
  JournalFinding found = FindJournal(Folder, Document, Identity, [&] { return std::optional<BytesHash>(Loaded); });
  ASSERT_EQ(found.Verdict, JournalVerdict::Offer);
  ByteArray buffer;
  GrowBuffer(buffer, 10);
  buffer.Length = 10;
  std::memcpy(buffer.Data, "0123456789", 10);
  EditHistory history;
  const JournalReplayResult result = ReplayJournal(found.Reader, buffer, history);
  EXPECT_LT(BytesRead() - before, 1LL << 20);
  EXPECT_EQ(result.Stop, ReplayStop::DoesNotFit);
  EXPECT_EQ(result.Records, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.Data), size_t(buffer.Length)), "0123456789");
}

TEST_F(JournalRecoveryTest, NothingIsFoundInAFolderOthersCouldChange) {
  LeaveJournal();
  ASSERT_EQ(chmod(Folder.c_str(), 0777), 0);
  EXPECT_EQ(Judge(), JournalVerdict::None);
}

// Two paths whose journals would share a name: each window keeps to its
// own file's journal and leaves the other's where it is.
TEST_F(JournalRecoveryTest, AnotherFilesJournalIsLeftAlone) {
  const std::string path = JournalPathFor(Folder, Document);
  {
    JournalWriter writer;
    ASSERT_TRUE(writer.Create(path, Document + ".other", Identity));
    writer.SetLoadedHash(Loaded);
    writer.Append(Digit);
    ASSERT_TRUE(writer.Flush());
  }
  const std::string left = Read(path);
  EXPECT_EQ(Judge(), JournalVerdict::None);
  EXPECT_EQ(Read(path), left);
}

} // namespace
