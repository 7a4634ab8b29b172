// Comparing the document with a reference: memcmp over long blocks, words
// only inside a block that differs.
#include "Comparison.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Reads eight bytes from any address; going through memcpy keeps the read legal where the pointer
// is not aligned for uint64_t.
inline uint64_t Load(const unsigned char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Adding Low7 to a byte's low seven bits sets its high bit unless they were all zero, and ORing x
// catches a byte of exactly 0x80: 0x01 gives 0x80, 0x80 gives 0xFF, 0x00 gives 0x7F, so only the
// zero byte loses its high bit; 0x7F plus 0x7F is at most 0xFE, so nothing carries.
constexpr uint64_t Low7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr uint64_t High = 0x8080808080808080ULL;

// The high bit of each byte of x that is not zero, exactly (no carry
// crosses a byte).
inline uint64_t NonZeroBytes(uint64_t x) { return (((x & Low7) + Low7) | x) & High; }

// The bytes of a word in memory order: byte i of the word is bits 8i...8i+7
// on a little-endian machine.
inline int LowestByte(uint64_t bits) { return __builtin_ctzll(bits) / 8; }
// Callers pass only a nonzero word, since __builtin_clzll and __builtin_ctzll are undefined for
// zero; 63 minus the leading zeros is the highest set bit's index.
inline int HighestByte(uint64_t bits) { return (63 - __builtin_clzll(bits)) / 8; }

// A nonzero XOR of two words means some byte differs, and its lowest set bit falls in the first
// such byte; the bytes past the last whole word are compared one at a time, and n means no
// difference.
int64_t FirstDifferingInBlock(const unsigned char* a, const unsigned char* b, int64_t n) {
  int64_t i = 0;
  for (; i + 8 <= n; i += 8)
    if (const uint64_t x = Load(a + i) ^ Load(b + i))
      return i + LowestByte(x);
  for (; i < n; ++i)
    if (a[i] != b[i])
      return i;
  return n;
}

// Walks whole words back from the end, then the at most seven head bytes one at a time: for n = 13
// it reads the word at 5..12, then bytes 4 down to 0.
int64_t LastDifferingInBlock(const unsigned char* a, const unsigned char* b, int64_t n) {
  int64_t end = n;
  for (; end >= 8; end -= 8)
    if (const uint64_t x = Load(a + end - 8) ^ Load(b + end - 8))
      return end - 8 + HighestByte(x);
  for (int64_t i = end - 1; i >= 0; --i)
    if (a[i] != b[i])
      return i;
  return -1;
}

// The mask of 64 bytes: bit i set where a[i] and b[i] differ.
inline uint64_t DifferenceMask(const unsigned char* a, const unsigned char* b) {
#if defined(__SSE2__)
  // cmpeq sets 0xFF in each equal byte and movemask packs those 16 high bits, so four parts
  // shifted by 16 fill the 64 bits with equal bytes, and the complement marks the differing ones.
  uint64_t equal = 0;
  for (int part = 0; part < 4; ++part) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16 * part));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * part));
    equal |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)))) << (16 * part);
  }
  return ~equal;
#else
  uint64_t mask = 0;
  for (int word = 0; word < 8; ++word) {
    // After the shift each differing byte holds 1 in its lowest bit; the multiply moves byte k's
    // bit to bit 56+k with no collisions or carries, so differing bytes 0 and 2 give 0b101 after
    // the shift by 56.
    const uint64_t differing = NonZeroBytes(Load(a + 8 * word) ^ Load(b + 8 * word)) >> 7;
    // One bit a byte, gathered into the word's eight bits.
    mask |= ((differing * 0x0102040810204080ULL) >> 56) << (8 * word);
  }
  return mask;
#endif
}

} // namespace

// Only a block memcmp reports as differing is looked into with words; the last block may be short,
// so n of 600 KiB is compared as 256, 256 and 88 KiB.
int64_t FirstDifferingByte(const unsigned char* a, const unsigned char* b, int64_t n) {
  for (int64_t i = 0; i < n; i += Comparison::BlockBytes) {
    const int64_t length = std::min(Comparison::BlockBytes, n - i);
    if (std::memcmp(a + i, b + i, size_t(length)) != 0)
      return i + FirstDifferingInBlock(a + i, b + i, length);
  }
  return n;
}

// Blocks are taken from the end, so the short block is the first: n of 600 KiB compares [344 KiB,
// 600 KiB), then [88 KiB, 344 KiB), then [0, 88 KiB).
int64_t LastDifferingByte(const unsigned char* a, const unsigned char* b, int64_t n) {
  for (int64_t end = n; end > 0; end -= Comparison::BlockBytes) {
    const int64_t start = std::max<int64_t>(0, end - Comparison::BlockBytes);
    if (std::memcmp(a + start, b + start, size_t(end - start)) != 0)
      return start + LastDifferingInBlock(a + start, b + start, end - start);
  }
  return -1;
}

// Inverting the non-zero marks leaves the high bit set in each byte where the XOR is zero, that is
// where the two bytes are equal.
int64_t FirstEqualByte(const unsigned char* a, const unsigned char* b, int64_t n) {
  int64_t i = 0;
  for (; i + 8 <= n; i += 8)
    if (const uint64_t equal = ~NonZeroBytes(Load(a + i) ^ Load(b + i)) & High)
      return i + LowestByte(equal);
  for (; i < n; ++i)
    if (a[i] == b[i])
      return i;
  return n;
}

int64_t LastEqualByte(const unsigned char* a, const unsigned char* b, int64_t n) {
  int64_t end = n;
  for (; end >= 8; end -= 8)
    if (const uint64_t equal = ~NonZeroBytes(Load(a + end - 8) ^ Load(b + end - 8)) & High)
      return end - 8 + HighestByte(equal);
  for (int64_t i = end - 1; i >= 0; --i)
    if (a[i] == b[i])
      return i;
  return -1;
}

// carry is whether the byte before the current one differed; shifted into bit 0 it lets a run that
// crosses a block or call be counted once. With differing 0b1011 and carry 1, only bit 3 starts a
// run, so bytes grows by 3 and runs by 1.
void CountDifferences(const unsigned char* a, const unsigned char* b, int64_t n, bool& lastDiffered, int64_t& bytes,
                      int64_t& runs) {
  uint64_t carry = lastDiffered ? 1 : 0;
  int64_t i = 0;
  for (; i + 64 <= n; i += 64) {
    const uint64_t differing = DifferenceMask(a + i, b + i);
    // An equal block ends any run, so the next block's first differing byte starts a new one.
    if (differing == 0) {
      carry = 0;
      continue;
    }
    bytes += __builtin_popcountll(differing);
    // A run starts at a differing byte whose predecessor did not differ.
    runs += __builtin_popcountll(differing & ~((differing << 1) | carry));
    carry = differing >> 63;
  }
  for (; i < n; ++i) {
    const uint64_t differs = a[i] != b[i] ? 1 : 0;
    bytes += int64_t(differs);
    runs += int64_t(differs & ~carry);
    carry = differs;
  }
  lastDiffered = carry != 0;
}

namespace {

// The part of [from, to) (both inside the document) on each side of the
// gap: its offset, and where it lies in memory.
struct Chunk {
  int64_t Offset;
  const unsigned char* Bytes;
  int64_t Length;
};

// Splits [from, to) at the gap: with a front piece of 100 bytes, from 90 and to 120 give 10 bytes
// at front+90 and 20 bytes at the start of the back piece; a side the range misses gets length 0.
std::array<Chunk, 2> ChunksOf(const DocumentPieces& pieces, int64_t from, int64_t to) {
  const auto& [front, back] = pieces;
  const int64_t split = front.Length;
  const int64_t frontEnd = std::min(to, split);
  const int64_t backStart = std::max(from, split);
  return {Chunk{from, front.Data + from, std::max<int64_t>(0, frontEnd - from)},
          Chunk{backStart, back.Data + (backStart - split), std::max<int64_t>(0, to - backStart)}};
}

} // namespace

// Past the shorter length, a byte differs exactly when the longer one still has it.
bool Comparison::Differs(const GapBuffer& document, int64_t byte) const {
  const int64_t common = std::min<int64_t>(document.Length(), Reference.Length);
  if (byte < common)
    return document.At(byte) != Reference.Data[byte];
  return byte < std::max<int64_t>(document.Length(), Reference.Length);
}

// With no difference in the common bytes, the answer is from or the common length, whichever is
// later, capped at the end: document 10, reference 15, from 3 gives 10; from 20 gives 15.
int64_t Comparison::FirstDiffering(const GapBuffer& document, int64_t from) const {
  const int64_t common = std::min<int64_t>(document.Length(), Reference.Length);
  const int64_t end = std::max<int64_t>(document.Length(), Reference.Length);
  if (from < common)
    for (const Chunk& chunk : ChunksOf(document.Pieces(0, document.Length()), from, common)) {
      const int64_t at = FirstDifferingByte(chunk.Bytes, Reference.Data + chunk.Offset, chunk.Length);
      if (at < chunk.Length)
        return chunk.Offset + at;
    }
  return std::min(std::max(from, common), end); // past the common bytes, all differ
}

// No byte past the common length is equal, so finding none there means the end.
int64_t Comparison::FirstEqual(const GapBuffer& document, int64_t from) const {
  const int64_t common = std::min<int64_t>(document.Length(), Reference.Length);
  const int64_t end = std::max<int64_t>(document.Length(), Reference.Length);
  if (from < common)
    for (const Chunk& chunk : ChunksOf(document.Pieces(0, document.Length()), from, common)) {
      const int64_t at = FirstEqualByte(chunk.Bytes, Reference.Data + chunk.Offset, chunk.Length);
      if (at < chunk.Length)
        return chunk.Offset + at;
    }
  return end;
}

// When to reaches past the common bytes and the lengths differ, the byte before to is an extra
// byte: document 10, reference 15, to 12 gives 11. Otherwise the back chunk is searched before the
// front.
int64_t Comparison::LastDiffering(const GapBuffer& document, int64_t to) const {
  const int64_t common = std::min<int64_t>(document.Length(), Reference.Length);
  const int64_t end = std::max<int64_t>(document.Length(), Reference.Length);
  if (to > common && common < end)
    return std::min(to, end) - 1;
  const std::array<Chunk, 2> chunks = ChunksOf(document.Pieces(0, document.Length()), 0, std::min(to, common));
  for (auto chunk = chunks.rbegin(); chunk != chunks.rend(); ++chunk) {
    const int64_t at = LastDifferingByte(chunk->Bytes, Reference.Data + chunk->Offset, chunk->Length);
    if (at >= 0)
      return chunk->Offset + at;
  }
  return -1;
}

int64_t Comparison::LastEqual(const GapBuffer& document, int64_t to) const {
  const int64_t common = std::min<int64_t>(document.Length(), Reference.Length);
  const std::array<Chunk, 2> chunks = ChunksOf(document.Pieces(0, document.Length()), 0, std::min(to, common));
  for (auto chunk = chunks.rbegin(); chunk != chunks.rend(); ++chunk) {
    const int64_t at = LastEqualByte(chunk->Bytes, Reference.Data + chunk->Offset, chunk->Length);
    if (at >= 0)
      return chunk->Offset + at;
  }
  return -1;
}

// A negative byte starts the search at 0. Since FirstEqual gives the end when no equal byte
// follows, a run reaching the extra bytes ends at the longer length minus one: differing 8..9 with
// document 10 and reference 15 gives {8, 14}.
std::optional<ByteRange> Comparison::NextRun(const GapBuffer& document, int64_t byte) const {
  const int64_t end = std::max<int64_t>(document.Length(), Reference.Length);
  if (byte < 0)
    byte = -1;
  // Out of the run the byte lies in first: the next one starts after it.
  const int64_t from = byte >= 0 && Differs(document, byte) ? FirstEqual(document, byte) : byte + 1;
  if (from >= end)
    return std::nullopt;
  const int64_t first = FirstDiffering(document, from);
  if (first >= end)
    return std::nullopt;
  return ByteRange{first, FirstEqual(document, first) - 1};
}

// LastEqual's -1 makes a run that reaches byte 0 start there.
std::optional<ByteRange> Comparison::PreviousRun(const GapBuffer& document, int64_t byte) const {
  const int64_t last = LastDiffering(document, byte);
  if (last < 0)
    return std::nullopt;
  return ByteRange{LastEqual(document, last) + 1, FirstEqual(document, last) - 1};
}

void Comparison::PageRuns(const unsigned char* pageBytes, int64_t first, int64_t count,
                          std::vector<std::pair<int, int>>& runs) const {
  runs.clear();
  // inReference is how many page bytes the reference still has; the rest differ: reference 100,
  // first 96, count 16 gives 4, so page bytes 4..15 form one run.
  const int64_t inReference = std::clamp<int64_t>(Reference.Length - first, 0, count);
  const unsigned char* reference = Reference.Data + (inReference > 0 ? first : 0);
  for (int64_t i = 0; i < count;) {
    const bool differs = i >= inReference || pageBytes[i] != reference[i];
    if (!differs) {
      ++i;
      continue;
    }
    int64_t j = i + 1;
    while (j < count && (j >= inReference || pageBytes[j] != reference[j]))
      ++j;
    runs.emplace_back(int(i), int(j - i));
    i = j;
  }
}

// The pieces are pointers into the document taken now, which is why it must not change during the
// count.
DifferenceCount::DifferenceCount(const Comparison& comparison, const GapBuffer& document)
    : Reference(comparison.Reference.Data), Pieces(document.Pieces(0, document.Length())) {
  const int64_t length = document.Length();
  Common = std::min<int64_t>(length, comparison.Reference.Length);
  Extra = std::max<int64_t>(length, comparison.Reference.Length) - Common;
}

bool DifferenceCount::Step(int64_t sliceBytes) {
  if (Done)
    return true;
  // A slice of at least one byte makes each call advance, even for zero or a negative size.
  const int64_t to = std::min(Common, Position + std::max<int64_t>(sliceBytes, 1));
  for (const Chunk& chunk : ChunksOf(Pieces, Position, to))
    CountDifferences(chunk.Bytes, Reference + chunk.Offset, chunk.Length, LastDiffered, Bytes_, Runs_);
  Position = to;
  if (Position < Common)
    return false;
  // The extra bytes all differ and join a run that ends the common bytes, so they add a run only
  // when the last common byte was equal.
  if (Extra > 0) {
    Bytes_ += Extra;
    Runs_ += LastDiffered ? 0 : 1;
  }
  Done = true;
  return true;
}
