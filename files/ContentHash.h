#pragma once
// A 128-bit hash (XXH3) of a document's bytes, which tells the bytes a
// journal was made on from any others.

#include "FileIo.h"

#include <cstddef>
#include <cstdint>

struct BytesHash {
  uint64_t Low = 0;
  uint64_t High = 0;
  bool operator==(const BytesHash&) const = default;
};

BytesHash HashBytes(const unsigned char* data, size_t length);
// The hash of the runs' bytes one after the other: the same as HashBytes of
// them gathered in one piece.
BytesHash HashRuns(ByteRuns runs);
