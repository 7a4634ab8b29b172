#pragma once
// The loops shared by the scan kernels. Everything here has internal
// linkage: each kernel file compiles its own copy with its own instruction
// set, so no AVX2 code can stand in for the portable one at link time.

#include "ScanKernel.h"

#include <cstdint>
#include <cstring>

namespace {

inline uint64_t LoadWord(const unsigned char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

inline bool WordMatches(const ScanPlan& plan, const unsigned char* at, int64_t i) {
  return ((LoadWord(at + i) & LoadWord(plan.Masks + i)) ^ LoadWord(plan.Values + i)) == 0;
}

// The whole pattern at at, eight bytes at a time; the last word overlaps
// the one before it rather than reading past the pattern.
inline bool MatchesAt(const ScanPlan& plan, const unsigned char* at) {
  const int64_t length = plan.PatternLength;
  if (length < 8) {
    for (int64_t i = 0; i < length; ++i)
      if ((at[i] & plan.Masks[i]) != plan.Values[i])
        return false;
    return true;
  }
  for (int64_t i = 0; i + 8 <= length; i += 8)
    if (!WordMatches(plan, at, i))
      return false;
  return length % 8 == 0 || WordMatches(plan, at, length - 8);
}

inline bool FiltersPass(const ScanPlan& plan, const unsigned char* at) {
  return (at[plan.FilterA] & plan.Masks[plan.FilterA]) == plan.Values[plan.FilterA] &&
         (at[plan.FilterB] & plan.Masks[plan.FilterB]) == plan.Values[plan.FilterB];
}

// One start at a time: the portable kernel, and the ends of ranges too short
// for a SIMD block.
inline ScanStop ScanForwardOneByOne(const ScanPlan& plan, const unsigned char* data, int64_t first, int64_t last,
                                    int64_t& workLeft) {
  for (int64_t start = first; start <= last; ++start) {
    if (!FiltersPass(plan, data + start))
      continue;
    if (MatchesAt(plan, data + start))
      return {true, start};
    workLeft -= plan.PatternLength;
    if (workLeft <= 0)
      return {false, start + 1};
  }
  return {false, last + 1};
}

inline ScanStop ScanBackwardOneByOne(const ScanPlan& plan, const unsigned char* data, int64_t first, int64_t last,
                                     int64_t& workLeft) {
  for (int64_t start = last; start >= first; --start) {
    if (!FiltersPass(plan, data + start))
      continue;
    if (MatchesAt(plan, data + start))
      return {true, start};
    workLeft -= plan.PatternLength;
    if (workLeft <= 0)
      return {false, start - 1};
  }
  return {false, first - 1};
}

// Simd provides Vector, Width (bytes in a vector), Splat(byte) and
// Bits(bytesA, bytesB, filters): one bit per start of Width starts, set
// where both filter bytes match. A block is two vectors.
template <class Simd> struct Filters {
  typename Simd::Vector ValueA, MaskA, ValueB, MaskB;

  explicit Filters(const ScanPlan& plan)
      : ValueA(Simd::Splat(plan.Values[plan.FilterA])), MaskA(Simd::Splat(plan.Masks[plan.FilterA])),
        ValueB(Simd::Splat(plan.Values[plan.FilterB])), MaskB(Simd::Splat(plan.Masks[plan.FilterB])) {}
};

template <class Simd>
inline uint64_t BlockBits(const ScanPlan& plan, const unsigned char* data, int64_t start,
                          const Filters<Simd>& filters) {
  const unsigned char* a = data + start + plan.FilterA;
  const unsigned char* b = data + start + plan.FilterB;
  const uint64_t low = Simd::Bits(a, b, filters);
  const uint64_t high = Simd::Bits(a + Simd::Width, b + Simd::Width, filters);
  return low | high << Simd::Width;
}

template <class Simd>
ScanStop ScanForwardBlocks(const ScanPlan& plan, const unsigned char* data, int64_t first, int64_t last,
                           int64_t& workLeft) {
  constexpr int64_t Block = 2 * Simd::Width;
  const Filters<Simd> filters(plan);
  int64_t start = first;
  for (; last - start + 1 >= Block; start += Block) {
    uint64_t bits = BlockBits<Simd>(plan, data, start, filters);
    while (bits != 0) {
      const int64_t candidate = start + __builtin_ctzll(bits);
      bits &= bits - 1;
      if (MatchesAt(plan, data + candidate))
        return {true, candidate};
      workLeft -= plan.PatternLength;
      if (workLeft <= 0)
        return {false, candidate + 1};
    }
  }
  return ScanForwardOneByOne(plan, data, start, last, workLeft);
}

template <class Simd>
ScanStop ScanBackwardBlocks(const ScanPlan& plan, const unsigned char* data, int64_t first, int64_t last,
                            int64_t& workLeft) {
  constexpr int64_t Block = 2 * Simd::Width;
  const Filters<Simd> filters(plan);
  int64_t end = last; // the highest start not yet examined
  for (; end - first + 1 >= Block; end -= Block) {
    const int64_t start = end - Block + 1;
    uint64_t bits = BlockBits<Simd>(plan, data, start, filters);
    while (bits != 0) {
      const int bit = 63 - __builtin_clzll(bits);
      const int64_t candidate = start + bit;
      bits &= ~(uint64_t{1} << bit);
      if (MatchesAt(plan, data + candidate))
        return {true, candidate};
      workLeft -= plan.PatternLength;
      if (workLeft <= 0)
        return {false, candidate - 1};
    }
  }
  return ScanBackwardOneByOne(plan, data, first, end, workLeft);
}

} // namespace
