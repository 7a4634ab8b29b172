/*
 * Renders pages of rows into three texts, the address, hex and character columns, and checks their
 * exact layout; maps nibbles to columns of the hex text and back, including where clicks on blanks
 * land; and checks the key table. Each row shows 16 bytes, rows are joined by line breaks with
 * none after the last, and rows past the data are blank.
 */
#include "RowFormat.h"
#include "KeyMap.h"
#include "Positions.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A row occupies stride characters, the last of them a line break, so this returns the row without
// its break; for the last row substr clips at the end of the text.
std::string Row(const std::string& text, int stride, int row) { return text.substr(size_t(row) * stride, stride - 1); }

// Twenty bytes fill row 0 and four bytes of row 1; the hex row has an extra blank after the eighth
// byte, and rows 2 to 31 are all blanks.
TEST(RowFormat, TwentyBytesOnThirtyTwoRows) {
  std::vector<unsigned char> bytes(20);
  for (int i = 0; i < 20; ++i)
    bytes[i] = static_cast<unsigned char>(0x41 + i);
  PageTexts page;
  RenderPage(bytes.data(), 20, 0, 32, page);

  EXPECT_EQ(page.Addr.size(), 32u * AddrRowStride - 1); // no line break after the last row
  EXPECT_EQ(page.Data.size(), 32u * HexRowStride - 1);
  EXPECT_EQ(page.Char.size(), 32u * CharRowStride - 1);
  EXPECT_EQ(Row(page.Addr, AddrRowStride, 0), " 0000:0000");
  EXPECT_EQ(Row(page.Data, HexRowStride, 0), " 41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50");
  EXPECT_EQ(Row(page.Char, CharRowStride, 0), " ABCDEFGH IJKLMNOP");
  EXPECT_EQ(Row(page.Data, HexRowStride, 1), " 51 52 53 54" + std::string(37, ' '));
  EXPECT_EQ(Row(page.Char, CharRowStride, 1), " QRST" + std::string(13, ' '));
  EXPECT_EQ(Row(page.Addr, AddrRowStride, 2), " 0000:0020");
  EXPECT_EQ(Row(page.Addr, AddrRowStride, 31), " 0000:01F0");
  for (int r = 2; r < 32; ++r) {
    EXPECT_EQ(Row(page.Data, HexRowStride, r), std::string(HexRowChars, ' '));
    EXPECT_EQ(Row(page.Char, CharRowStride, r), std::string(CharRowChars, ' '));
  }
}

TEST(RowFormat, AddressesPastSixteenBitsAndTwoGiB) {
  PageTexts page;
  // The third argument is a row number, so row 0x1234 starts at byte 0x12340.
  RenderPage(nullptr, 0, 0x1234, 1, page);
  EXPECT_EQ(page.Addr, " 0001:2340");
  // The last lines of a document near 2 GiB, and rows below them.
  RenderPage(nullptr, 0, 0x7FFFFFF, 2, page);
  EXPECT_EQ(page.Addr, " 7FFF:FFF0\n 8000:0000");
}

TEST(RowFormat, CharacterMapping) {
  const std::vector<unsigned char> bytes{0x1F, 0x20, 0x7E, 0x7F, 0x80, 0xFF};
  PageTexts page;
  RenderPage(bytes.data(), int32_t(bytes.size()), 0, 1, page);
  // Bytes below 0x20 and from 0x80 up show as '.', while 0x20 through 0x7F, 0x7F included, are
  // copied as they are.
  EXPECT_EQ(page.Char, std::string(" . ~\x7F..") + std::string(11, ' '));
  EXPECT_EQ(page.Data.substr(0, 19), " 1F 20 7E 7F 80 FF ");
}

TEST(RowFormat, EmptyDocumentAndNoRows) {
  PageTexts page;
  RenderPage(nullptr, 0, 0, 2, page);
  EXPECT_EQ(page.Addr, " 0000:0000\n 0000:0010");
  EXPECT_EQ(page.Data, std::string(HexRowChars, ' ') + "\n" + std::string(HexRowChars, ' '));
  RenderPage(nullptr, 0, 0, 0, page);
  EXPECT_TRUE(page.Addr.empty() && page.Data.empty() && page.Char.empty());
  // A negative row count renders nothing, as zero does.
  RenderPage(nullptr, 0, 0, -3, page);
  EXPECT_TRUE(page.Addr.empty());
}

TEST(Positions, HexAndCharacterColumns) {
  // Every nibble's column holds that nibble's digit, and the ruler's "+k"
  // stands over byte k.
  std::vector<unsigned char> line(16);
  for (int j = 0; j < 16; ++j)
    line[j] = static_cast<unsigned char>(j * 0x11);
  PageTexts page;
  RenderPage(line.data(), 16, 0, 1, page);
  for (int n = 0; n < NibblesPerLine; ++n) {
    const int column = HexColumnOfNibble(n);
    EXPECT_EQ(page.Data[size_t(column)], HexDigits[n / 2]) << n;
    EXPECT_EQ(RulerText[column], n % 2 == 0 ? '+' : HexDigits[n / 2]) << n;
    EXPECT_EQ(NibbleOfHexColumn(column), n);
  }
  // Byte 9 sits past the mid-row blank, so its high nibble is at 29 and its low one at 30; its
  // character is at 1 + 9 + 1 = 11.
  EXPECT_EQ(HexColumnOfNibble(19), 30); // low nibble of byte 9
  EXPECT_EQ(CharColumnOfByte(9), 11);
}

TEST(Positions, ClickColumnsMapToNibbles) {
  const struct {
    int Column, Nibble;
  } cases[] = {{0, 0},   {1, 0},   {2, 1},   {3, 2},   {4, 2},   {5, 3},  {23, 15},
               {24, 16}, {25, 16}, {26, 16}, {27, 17}, {47, 30}, {48, 31}};
  for (const auto& c : cases)
    EXPECT_EQ(NibbleOfHexColumn(c.Column), c.Nibble) << "column " << c.Column;
}

TEST(KeyMap, Table) {
  const struct {
    int Key;
    bool Ctrl;
    KeyAction Expected;
  } cases[] = {
      {VkBack, false, {KeyCommand::Backspace}},
      {VkDelete, false, {KeyCommand::Delete}},
      {VkPrior, false, {KeyCommand::PageUp}},
      {VkNext, false, {KeyCommand::PageDown}},
      {VkEnd, false, {KeyCommand::LineEnd}},
      {VkHome, false, {KeyCommand::LineStart}},
      {VkLeft, false, {KeyCommand::Left}},
      {VkUp, false, {KeyCommand::Up}},
      {VkRight, false, {KeyCommand::Right}},
      {VkDown, false, {KeyCommand::Down}},
      {0x30, false, {KeyCommand::Nibble, 0}},
      {0x39, false, {KeyCommand::Nibble, 9}},
      {0x60, false, {KeyCommand::Nibble, 0}},
      {0x69, false, {KeyCommand::Nibble, 9}},
      {0x41, false, {KeyCommand::Nibble, 10}},
      {0x46, false, {KeyCommand::Nibble, 15}},
      {0x47, false, {}},
      {0x2F, false, {}},
      {0x6A, false, {}},
      {0x20, false, {}},
      {VkHome, true, {KeyCommand::DocumentStart}},
      {VkEnd, true, {KeyCommand::DocumentEnd}},
      {VkLeft, true, {}},
      {0x41, true, {}},
      {VkDelete, true, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MapKey(c.Key, c.Ctrl), c.Expected) << "key " << c.Key << " ctrl " << c.Ctrl;
}

} // namespace
