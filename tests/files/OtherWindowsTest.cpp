// What other windows and crashes leave: a journal another window writes, or
// one a killed window left, is never cut short or removed, and a copy of old
// bytes is never readable by more people than the file it copies.
#include "DocumentFile.h"
#include "FileFixture.h"
#include "JournalFiles.h"
#include "JournalReader.h"
#include "JournalWriter.h"
#include "StateFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using OtherWindowsTest = FileFixture;

const HistoryEvent Digit{HistoryAction::Edit, {0, 1, 0, StepKind::Overwrite, 0x30, 0x90}};

int64_t RecordsIn(const std::string& journal) {
  JournalReader reader;
  if (reader.Open(journal) != JournalOpen::Opened)
    return -1;
  HistoryEvent event;
  while (reader.Next(event)) {}
  return reader.RecordsRead();
}

// A window killed with edits in its journal, while a second window on the
// same file (which was told the journal was in use, and so never offered it)
// starts typing: the dead window's edits must survive the second journal.
TEST_F(OtherWindowsTest, ASecondWriterKeepsTheEditsOfOneThatWasKilled) {
  ASSERT_TRUE(OpenStateFolder().IsOpen());
  const std::string journal = StateDir + "/kelvane/doc.journal";
  {
    JournalWriter killed;
    ASSERT_TRUE(killed.Create(journal, "/doc", {1, 2, 3, 4}));
    killed.SetLoadedHash({5, 6});
    killed.Append(Digit);
    killed.Append(Digit);
    ASSERT_TRUE(killed.Flush());
  } // the kill: the file stays, its lock goes
  ASSERT_EQ(RecordsIn(journal), 2);
  JournalWriter second;
  second.Create(journal, "/doc", {1, 2, 3, 4});
  second.SetLoadedHash({5, 6});
  bool kept = RecordsIn(journal) == 2;
  for (const std::string& name : Entries(StateDir + "/kelvane"))
    kept = kept || RecordsIn(StateDir + "/kelvane/" + name) == 2;
  EXPECT_TRUE(kept) << "the killed window's two edits are gone";
}

// Removing a journal by its name (a discard or a save in a window whose
// resume failed, a "No" to the restore question) while another window writes
// it: that window's edits would no longer survive a crash.
TEST_F(OtherWindowsTest, AJournalAnotherWindowWritesIsNotRemoved) {
  ASSERT_TRUE(OpenStateFolder().IsOpen());
  const std::string journal = StateDir + "/kelvane/doc.journal";
  JournalWriter other;
  ASSERT_TRUE(other.Create(journal, "/doc", {1, 2, 3, 4}));
  other.SetLoadedHash({5, 6});
  other.Append(Digit);
  ASSERT_TRUE(other.Flush());
  ASSERT_TRUE(JournalInUse(journal));
  RemoveJournal(journal);
  EXPECT_EQ(access(journal.c_str(), F_OK), 0) << "a journal in use was unlinked under its writer";
}

// A file only its owner may read, saved in place: the copy of its old bytes
// beside it must not be readable by others meanwhile, nor afterwards when it
// is all that is left.
mode_t CopyMode = 0;
std::string CopyAt;
ssize_t WatchCopy(int fd, const void* data, size_t count) {
  struct stat info {};
  if (stat(CopyAt.c_str(), &info) == 0)
    CopyMode = info.st_mode & 07777;
  return write(fd, data, count);
}

TEST_F(OtherWindowsTest, ACopyOfOldBytesIsNoMoreReadableThanTheFile) {
  umask(022);
  const std::string path = Write("secret.bin", "old secret bytes", 0600);
  ASSERT_EQ(link(path.c_str(), Path("second-name.bin").c_str()), 0); // written in place
  CopyAt = path + ".kelvane-backup";
  SetWriteFunction(WatchCopy);
  const std::string bytes = "new secret bytes";
  EXPECT_EQ(SaveDocument(path, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()).Result,
            SaveResult::Saved);
  ASSERT_NE(CopyMode, 0u) << "the copy was not seen during the save";
  EXPECT_EQ(CopyMode & 077, 0u) << "the copy had mode " << std::oct << CopyMode;
}

} // namespace
