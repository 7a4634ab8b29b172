#include "RowFormat.h"

#include "Positions.h"

#include <algorithm>

void RenderPage(const unsigned char* pageBytes, int64_t available, int64_t topLine, int rows, PageTexts& out) {
  rows = std::max(rows, 0);
  const size_t last = rows > 0 ? 1 : 0; // the last row has no line break
  out.Addr.assign(size_t(rows) * AddrRowStride - last, ' ');
  out.Data.assign(size_t(rows) * HexRowStride - last, ' ');
  out.Char.assign(size_t(rows) * CharRowStride - last, ' ');
  for (int i = 0; i < rows; ++i) {
    const int64_t address = (topLine + i) * BytesPerLine;
    char* addr = out.Addr.data() + size_t(i) * AddrRowStride;
    char* hex = out.Data.data() + size_t(i) * HexRowStride;
    char* chars = out.Char.data() + size_t(i) * CharRowStride;
    if (i + 1 < rows) {
      addr[AddrRowChars] = '\n';
      hex[HexRowChars] = '\n';
      chars[CharRowChars] = '\n';
    }
    PutHex(addr + 1, uint64_t(address) >> 16, 4);
    addr[5] = ':';
    PutHex(addr + 6, uint64_t(address) & 0xFFFF, 4);
    const int64_t n = std::clamp<int64_t>(available - int64_t{i} * BytesPerLine, 0, BytesPerLine);
    for (int j = 0; j < n; ++j) {
      const unsigned char b = pageBytes[i * BytesPerLine + j];
      PutHex(hex + HexColumnOfByte(j), b, 2);
      chars[CharColumnOfByte(j)] = ShownChar(b);
    }
  }
}
