// Hashes of bytes in memory and of files, which must agree, and hashes of a
// file that changes under the reader, which must not be given.
#include "ContentHash.h"
#include "FileHandle.h"
#include "TempFolder.h"

#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

std::string Bytes(size_t n) {
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; ++i)
    bytes[i] = char((i * 2654435761u) >> 13);
  return bytes;
}

BytesHash HashOf(const std::string& bytes) {
  std::vector<unsigned char> copy(bytes.begin(), bytes.end());
  return HashBytes(copy.data(), copy.size());
}

// Sizes around the read chunk, where a file hash that skips or repeats a
// piece would part from the hash of the same bytes in memory.
TEST(ContentHash, AFileHashesAsItsBytesInMemory) {
  TempFolder dir;
  for (const size_t size :
       {size_t{0}, size_t{1}, HashReadChunk - 1, HashReadChunk, HashReadChunk + 1, 3 * HashReadChunk + 77}) {
    SCOPED_TRACE("size " + std::to_string(size));
    const std::string bytes = Bytes(size);
    WriteWhole(dir / "f", bytes);
    FileHandle file(open((dir / "f").c_str(), O_RDONLY | O_CLOEXEC));
    const std::optional<BytesHash> hash = HashFileContents(file.Get());
    ASSERT_TRUE(hash.has_value());
    EXPECT_EQ(*hash, HashOf(bytes));
    if (size == 0)
      continue;
    std::string changed = bytes;
    changed.back() ^= 1; // the very last byte counts
    EXPECT_NE(HashOf(changed), *hash);
  }
  EXPECT_FALSE(HashFileContents(-1).has_value());
}

TEST(ContentHash, OnlyAFileThatIsStillTheOneLoaded) {
  TempFolder dir;
  const std::string path = dir / "doc.bin";
  WriteWhole(path, Bytes(5000));
  const FileIdentity loaded = *IdentityAt(path);
  ASSERT_EQ(HashUnchangedFile(path, loaded), HashOf(Bytes(5000)));

  FileIdentity otherTime = loaded;
  otherTime.ModifiedNs += 1;
  EXPECT_FALSE(HashUnchangedFile(path, otherTime).has_value());
  EXPECT_FALSE(HashUnchangedFile(dir / "missing", loaded).has_value());
  WriteWhole(path, Bytes(5001)); // rewritten since it was loaded
  EXPECT_FALSE(HashUnchangedFile(path, loaded).has_value());
}

} // namespace
