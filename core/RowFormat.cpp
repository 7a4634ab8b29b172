/*
 * Fills the address, hex and character texts of a page in place, each row at a fixed stride so its
 * cells are reached by index; with a decoder, the character text is then rebuilt as UTF-8 from
 * decoded characters.
 */
#include "RowFormat.h"

#include "CharDecoding.h"
#include "Positions.h"

#include <algorithm>

namespace {

// pageBytes hold the page's bytes from its first row on, available of them.
void RenderDecodedChars(const unsigned char* pageBytes, int64_t available, int rows, std::string& out,
                        LineDecoder& decoder) {
  out.clear();
  LineChar chars[BytesPerLine];
  for (int i = 0; i < rows; ++i) {
    if (i > 0)
      out += '\n';
    const int64_t offset = int64_t{i} * BytesPerLine;
    const int n = int(std::clamp<int64_t>(available - offset, 0, BytesPerLine));
    const int count = n > 0 ? decoder.Decode(pageBytes + offset, n, chars) : 0;
    int units = 0; // UTF-16 units, which the pane counts as cells
    for (int k = 0; k < count; ++k) {
      const int first = CharColumnOfByte(chars[k].FirstByte);
      const int last = CharColumnOfByte(chars[k].FirstByte + chars[k].ByteCount - 1);
      // units counts UTF-16 units written so far, and spaces pad up to the character's first cell.
      // Example: a three-byte character whose bytes sit in cells 4 to 6, with units at 4, takes
      // one unit and two fillers, leaving units at 7.
      out.append(size_t(first - units), ' ');
      AppendUtf8(out, chars[k].Shown);
      units = first + (chars[k].Shown >= 0x10000 ? 2 : 1);
      out.append(size_t(std::max(last + 1 - units, 0)), FillerCell);
      units = std::max(units, last + 1);
    }
    out.append(size_t(CharRowChars - units), ' ');
  }
}

} // namespace

void RenderPage(const unsigned char* pageBytes, int64_t available, int64_t topLine, int rows, PageTexts& out,
                LineDecoder* decoder) {
  rows = std::max(rows, 0);
  // Each row takes its stride: its characters plus the line break written at index RowChars,
  // except on the last row; zero rows give empty texts.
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
    // Column 0 stays blank, and PutHex keeps four digits on each side, so 0x12345 shows as
    // 0001:2345.
    PutHex(addr + 1, uint64_t(address) >> 16, 4);
    addr[5] = ':';
    PutHex(addr + 6, uint64_t(address) & 0xFFFF, 4);
    // Rows past the document's end get an n of 0 and keep blank data.
    const int64_t n = std::clamp<int64_t>(available - int64_t{i} * BytesPerLine, 0, BytesPerLine);
    for (int j = 0; j < n; ++j) {
      const unsigned char b = pageBytes[i * BytesPerLine + j];
      PutHex(hex + HexColumnOfByte(j), b, 2);
      chars[CharColumnOfByte(j)] = ShownChar(b);
    }
  }
  // RenderDecodedChars clears the character text and rebuilds it, replacing the ASCII cells
  // written above.
  if (decoder)
    RenderDecodedChars(pageBytes, available, rows, out.Char, *decoder);
}
