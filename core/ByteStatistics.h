#pragma once
// A picture of the bytes: how often each of the 256 values occurs in a
// range, the range's Shannon entropy, and the entropy of every slice of the
// whole document (a strip from the first byte to the last, where packed or
// encrypted parts stand out as nearly 8 bits per byte). One pass counts
// both: each strip slice is counted once and its counts go to the range's
// histogram where the slice lies inside the range. A worker thread runs it.

#include "GapBuffer.h"
#include "WorkControl.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

using ByteCounts = std::array<uint64_t, 256>;

// Bits per byte, from 0 (one value only, or nothing) to 8 (all equally often).
double EntropyBits(const ByteCounts& counts);

// Adds how often each value occurs in data[0, n) to counts.
void CountBytes(const unsigned char* data, int64_t n, ByteCounts& counts);

struct ByteStatistics {
  ByteCounts Counts{};      // of the range
  double Entropy = 0;       // of the range, bits per byte
  int64_t SliceBytes = 0;   // the strip's slice: column c covers bytes c * SliceBytes on, the last fewer
  std::vector<float> Strip; // entropy of each slice of the whole document
};

// The document is the two pieces of the gap buffer in order; the range is
// first ... first + length - 1 of it. The strip has at most columns slices
// (fewer for a short document, none for an empty one). Nothing when control
// asked to stop.
std::optional<ByteStatistics> ComputeStatistics(BytePiece before, BytePiece after, int64_t first, int64_t length,
                                                int columns, WorkControl& control);
