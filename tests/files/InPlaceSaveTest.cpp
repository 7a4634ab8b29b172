// Files that cannot be replaced by a new one are written over in place, after
// a complete copy of their old bytes is on the disk: a failure puts the old
// bytes back, and the copy is only left where they could not be.
#include "InPlaceSave.h"
#include "DocumentFile.h"
#include "FileFixture.h"

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using InPlaceSaveTest = FileFixture;

std::string Pattern(size_t n, char seed) {
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; ++i)
    bytes[i] = char(seed + i * 7 + (i >> 9));
  return bytes;
}

SaveOutcome SaveText(const std::string& path, const std::string& bytes) {
  return SaveDocument(path, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Writes that let a budget of bytes through and then fail; after the first
// failure, either everything passes again or everything fails.
struct WriteFaults {
  size_t Allowed = 0;
  bool FailOnce = true;
  bool Failed = false;
};
WriteFaults Faults;

ssize_t FaultyWrite(int fd, const void* data, size_t count) {
  if (Faults.Failed && Faults.FailOnce)
    return write(fd, data, count);
  if (Faults.Allowed == 0) {
    Faults.Failed = true;
    errno = ENOSPC;
    return -1;
  }
  const size_t n = std::min(count, Faults.Allowed);
  Faults.Allowed -= n;
  return write(fd, data, n);
}

// Two names for one file, so that replacing it would split them apart.
std::string HardLinked(const FileFixture& f, const std::string& bytes) {
  const std::string path = f.Write("a.bin", bytes);
  EXPECT_EQ(link(path.c_str(), f.Path("b.bin").c_str()), 0);
  return path;
}

TEST_F(InPlaceSaveTest, BothNamesSeeTheNewBytesAtTheirNewLength) {
  const std::string path = HardLinked(*this, "0123456789");
  for (const std::string& bytes : {std::string("abc"), Pattern(5000, 'x'), std::string()}) {
    const SaveOutcome outcome = SaveText(path, bytes);
    ASSERT_EQ(outcome.Result, SaveResult::Saved);
    EXPECT_TRUE(SameBytes(Read(Path("b.bin")), bytes)); // a shorter save leaves no old tail
    EXPECT_EQ(outcome.Identity, IdentityAt(path));
    EXPECT_EQ(Leftovers(), (std::set<std::string>{"a.bin", "b.bin"}));
  }
}

TEST_F(InPlaceSaveTest, AFailedWritePutsTheOldBytesBack) {
  const std::string old = Pattern(10000, 'o');
  const std::string longer = Pattern(15000, 'n');
  const std::string shorter = Pattern(3000, 's');
  const struct {
    const char* Where;
    const std::string& Bytes;
    size_t Allowed;
  } cases[] = {
      {"at the start", longer, 0},
      {"in the middle", longer, 7000},
      {"past the old end", longer, 12000},
      {"at the last byte", longer, 14999},
      {"shorter, in the middle", shorter, 1500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Where);
    const std::string path = HardLinked(*this, old);
    const timespec past[2] = {{1000000, 0}, {1000000, 0}};
    utimensat(AT_FDCWD, path.c_str(), past, 0);
    const std::optional<FileIdentity> before = IdentityAt(path);
    Faults = {c.Allowed, true, false};
    SetWriteFunction(FaultyWrite);
    const SaveOutcome outcome = SaveText(path, c.Bytes);
    SetWriteFunction(nullptr);
    EXPECT_EQ(outcome.Result, SaveResult::WriteFailed);
    EXPECT_TRUE(SameBytes(Read(path), old)); // bytes and length
    // Its time too: the file is again the one loaded, for the check for other
    // programs' changes and for a journal of unsaved edits made on it.
    EXPECT_EQ(IdentityAt(path), before);
    EXPECT_EQ(outcome.Identity, before);
    EXPECT_EQ(Leftovers(), (std::set<std::string>{"a.bin", "b.bin"})); // the copy is gone
    unlink(Path("b.bin").c_str());
  }
}

TEST_F(InPlaceSaveTest, WhenTheOldBytesCannotBePutBackTheCopyStays) {
  const std::string old = Pattern(10000, 'o');
  const std::string path = HardLinked(*this, old);
  Faults = {4000, false, false}; // putting back fails as well
  SetWriteFunction(FaultyWrite);
  const SaveOutcome outcome = SaveText(path, Pattern(15000, 'n'));
  SetWriteFunction(nullptr);
  EXPECT_EQ(outcome.Result, SaveResult::NotRestored);
  EXPECT_EQ(outcome.Copy, Path("a.bin.kelvane-backup"));
  EXPECT_TRUE(SameBytes(Read(outcome.Copy), old));
  // A second failure does not overwrite the first copy.
  Faults = {100, false, false};
  SetWriteFunction(FaultyWrite);
  const SaveOutcome again = SaveText(path, Pattern(15000, 'm'));
  SetWriteFunction(nullptr);
  EXPECT_EQ(again.Result, SaveResult::NotRestored);
  EXPECT_EQ(again.Copy, Path("a.bin.kelvane-backup-2"));
  EXPECT_TRUE(SameBytes(Read(outcome.Copy), old));
}

TEST_F(InPlaceSaveTest, TheCopyOfALongNameFitsTheFolder) {
  const std::string name(255, 'L');
  const std::string path = Write(name, "old");
  ASSERT_EQ(link(path.c_str(), Path("other").c_str()), 0);
  Faults = {1, false, false};
  SetWriteFunction(FaultyWrite);
  const SaveOutcome outcome = SaveText(path, "new bytes");
  SetWriteFunction(nullptr);
  ASSERT_EQ(outcome.Result, SaveResult::NotRestored);
  EXPECT_TRUE(SameBytes(Read(outcome.Copy), "old"));
  EXPECT_EQ(outcome.Copy.size() - Dir.size() - 1, 255u);
}

// A small file system that fills up: the copy goes beside the file while it
// fits, to the state folder when it does not, and without any room for a
// copy nothing is written at all.
TEST_F(InPlaceSaveTest, AFullDiskCostsNoByte) {
  const std::string disk = Path("disk");
  ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=512k") != 0)
    GTEST_SKIP() << "cannot mount a small file system here (needs root): " << strerror(errno);
  const struct {
    const char* What;
    size_t OldSize, NewSize;
    bool StateFolderUsable;
    SaveResult Expected;
  } cases[] = {
      {"copy beside, write fails", 200 << 10, 400 << 10, true, SaveResult::WriteFailed},
      {"copy in the state folder, write fails", 300 << 10, 600 << 10, true, SaveResult::WriteFailed},
      {"copy in the state folder, write fits", 300 << 10, 320 << 10, true, SaveResult::Saved},
      {"no room for a copy anywhere", 300 << 10, 600 << 10, false, SaveResult::CannotKeepCopy},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string old = Pattern(c.OldSize, 'o'), bytes = Pattern(c.NewSize, 'n');
    const std::string path = disk + "/a.bin";
    { std::ofstream(path, std::ios::binary) << old; }
    ASSERT_EQ(link(path.c_str(), (disk + "/b.bin").c_str()), 0);
    setenv("XDG_STATE_HOME", c.StateFolderUsable ? StateDir.c_str() : (path + "/below").c_str(), 1);
    const SaveOutcome outcome = SaveText(path, bytes);
    EXPECT_EQ(outcome.Result, c.Expected);
    EXPECT_TRUE(SameBytes(Read(disk + "/b.bin"), c.Expected == SaveResult::Saved ? bytes : old));
    EXPECT_EQ(Entries(disk), (std::set<std::string>{"a.bin", "b.bin"}));
    EXPECT_TRUE(Entries(StateDir + "/kelvane").empty());
    unlink(path.c_str());
    unlink((disk + "/b.bin").c_str());
  }
  umount(disk.c_str());
}

constexpr uid_t Owner = 4321, Saver = 4322;
constexpr gid_t Group = 4300;

// Another user's group-writable file keeps its owner: a new file could not
// take it, so it is written in place.
TEST_F(InPlaceSaveTest, ASaverWhoCannotGiveAwayFilesKeepsTheOwner) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to act as two other users";
  chmod(Dir.c_str(), 0777);
  chmod(StateDir.c_str(), 0777);
  const std::string path = Write("shared.bin", "the owner's bytes", 0664);
  ASSERT_EQ(chown(path.c_str(), Owner, Group), 0);
  const int result = AsUser(Saver, Group, [&] { return int(SaveText(path, "the saver's bytes").Result); });
  EXPECT_EQ(result, int(SaveResult::Saved));
  struct stat info {};
  stat(path.c_str(), &info);
  EXPECT_EQ(info.st_uid, Owner);
  EXPECT_EQ(info.st_gid, Group);
  EXPECT_EQ(ModeOf(path), 0664u);
  EXPECT_TRUE(SameBytes(Read(path), "the saver's bytes"));
  EXPECT_EQ(Leftovers(), std::set<std::string>{"shared.bin"});
}

// A folder the saver may not add to: the copy goes to the state folder.
TEST_F(InPlaceSaveTest, AFolderThatTakesNoNewFileKeepsTheCopyInTheStateFolder) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to act as another user";
  chmod(Dir.c_str(), 0755);
  chmod(StateDir.c_str(), 0777);
  const std::string path = Write("open.bin", Pattern(5000, 'o'), 0666);
  const int result = AsUser(Saver, Group, [&] {
    Faults = {1000, true, false};
    SetWriteFunction(FaultyWrite);
    return int(SaveText(path, Pattern(8000, 'n')).Result);
  });
  EXPECT_EQ(result, int(SaveResult::WriteFailed));
  EXPECT_TRUE(SameBytes(Read(path), Pattern(5000, 'o')));
  EXPECT_EQ(Leftovers(), std::set<std::string>{"open.bin"});
  // The same, saved: the folder never held anything but the file.
  EXPECT_EQ(AsUser(Saver, Group, [&] { return int(SaveText(path, "fine").Result); }), int(SaveResult::Saved));
  EXPECT_TRUE(SameBytes(Read(path), "fine"));
  EXPECT_EQ(Leftovers(), std::set<std::string>{"open.bin"});
}

// A link put at the name after the file was looked at is not followed: its
// target keeps its bytes.
TEST_F(InPlaceSaveTest, ALinkPutAtTheNameIsNotWrittenThrough) {
  const std::string path = HardLinked(*this, "0123456789");
  struct stat old {};
  ASSERT_EQ(stat(path.c_str(), &old), 0);
  const std::string victim = Write("victim.bin", "the user's own bytes");
  ASSERT_EQ(unlink(path.c_str()), 0);
  ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0);
  FileHandle folder(open(Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const std::string bytes = "new bytes";
  const ByteRun run(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  EXPECT_EQ(SaveInPlace(folder.Get(), Dir, "a.bin", old, ByteRuns(&run, 1), {}).Result, SaveResult::Refused);
  EXPECT_TRUE(SameBytes(Read(victim), "the user's own bytes"));
}

} // namespace
