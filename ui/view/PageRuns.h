#pragma once
// Runs of bytes on the page shown, as the runs of characters they take in
// the hex pane (from a byte's first digit to its last) and in the character
// pane (its characters), one run a row at most.

#include "Positions.h"

#include <algorithm>
#include <utility>
#include <vector>

using CharRuns = std::vector<std::pair<int, int>>;

// byteRuns: (first byte, count), counted from the page's first byte, ascending.
inline void PaneRunsOf(const std::vector<std::pair<int, int>>& byteRuns, CharRuns& hex, CharRuns& chars) {
  hex.clear();
  chars.clear();
  for (const auto& [firstByte, count] : byteRuns)
    for (int byte = firstByte; byte < firstByte + count;) {
      const int row = byte / BytesPerLine;
      const int first = byte % BytesPerLine;
      const int last = std::min(BytesPerLine - 1, first + (firstByte + count - byte) - 1);
      const int hexStart = row * HexRowStride + HexColumnOfByte(first);
      hex.emplace_back(hexStart, row * HexRowStride + HexColumnOfByte(last) + 2 - hexStart);
      const int charStart = row * CharRowStride + CharColumnOfByte(first);
      chars.emplace_back(charStart, row * CharRowStride + CharColumnOfByte(last) + 1 - charStart);
      byte += last - first + 1;
    }
}
