// The character pane in Shift_JIS, EUC-JP and UTF-8: which cells each
// character fills, what is shown as '.', the cursor's highlight over a
// whole character, clicks in the pane, and typing that changes how the
// bytes around decode.
#include "CharDecoding.h"
#include "EditorFixture.h"
#include "Positions.h"
#include "RowFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The first character row for a line of bytes, with '|' for each filler
// cell so that the expectations read as the pane's cells.
std::string Row(CharEncoding encoding, const Bytes& bytes) {
  LineDecoder decoder(encoding);
  PageTexts page;
  RenderPage(bytes.data(), int32_t(bytes.size()), 0, 1, page, &decoder);
  std::string row = page.Char;
  for (char& c : row)
    if (c == FillerCell)
      c = '|';
  return row;
}

Bytes Line(std::initializer_list<int> values, size_t padTo = 16, unsigned char pad = 'a') {
  Bytes bytes;
  for (int v : values)
    bytes.push_back(static_cast<unsigned char>(v));
  while (bytes.size() < padTo)
    bytes.insert(bytes.begin(), pad);
  return bytes;
}

} // namespace

TEST(CharDecoding, EachCharacterFillsTheCellsOfItsBytes) {
  const struct {
    const char* Name;
    CharEncoding Encoding;
    Bytes Line;
    const char* Shown; // 18 cells: a blank, 8 characters, a blank, 8 characters
  } cases[] = {
      {"ASCII bytes in Shift_JIS", CharEncoding::ShiftJis, Bytes(16, 'A'), " AAAAAAAA AAAAAAAA"},
      {"kanji at bytes 14-15", CharEncoding::ShiftJis, Line({0x8A, 0xBF}), " aaaaaaaa aaaaaa漢|"},
      {"lead byte cut at 15", CharEncoding::ShiftJis, Line({0x8A}, 16), " aaaaaaaa aaaaaaa."},
      {"kanji over the middle",
       CharEncoding::ShiftJis,
       {'a', 'b', 'c', 'd', 'e', 'f', 'g', 0x93, 0xFA, 'h', 'i', 'j', 'k', 'l', 'm', 'n'},
       " abcdefg日||hijklmn"},
      {"mixed",
       CharEncoding::ShiftJis,
       {'A', 0x93, 0xFA, 0x96, 0x7B, 'B', 0xB1, 0xDF, 0x81, 0x40, 'x', 'y', 'z', 'w', 'v', 'u'},
       " A日|本|Bｱﾟ 　|xyzwvu"},
      {"invalid lead and trail",
       CharEncoding::ShiftJis,
       {0x80, 0xA0, 0xFD, 0x81, 0x20, 0x81, 0x7F, 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a'},
       " .... ..a aaaaaaaa"},
      {"controls",
       CharEncoding::ShiftJis,
       {0x00, 0x1F, 0x7F, 0x09, 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a'},
       " ....aaaa aaaaaaaa"},
      {"EUC-JP two and three bytes",
       CharEncoding::EucJp,
       {0xC6, 0xFC, 0x8E, 0xB1, 0x8F, 0xB0, 0xA1, 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a'},
       " 日|ｱ|丂||a aaaaaaaa"},
      {"EUC-JP cut", CharEncoding::EucJp, Line({0x8F, 0xB0}), " aaaaaaaa aaaaaa.."},
      {"UTF-8 of one to four bytes",
       CharEncoding::Utf8,
       {'a', 0xC3, 0xA9, 0xE6, 0x97, 0xA5, 0xF0, 0x9F, 0x98, 0x80, 'b', 'b', 'b', 'b', 'b', 'b'},
       " aé|日||😀|||bbbbbb"}, // the emoji is two UTF-16 units over five cells: three fillers
      {"UTF-8 cut and stray bytes",
       CharEncoding::Utf8,
       {0x80, 0xBF, 0xC3, 'a', 0xE6, 0x97, 'b', 0xFF, 'a', 'a', 'a', 'a', 'a', 'a', 0xE6, 0x97},
       " ...a..b. aaaaaa.."},
      {"C1 control in UTF-8", CharEncoding::Utf8, Line({0xC2, 0x85}), " aaaaaaaa aaaaaa.."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_EQ(c.Line.size(), 16u);
    EXPECT_EQ(Row(c.Encoding, c.Line), c.Shown);
  }
}

TEST(CharDecoding, ShortAndEmptyLinesKeepTheirCells) {
  const Bytes bytes{0x93, 0xFA, 'a'};
  LineDecoder decoder(CharEncoding::ShiftJis);
  PageTexts page;
  RenderPage(bytes.data(), 3, 0, 3, page, &decoder);
  EXPECT_EQ(page.Char, " 日\x01"
                       "a              \n                  \n                  ");
}

// The highlight covers the character the cursor's byte belongs to; in
// ASCII, or on a '.', one cell.
TEST(CharDecoding, TheCursorHighlightsItsWholeCharacter) {
  EditorFixture f;
  f.Load({'a', 'b', 'c', 'd', 'e', 'f', 'g', 0x93, 0xFA, 'h', 0x8A, 0xBF, 0x80, 'x', 'y', 'z', 0x8A, 0xBF});
  const struct {
    int Byte;
    int From, To; // columns covered
  } cases[] = {{0, 1, 1},    {7, 8, 10}, {8, 8, 10}, {10, 12, 13}, {11, 12, 13},
               {12, 14, 14}, {16, 1, 2}, {17, 1, 2}, {18, 3, 3}};
  for (CharEncoding encoding : {CharEncoding::Ascii, CharEncoding::ShiftJis}) {
    f.Ed.SetCharEncoding(encoding);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.Byte) + " in encoding " + std::to_string(int(encoding)));
      f.Ed.MoveCursor(2 * c.Byte + 1); // either nibble
      const int row = c.Byte / 16;
      const int from = encoding == CharEncoding::Ascii ? CharColumnOfByte(c.Byte % 16) : c.From;
      const int to = encoding == CharEncoding::Ascii ? from : c.To;
      EXPECT_EQ(f.View.Selections[Pane::Char], (FakeSelection{row * CharRowStride + from, to - from + 1}));
    }
  }
}

// A click in the character pane: the byte under the pointer, its high nibble.
TEST(CharDecoding, ClicksInTheCharacterPanePickTheByte) {
  EditorFixture f;
  f.LoadSize(100);
  const int w = EditorFixture::CellWidth, h = EditorFixture::CellHeight;
  const struct {
    int Row, Column, Byte;
  } cases[] = {{0, 0, 0}, {0, 1, 0}, {0, 8, 7}, {0, 9, 8}, {0, 10, 8}, {2, 17, 15}, {3, 16, 14}, {1, 30, 15}};
  for (const auto& c : cases) {
    for (int dx : {0, w - 1}) {
      f.Ed.MoveCursor(5);
      f.Nav.PointToCursor(1 + c.Column * w + dx, 1 + c.Row * h + h / 2, Pane::Char);
      EXPECT_EQ(f.Ed.Doc().Cursor(), c.Row * 32 + 2 * c.Byte) << c.Column << "," << c.Row;
    }
  }
}

// A digit typed into a lead byte changes the character after it too: the
// row is drawn as a fresh page would draw it.
TEST(CharDecoding, TypingRedrawsHowTheNeighboursDecode) {
  EditorFixture f;
  f.Load({'a', 0x93, 0xFA, 0x01});
  f.Ed.SetCharEncoding(CharEncoding::ShiftJis);
  const std::string kanji = " a日\x01.";
  EXPECT_EQ(f.View.Texts[Pane::Char].substr(0, kanji.size()), kanji);
  f.Ed.MoveCursor(2);
  f.Type("4"); // 0x93 becomes 0x43, 'C', and 0xFA finds no trail byte
  EXPECT_EQ(f.View.Texts[Pane::Char].substr(0, 5), " aC..");
  f.Ed.Doc().Undo();
  EXPECT_EQ(f.View.Texts[Pane::Char].substr(0, kanji.size()), kanji);
  f.Ed.SetCharEncoding(CharEncoding::Ascii); // the one-byte rule again
  EXPECT_EQ(f.View.Texts[Pane::Char].substr(0, 5), " a...");
}
