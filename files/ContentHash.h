#pragma once
// A 128-bit hash (XXH3) of a document's bytes, which tells the bytes a
// journal was made on from any others, computed from memory or from a file.

#include "FileIdentity.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct BytesHash {
  uint64_t Low = 0;
  uint64_t High = 0;
  bool operator==(const BytesHash&) const = default;
};

BytesHash HashBytes(const unsigned char* data, size_t length);

// Files are read in chunks of this size, small enough to stay in the cache
// between reading and hashing.
inline constexpr size_t HashReadChunk = size_t{1} << 20;

// The hash of an open file's contents from its first byte to its end; nothing
// when reading fails.
std::optional<BytesHash> HashFileContents(int fd);

// The hash of the file at path, provided it is the file with that identity
// both before and after it is read, so that the hash is that of the bytes
// the identity stands for; nothing otherwise. For hashing a document as
// loaded away from its memory, on another thread.
std::optional<BytesHash> HashUnchangedFile(const std::string& path, const FileIdentity& identity);
