#include "ByteStatistics.h"

#include <algorithm>
#include <cmath>

double EntropyBits(const ByteCounts& counts) {
  uint64_t total = 0;
  for (uint64_t count : counts)
    total += count;
  if (total == 0)
    return 0;
  double bits = 0;
  const double whole = double(total);
  for (uint64_t count : counts)
    if (count) {
      const double p = double(count) / whole;
      bits -= p * std::log2(p);
    }
  return std::max(bits, 0.0);
}

void CountBytes(const unsigned char* data, int64_t n, ByteCounts& counts) {
  // Four tables side by side: a run of one value then increments four
  // counters in turn instead of waiting on one. 32-bit counters, emptied
  // into the total before they can overflow.
  constexpr int64_t Chunk = int64_t{1} << 30;
  for (int64_t at = 0; at < n; at += Chunk) {
    const int64_t end = std::min(n, at + Chunk);
    uint32_t tables[4][256] = {};
    int64_t i = at;
    for (; i + 4 <= end; i += 4) {
      ++tables[0][data[i]];
      ++tables[1][data[i + 1]];
      ++tables[2][data[i + 2]];
      ++tables[3][data[i + 3]];
    }
    for (; i < end; ++i)
      ++tables[0][data[i]];
    for (int v = 0; v < 256; ++v)
      counts[size_t(v)] += uint64_t{tables[0][v]} + tables[1][v] + tables[2][v] + tables[3][v];
  }
}

namespace {

// The document's bytes first ... first + n - 1 counted, across the gap.
void CountSpan(BytePiece before, BytePiece after, int64_t first, int64_t n, ByteCounts& counts) {
  const int64_t inBefore = std::clamp<int64_t>(before.Length - first, 0, n);
  if (inBefore)
    CountBytes(before.Data + first, inBefore, counts);
  if (n > inBefore)
    CountBytes(after.Data + (first + inBefore - before.Length), n - inBefore, counts);
}

} // namespace

std::optional<ByteStatistics> ComputeStatistics(BytePiece before, BytePiece after, int64_t first, int64_t length,
                                                int columns, WorkControl& control) {
  ByteStatistics stats;
  const int64_t total = before.Length + after.Length;
  if (total > 0 && columns > 0) {
    stats.SliceBytes = std::max<int64_t>(1, (total + columns - 1) / columns);
    const int64_t slices = (total + stats.SliceBytes - 1) / stats.SliceBytes;
    stats.Strip.reserve(size_t(slices));
    const int64_t rangeEnd = first + length;
    for (int64_t s = 0; s < slices; ++s) {
      if (control.Cancel.load(std::memory_order_relaxed))
        return std::nullopt;
      const int64_t low = s * stats.SliceBytes;
      const int64_t high = std::min(total, low + stats.SliceBytes);
      ByteCounts slice{};
      CountSpan(before, after, low, high - low, slice);
      stats.Strip.push_back(float(EntropyBits(slice)));
      // The range's share of the slice: all of it costs an addition, a
      // part of it is counted again (two slices at most: the range's ends).
      const int64_t inLow = std::max(low, first), inHigh = std::min(high, rangeEnd);
      if (inLow == low && inHigh == high) {
        for (size_t v = 0; v < 256; ++v)
          stats.Counts[v] += slice[v];
      } else if (inLow < inHigh) {
        CountSpan(before, after, inLow, inHigh - inLow, stats.Counts);
      }
      control.BytesDone.fetch_add(high - low, std::memory_order_relaxed);
    }
  }
  stats.Entropy = EntropyBits(stats.Counts);
  return stats;
}
