// Loading and saving whole files, including the ways they fail.
#include "DocumentFile.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class DocumentFileTest : public ::testing::Test {
protected:
  std::string Dir;

  void SetUp() override {
    char name[] = "/tmp/kelvane-files-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    Dir = name;
  }
  void TearDown() override {
    SetWriteFunction(nullptr);
    std::system(("rm -rf '" + Dir + "'").c_str());
  }

  std::string Path(const std::string& name) const { return Dir + "/" + name; }

  std::string Write(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
    const std::string path = Path(name);
    std::ofstream(path, std::ios::binary) << bytes;
    chmod(path.c_str(), mode);
    return path;
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  static mode_t ModeOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
  }

  size_t EntriesInDir() const {
    size_t count = 0;
    DIR* dir = opendir(Dir.c_str());
    while (dirent* entry = readdir(dir))
      count += entry->d_name[0] != '.' || (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..");
    closedir(dir);
    return count;
  }
};

const unsigned char NewBytes[] = {0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x01};
const std::string NewText(reinterpret_cast<const char*>(NewBytes), sizeof NewBytes);

TEST_F(DocumentFileTest, LoadsEveryByte) {
  std::string bytes(100000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = char(i * 31);
  AutoList buffer;
  ASSERT_EQ(LoadDocument(Write("a.bin", bytes), buffer), LoadResult::Loaded);
  EXPECT_EQ(buffer.Length, 100000);
  EXPECT_EQ(buffer.Capacity, 100000);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.Data), size_t(buffer.Length)), bytes);
}

TEST_F(DocumentFileTest, ZeroBytesLoadWithoutAllocating) {
  AutoList buffer;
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
      {"/dev/zero", LoadResult::CannotOpen},     {Path("huge.bin"), LoadResult::OutOfMemory},
  };
  for (const auto& c : cases) {
    AutoList buffer;
    EXPECT_EQ(LoadDocument(c.Path, buffer), c.Expected) << c.Path;
    EXPECT_EQ(buffer.Data, nullptr) << c.Path;
    EXPECT_EQ(buffer.Capacity, 0) << c.Path;
  }
}

TEST_F(DocumentFileTest, SaveReplacesTheFileKeepingItsPermissions) {
  const std::string path = Write("keep.bin", "old contents", 0640);
  ASSERT_EQ(SaveDocument(path, NewBytes, sizeof NewBytes), SaveResult::Saved);
  EXPECT_EQ(Read(path), NewText);
  EXPECT_EQ(ModeOf(path), 0640u);
  EXPECT_EQ(EntriesInDir(), 1u); // no temporary file left behind
}

TEST_F(DocumentFileTest, SaveCreatesAMissingFileWithDefaultPermissions) {
  const mode_t mask = umask(027);
  const std::string path = Path("new.bin");
  ASSERT_EQ(SaveDocument(path, NewBytes, sizeof NewBytes), SaveResult::Saved);
  umask(mask);
  EXPECT_EQ(Read(path), NewText);
  EXPECT_EQ(ModeOf(path), 0640u);
}

TEST_F(DocumentFileTest, SaveFollowsALinkAndKeepsHardLinksTogether) {
  const std::string target = Write("target.bin", "old");
  ASSERT_EQ(symlink(target.c_str(), Path("link").c_str()), 0);
  ASSERT_EQ(SaveDocument(Path("link"), NewBytes, sizeof NewBytes), SaveResult::Saved);
  struct stat info {};
  lstat(Path("link").c_str(), &info);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(Read(target), NewText);

  const std::string first = Write("first.bin", "old");
  ASSERT_EQ(link(first.c_str(), Path("second.bin").c_str()), 0);
  ASSERT_EQ(SaveDocument(first, NewBytes, sizeof NewBytes), SaveResult::Saved);
  EXPECT_EQ(Read(Path("second.bin")), NewText); // written in place: both names see it
}

TEST_F(DocumentFileTest, FailuresAreReported) {
  const std::string file = Write("plain.bin", "x");
  const struct {
    std::string Path;
    SaveResult Expected;
  } cases[] = {
      {"/dev/full", SaveResult::WriteFailed},      // ENOSPC, written in place
      {file + "/below", SaveResult::CannotCreate}, // ENOTDIR
      {Dir, SaveResult::CannotCreate},             // a folder where a file is expected
      {Path("no/such/folder.bin"), SaveResult::CannotCreate},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SaveDocument(c.Path, NewBytes, sizeof NewBytes), c.Expected) << c.Path;
}

TEST_F(DocumentFileTest, LongNamesAndPipesWithoutReaders) {
  // The longest name a folder takes still saves: the temporary file's name
  // does not grow with it.
  const std::string longName = Write(std::string(255, 'n'), "old");
  EXPECT_EQ(SaveDocument(longName, NewBytes, sizeof NewBytes), SaveResult::Saved);
  EXPECT_EQ(Read(longName), NewText);
  // A named pipe nobody reads is refused at once instead of hanging the window.
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  EXPECT_EQ(SaveDocument(Path("pipe"), NewBytes, sizeof NewBytes), SaveResult::CannotCreate);
}

int WriteCalls = 0;

// Writes half of what it is asked, then fails.
ssize_t FailAfterFirstChunk(int fd, const void* data, size_t count) {
  if (++WriteCalls % 2 == 0) {
    errno = EIO;
    return -1;
  }
  return write(fd, data, count / 2); // half of it, then an error
}

TEST_F(DocumentFileTest, AFailingWriteInPlaceIsReportedAndKeepsTheLength) {
  const std::string first = Write("linked.bin", "0123456789");
  ASSERT_EQ(link(first.c_str(), Path("other.bin").c_str()), 0);
  SetWriteFunction(FailAfterFirstChunk);
  EXPECT_EQ(SaveDocument(first, NewBytes, sizeof NewBytes), SaveResult::WriteFailed);
  EXPECT_EQ(Read(first).size(), 10u); // not cut short by the failed save
}

TEST_F(DocumentFileTest, AWriteFailingHalfWayLeavesTheOldFileIntact) {
  const std::string path = Write("precious.bin", "the old bytes", 0600);
  SetWriteFunction(FailAfterFirstChunk);
  EXPECT_EQ(SaveDocument(path, NewBytes, sizeof NewBytes), SaveResult::WriteFailed);
  EXPECT_EQ(Read(path), "the old bytes");
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(EntriesInDir(), 1u);
}

} // namespace
