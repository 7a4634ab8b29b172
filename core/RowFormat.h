#pragma once
// Text of the address, hex and character rows.

#include <cstdint>
#include <string>

inline constexpr char HexDigits[] = "0123456789ABCDEF";

// Writes the n least significant hex digits of value, most significant first.
inline void PutHex(char* destination, uint64_t value, int n) {
  for (int k = n - 1; k >= 0; --k) {
    destination[k] = HexDigits[value & 15];
    value >>= 4;
  }
}

// How the character pane shows a byte: itself from 0x20 to 0x7F, else '.'.
constexpr char ShownChar(unsigned char byte) { return byte >= 0x20 && byte <= 0x7F ? static_cast<char>(byte) : '.'; }

struct PageTexts {
  std::string Addr, Data, Char; // the texts of AddrTable, DataTable and CharTable
};

class LineDecoder;

// Renders rows lines starting at topLine into the three texts, reusing their
// storage. pageBytes are the document's bytes from topLine's first on,
// available of them (fewer than the rows hold at the end of the document).
// Rows past the end show their address and blank data. The texts have no
// line break after the last row; zero rows give empty texts.
//
// With a decoder (an encoding other than ASCII) the character rows are
// UTF-8: each character stands in the cell of its first byte, followed by
// FillerCell up to its last byte's cell (over the blank between the halves
// too), so that a row still counts CharRowChars UTF-16 units and each cell
// keeps its place; a character beyond the BMP takes two units, and one
// filler fewer.
void RenderPage(const unsigned char* pageBytes, int64_t available, int64_t topLine, int rows, PageTexts& out,
                LineDecoder* decoder = nullptr);

// The ruler over the hex pane: each "+k" stands over byte k's two digits.
inline constexpr char RulerText[] = " +0 +1 +2 +3 +4 +5 +6 +7  +8 +9 +A +B +C +D +E +F";
