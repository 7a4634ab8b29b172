#pragma once
// Position arithmetic shared by rendering, cursor movement and editing.
//
// The cursor counts nibbles: line * 32 + nibble-in-line. Even positions are
// high nibbles; position 2 * Length is the append position. Positions are
// 64-bit because a document may hold up to 2^31 - 1 bytes, which is more
// nibbles than a 32-bit count can hold.

#include <cstdint>

inline constexpr int BytesPerLine = 16;
inline constexpr int NibblesPerLine = 32;

// Every pane row is a fixed number of characters followed by one '\n', so a
// character's position in a pane's text is row * stride + column.
inline constexpr int AddrRowChars = 10; // " 0000:0000"
inline constexpr int HexRowChars = 49;  // a blank, 16 two-digit groups, a double blank in the middle
inline constexpr int CharRowChars = 18; // a blank, 8 characters, a blank, 8 characters
inline constexpr int AddrRowStride = AddrRowChars + 1;
inline constexpr int HexRowStride = HexRowChars + 1;
inline constexpr int CharRowStride = CharRowChars + 1;

// Pane widths in character cells: each pane is one cell wider than its
// longest row, so a row never wraps and a line index is a screen row. The
// window is as wide as the three panes and the scroll bar.
inline constexpr int AddrPaneCells = AddrRowChars + 1; // 11
inline constexpr int DataPaneCells = HexRowChars + 1;  // 50
inline constexpr int CharPaneCells = CharRowChars + 1; // 19
inline constexpr int WindowCells = AddrPaneCells + DataPaneCells + CharPaneCells;

// Pane text starts this many pixels in from the top left, so the cell of row
// r, column c begins at margin + c * width, margin + r * height; a pane of n
// rows is n * height + 2 * margin pixels high.
inline constexpr int TextMarginPx = 1;

// Pixel height of a pane that shows rows whole text rows, and the whole rows
// a pane of heightPx pixels shows (0 or less when it is lower than one row
// and its margins).
constexpr int PaneHeightPx(int rows, int rowHeightPx) { return rows * rowHeightPx + 2 * TextMarginPx; }
constexpr int RowsInPaneHeight(int heightPx, int rowHeightPx) { return (heightPx - 2 * TextMarginPx) / rowHeightPx; }

constexpr int64_t LineOfNibble(int64_t nibble) { return nibble >> 5; } // arithmetic: -1 is line -1
constexpr int NibbleInLine(int64_t nibble) { return static_cast<int>(nibble & 31); }

// Lines the document occupies, counting the append line; never less than 1.
constexpr int32_t LineCountFor(int32_t length) { return static_cast<int32_t>((int64_t{length} + 16) / 16); }

// Column of a nibble's digit in a hex row, and in the ruler above it.
constexpr int HexColumnOfNibble(int nibbleInLine) {
  return nibbleInLine / 2 * 3 + nibbleInLine % 2 + (nibbleInLine >= 16 ? 1 : 0) + 1;
}
// Column of a hex row's first digit for byte j of the line.
constexpr int HexColumnOfByte(int byteInLine) { return HexColumnOfNibble(byteInLine * 2); }
// Column of byte j's character in a character row.
constexpr int CharColumnOfByte(int byteInLine) { return byteInLine + (byteInLine > 7 ? 1 : 0) + 1; }

// The byte whose character stands in a character-row column; the blanks
// belong to the nearest byte, the one in the middle to the byte on its right.
constexpr int ByteOfCharColumn(int column) {
  return column <= 8 ? (column > 0 ? column - 1 : 0) : column == 9 ? 8 : (column < 17 ? column - 2 : 15);
}

// The nibble whose digit stands in a hex-row column; a blank belongs to the
// high nibble of the byte to its right.
constexpr int NibbleOfHexColumn(int column) {
  if (column >= 25)
    --column;
  if (column % 3 != 0)
    --column;
  return column - column / 3;
}
