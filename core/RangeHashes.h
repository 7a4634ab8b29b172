#pragma once
// Checksums and hashes of a range of the document: CRC-32 and Adler-32 from
// zlib, the rest from libcrypto, all fed in one pass. The bytes go through
// in slices small enough to stay in the cache while every algorithm reads
// them, so that the pass costs each algorithm's own speed and memory is
// read once. Nothing here knows the window: a worker thread runs it and the
// window polls its progress and may ask it to stop.

#include "GapBuffer.h"
#include "WorkControl.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class HashKind { Crc32, Adler32, Md5, Sha1, Sha256, Sha512, Sha3_256, Blake2b512 };
constexpr int HashKindCount = 8;

// The name shown beside the value: "CRC-32", "SHA-256", ...
const char* HashName(HashKind kind);

using HashValues = std::array<std::string, HashKindCount>; // lower-case hex, in HashKind order

class RangeHasher {
public:
  // The algorithms whose bit (1 << HashKind) is set in kinds; the others
  // stay empty. Throws std::runtime_error, naming the algorithm, when the
  // library lacks one.
  explicit RangeHasher(unsigned kinds = (1u << HashKindCount) - 1);
  ~RangeHasher();
  RangeHasher(const RangeHasher&) = delete;
  RangeHasher& operator=(const RangeHasher&) = delete;

  // Feeds n more bytes to every algorithm, a slice at a time.
  void Update(const unsigned char* data, int64_t n);
  HashValues Finish();

private:
  struct Contexts;
  unsigned Kinds;
  uint32_t Crc;
  uint32_t Adler;
  Contexts* Evp;
};

// The hashes of the pieces' bytes taken in order (the two sides of a range
// that crosses the buffer's gap); nothing when control asked to stop.
std::optional<HashValues> HashPieces(const std::vector<BytePiece>& pieces, WorkControl& control,
                                     unsigned kinds = (1u << HashKindCount) - 1);

// Whether typed matches value: case and blanks (spaces, tabs, line breaks,
// the ideographic space) do not count; an empty typed text matches nothing.
bool HashMatches(std::string_view typed, std::string_view value);
