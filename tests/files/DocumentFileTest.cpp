// Loading and saving whole files by replacing them, and the ways that fails.
#include "DocumentFile.h"
#include "FileFixture.h"
#include "FileIo.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

namespace {

using DocumentFileTest = FileFixture;

const unsigned char NewBytes[] = {0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x01};
const std::string NewText = Text(NewBytes, sizeof NewBytes);

SaveResult Save(const std::string& path) { return SaveDocument(path, NewBytes, sizeof NewBytes).Result; }

TEST_F(DocumentFileTest, LoadsEveryByte) {
  std::string bytes(100000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = char(i * 31);
  ByteArray buffer;
  ASSERT_EQ(LoadDocument(Write("a.bin", bytes), buffer), LoadResult::Loaded);
  EXPECT_EQ(buffer.Length, 100000);
  EXPECT_EQ(buffer.Capacity, 100000);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.Data), size_t(buffer.Length)), bytes);
}

// A large file is read in parts side by side: every byte lands where it
// belongs though each read returns less than asked, and one part's error
// fails the whole load, which keeps no memory.
TEST_F(DocumentFileTest, ALargeFileIsReadInPartsExactlyOrNotAtAll) {
  // One byte past a size the parts' first rounding would have split evenly.
  const size_t size = (size_t{96} << 20) + 1;
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; i += 4) {
    const uint32_t at = uint32_t(i / 4 * 2654435761u);
    std::memcpy(bytes.data() + i, &at, std::min<size_t>(4, size - i));
  }
  const std::string path = Write("large.bin", bytes);
  SetReadFunction([](int fd, void* data, size_t count, off_t offset) -> ssize_t {
    return pread(fd, data, std::max<size_t>(1, count / 3), offset);
  });
  ByteArray buffer;
  ASSERT_EQ(LoadDocument(path, buffer), LoadResult::Loaded);
  ASSERT_EQ(size_t(buffer.Length), size);
  EXPECT_EQ(std::memcmp(buffer.Data, bytes.data(), size), 0);
  for (const off_t failing : {off_t{0}, off_t{50} << 20, off_t(size) - 1}) {
    SCOPED_TRACE(failing);
    static off_t failAt;
    failAt = failing;
    SetReadFunction([](int fd, void* data, size_t count, off_t offset) -> ssize_t {
      if (offset <= failAt && failAt < offset + off_t(count)) {
        errno = EIO;
        return -1;
      }
      return pread(fd, data, count, offset);
    });
    ByteArray failed;
    EXPECT_EQ(LoadDocument(path, failed), LoadResult::CannotOpen);
    EXPECT_EQ(failed.Data, nullptr);
  }
  SetReadFunction(nullptr);
}

// Whatever the size and the count of cores, the parts cover every byte once,
// in order, each beginning on a huge page.
TEST(ReadParts, CoverTheFileExactly) {
  const size_t MiB = size_t{1} << 20;
  for (const size_t length : {size_t{1}, 64 * MiB - 1, 64 * MiB, 64 * MiB + 1, 96 * MiB + 1, 96 * MiB + 2,
                              128 * MiB + 3, size_t{1} << 30, size_t(MaxCapacity)}) {
    for (const unsigned cores : {0u, 1u, 2u, 3u, 4u, 64u}) {
      SCOPED_TRACE(testing::Message() << length << " bytes, " << cores << " cores");
      const ReadParts split = SplitForReading(length, cores);
      ASSERT_GE(split.Count, 1u);
      EXPECT_LE(split.Count, std::max(1u, std::min(cores, 4u)));
      size_t next = 0;
      for (size_t i = 0; i < split.Count; ++i) {
        EXPECT_EQ(split.Bounds[i].Start, next);
        EXPECT_LT(split.Bounds[i].Start, split.Bounds[i].End);
        EXPECT_EQ(split.Bounds[i].Start % (2 * MiB), 0u);
        next = split.Bounds[i].End;
      }
      EXPECT_EQ(next, length);
    }
  }
  EXPECT_EQ(SplitForReading(size_t{1} << 30, 2).Count, 2u); // a gigabyte on two cores: two parts
}

TEST_F(DocumentFileTest, ZeroBytesLoadWithoutAllocating) {
  ByteArray buffer;
  ASSERT_EQ(LoadDocument(Write("empty.bin", ""), buffer), LoadResult::Loaded);
  EXPECT_EQ(buffer.Data, nullptr);
  EXPECT_EQ(buffer.Length, 0);
}

TEST_F(DocumentFileTest, RefusesWhatIsNotAReadableRegularFile) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  ASSERT_EQ(truncate(Write("huge.bin", "").c_str(), off_t{2} << 30), 0); // sparse
  const struct {
    std::string Path;
    LoadResult Expected;
  } cases[] = {
      {Path("missing"), LoadResult::CannotOpen}, {Dir, LoadResult::CannotOpen},
      {Path("fifo"), LoadResult::CannotOpen}, // must not block waiting for a writer
      {"/dev/zero", LoadResult::CannotOpen},     {Path("huge.bin"), LoadResult::TooLarge},
  };
  for (const auto& c : cases) {
    ByteArray buffer;
    EXPECT_EQ(LoadDocument(c.Path, buffer), c.Expected) << c.Path;
    EXPECT_EQ(buffer.Data, nullptr) << c.Path;
    EXPECT_EQ(buffer.Capacity, 0) << c.Path;
  }
}

// The largest document is 2 GiB less one byte: a file of that size loads, one
// byte more is refused before anything is allocated. The reads are left
// out, so that the test does not read 2 GiB.
TEST_F(DocumentFileTest, TheLargestFileLoadsAndOneByteMoreDoesNot) {
  static_assert(MaxCapacity == (int64_t{1} << 31) - 1);
  const std::string path = Write("edge.bin", "");
  SetReadFunction([](int, void*, size_t count, off_t) -> ssize_t { return ssize_t(count); });
  for (const int64_t size : {MaxCapacity, MaxCapacity + 1}) {
    SCOPED_TRACE(size);
    ASSERT_EQ(truncate(path.c_str(), off_t(size)), 0); // sparse
    ByteArray buffer;
    const LoadResult result = LoadDocument(path, buffer);
    EXPECT_EQ(result, size == MaxCapacity ? LoadResult::Loaded : LoadResult::TooLarge);
    EXPECT_EQ(buffer.Length, size == MaxCapacity ? MaxCapacity : 0);
  }
  SetReadFunction(nullptr);
}

// Identity is what a save compares to notice another program's changes.
TEST_F(DocumentFileTest, IdentityTellsEveryKindOfChange) {
  const std::string path = Write("watched.bin", "0123456789");
  ByteArray buffer;
  FileIdentity loaded;
  ASSERT_EQ(LoadDocument(path, buffer, &loaded), LoadResult::Loaded);
  EXPECT_EQ(IdentityAt(path), loaded);
  EXPECT_EQ(loaded.Size, 10);

  const struct {
    const char* What;
    std::function<void()> Change;
  } changes[] = {
      {"same size, new time", [&] { Write("watched.bin", "abcdefghij"); }},
      {"other size", [&] { Write("watched.bin", "short"); }},
      {"only the time", [&] { utimensat(AT_FDCWD, path.c_str(), nullptr, 0); }},
      {"replaced by a rename",
       [&] {
         Write("other.bin", "0123456789");
         rename(Path("other.bin").c_str(), path.c_str());
       }},
  };
  for (const auto& c : changes) {
    const std::optional<FileIdentity> before = IdentityAt(path);
    // Back-date the file first, so that a change within one clock tick still
    // shows as a new time.
    const timespec old[2] = {{1000000, 0}, {1000000, 0}};
    utimensat(AT_FDCWD, path.c_str(), old, 0);
    const std::optional<FileIdentity> dated = IdentityAt(path);
    c.Change();
    EXPECT_NE(IdentityAt(path), dated) << c.What;
    EXPECT_NE(IdentityAt(path), before) << c.What;
  }
  unlink(path.c_str());
  EXPECT_EQ(IdentityAt(path), std::nullopt);
}

TEST_F(DocumentFileTest, SaveReplacesTheFileKeepingItsPermissions) {
  const std::string path = Write("keep.bin", "old contents", 0640);
  const SaveOutcome outcome = SaveDocument(path, NewBytes, sizeof NewBytes);
  ASSERT_EQ(outcome.Result, SaveResult::Saved);
  EXPECT_EQ(Read(path), NewText);
  EXPECT_EQ(ModeOf(path), 0640u);
  EXPECT_EQ(outcome.Identity, IdentityAt(path));
  EXPECT_EQ(Leftovers(), std::set<std::string>{"keep.bin"}); // no temporary file, no copy
}

TEST_F(DocumentFileTest, SaveCreatesAMissingFileWithDefaultPermissions) {
  const mode_t mask = umask(027);
  const std::string path = Path("new.bin");
  ASSERT_EQ(Save(path), SaveResult::Saved);
  umask(mask);
  EXPECT_EQ(Read(path), NewText);
  EXPECT_EQ(ModeOf(path), 0640u);
}

// Unnamed new files where the file system makes them, a hidden temporary
// name where it does not: either way a failed write leaves nothing behind.
TEST_F(DocumentFileTest, BothKindsOfNewFileSaveAndLeaveNothingOnFailure) {
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named fallback");
    SetUnnamedFilesAllowed(unnamed);
    const std::string path = Write("kind.bin", "old");
    ASSERT_EQ(Save(path), SaveResult::Saved);
    EXPECT_EQ(Read(path), NewText);
    SetWriteFunction([](int, const void*, size_t) -> ssize_t {
      errno = EIO;
      return -1;
    });
    EXPECT_EQ(Save(path), SaveResult::WriteFailed);
    SetWriteFunction(nullptr);
    EXPECT_EQ(Read(path), NewText);
    EXPECT_EQ(Leftovers(), std::set<std::string>{"kind.bin"});
  }
}

TEST_F(DocumentFileTest, FailuresAreReported) {
  const std::string file = Write("plain.bin", "x");
  const struct {
    std::string Path;
    SaveResult Expected;
  } cases[] = {
      {"/dev/full", SaveResult::PartlyWritten}, // ENOSPC on a device, written in place
      {file + "/below", SaveResult::Refused},   // ENOTDIR
      {Dir, SaveResult::Refused},               // a folder where a file is expected
      {Dir + "/", SaveResult::Refused},
      {Path("no/such/folder.bin"), SaveResult::Refused},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Save(c.Path), c.Expected) << c.Path;
}

TEST_F(DocumentFileTest, LongNamesAndPipesWithoutReaders) {
  // The longest name a folder takes still saves: the temporary file's name
  // does not grow with it.
  const std::string longName = Write(std::string(255, 'n'), "old");
  EXPECT_EQ(Save(longName), SaveResult::Saved);
  EXPECT_EQ(Read(longName), NewText);
  // A named pipe nobody reads is refused at once instead of hanging the window.
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  EXPECT_EQ(Save(Path("pipe")), SaveResult::Refused);
}

// A file whose path is just short of the system's limit saves like any other:
// nothing longer than the path itself is ever handed to the system.
TEST_F(DocumentFileTest, APathNearTheLimitSaves) {
  std::string folder = Dir;
  while (folder.size() + 1 + 255 + 1 + 20 < PATH_MAX) {
    folder += "/" + std::string(200, 'd');
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  }
  std::string path = folder + "/" + std::string(PATH_MAX - 2 - folder.size() - 1, 'f');
  ASSERT_EQ(path.size(), size_t(PATH_MAX - 2));
  { std::ofstream(path, std::ios::binary) << "old"; }
  ASSERT_EQ(Read(path), "old");
  EXPECT_EQ(Save(path), SaveResult::Saved);
  EXPECT_EQ(Read(path), NewText);
  EXPECT_EQ(Entries(folder).size(), 1u);
}

TEST_F(DocumentFileTest, AWriteFailingHalfWayLeavesTheOldFileIntact) {
  const std::string path = Write("precious.bin", "the old bytes", 0600);
  SetWriteFunction([](int fd, const void* data, size_t count) -> ssize_t {
    static int calls = 0;
    if (++calls % 2 == 0) {
      errno = EIO;
      return -1;
    }
    return write(fd, data, count / 2); // half of it, then an error
  });
  EXPECT_EQ(Save(path), SaveResult::WriteFailed);
  EXPECT_EQ(Read(path), "the old bytes");
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(Leftovers(), std::set<std::string>{"precious.bin"});
}

// A file its owner may not write is refused, not replaced by a new one that
// the folder would allow. Root may write anything, so another user saves.
TEST_F(DocumentFileTest, AReadOnlyFileIsRefused) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to act as another user";
  constexpr uid_t Saver = 4322;
  constexpr gid_t Group = 4300;
  const std::string path = Write("a.bin", "read only", 0444);
  ASSERT_EQ(chown(path.c_str(), Saver, Group), 0);
  ASSERT_EQ(chown(Dir.c_str(), Saver, Group), 0); // a folder the saver may add to
  const int result = AsUser(Saver, Group, [&] { return int(Save(path)); });
  EXPECT_EQ(result, int(SaveResult::Refused));
  EXPECT_TRUE(SameBytes(Read(path), "read only"));
  EXPECT_EQ(Leftovers(), std::set<std::string>{"a.bin"});
}

} // namespace
