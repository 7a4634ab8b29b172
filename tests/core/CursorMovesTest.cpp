// Keys, clicks, the wheel and the scroll bar.
#include "EditorFixture.h"
#include "KeyMap.h"
#include "Positions.h"

namespace {

// The cursor counts nibbles, 32 to a line of 16 bytes, so line L begins at nibble L * 32. In a
// 100-byte document the last line is 6.
struct MoveCase {
  const char* Name;
  size_t Length;
  int32_t TopLine; // view before the key
  int64_t Cursor;  // cursor before the key
  int Key;
  bool Ctrl;
  int64_t ExpectedCursor;
  int32_t ExpectedTop;
};

TEST(MoveCursor, KeysClampAndScroll) {
  const MoveCase cases[] = {
      {"left at 0 wraps to nibble 31 of line 0", 100, 0, 0, VkLeft, false, 31, 0},
      {"up on line 0", 100, 0, 5, VkUp, false, 5, 0},
      {"down on the last line", 100, 0, 6 * 32 + 3, VkDown, false, 6 * 32 + 3, 0},
      {"right from the last nibble of the last line", 100, 0, 6 * 32 + 31, VkRight, false, 6 * 32, 0},
      {"down scrolls one line", 1000, 0, 31 * 32, VkDown, false, 32 * 32, 1},
      {"up scrolls one line", 1000, 5, 5 * 32 + 1, VkUp, false, 4 * 32 + 1, 4},
      {"home and end of the line", 100, 0, 2 * 32 + 7, VkEnd, false, 2 * 32 + 31, 0},
      {"home of the line", 100, 0, 2 * 32 + 7, VkHome, false, 2 * 32, 0},
      {"ctrl+end, empty document", 0, 0, 0, VkEnd, true, 31, 0},
      {"ctrl+end, 16 bytes: low nibble of byte 15", 16, 0, 0, VkEnd, true, 31, 0},
      {"page down keeps the screen row", 4096, 0, 5 * 32 + 2, VkNext, false, 37 * 32 + 2, 32},
      {"page down at 40 lines, view 8, cursor 30", 40 * 16 - 1, 8, 30 * 32, VkNext, false, 39 * 32, 39},
      {"page up at the start", 4096, 3, 10 * 32, VkPrior, false, 0, 0},
      {"page up keeps the screen row", 4096, 100, 105 * 32 + 2, VkPrior, false, 73 * 32 + 2, 68},
      {"ctrl+end keeps the screen row", 16 * 1000, 0, 5 * 32, VkEnd, true, 999 * 32 + 31, 994},
      {"ctrl+home from far away", 16 * 1000, 994, 999 * 32 + 31, VkHome, true, 0, 0},
      {"arrow after the scroll bar moved away", 4096, 200, 3, VkRight, false, 4, 0},
      {"arrow after scrolling the other way", 4096, 0, 150 * 32, VkLeft, false, 150 * 32 - 1, 118},
  };
  // Each case builds a fresh fixture, so no cursor, view or wheel state carries over from the one
  // before.
  for (const MoveCase& c : cases) {
    EditorFixture f;
    f.LoadSize(c.Length);
    f.Place(c.Cursor, c.TopLine);
    f.Ed.RefreshAll();
    f.Nav.KeyDown(c.Key, c.Ctrl);
    EXPECT_EQ(f.Ed.Doc().Cursor(), c.ExpectedCursor) << c.Name;
    EXPECT_EQ(f.Ed.TopLine, c.ExpectedTop) << c.Name;
    // The scroll bar has to follow TopLine after every key, not only after scrolling.
    EXPECT_EQ(f.View.ScrollPosition, f.Ed.TopLine) << c.Name;
  }
}

TEST(MoveCursor, CtrlEndThenCtrlHome) {
  EditorFixture f;
  f.LoadSize(16 * 1000);
  f.Place(5 * 32);
  f.Ed.RefreshAll();
  f.Nav.KeyDown(VkEnd, true);
  EXPECT_EQ(LineOfNibble(f.Ed.Doc().Cursor()) - f.Ed.TopLine, 5); // the last data line on screen row 5
  f.Nav.KeyDown(VkHome, true);
  EXPECT_EQ(f.Ed.Doc().Cursor(), 0);
  EXPECT_EQ(f.Ed.TopLine, 0);
}

TEST(MoveCursor, PageDownTowardTheEndScrollsUntilTheLastLineIsOnTop) {
  EditorFixture f;
  f.LoadSize(40 * 16 - 1);
  f.Place(35 * 32, 4); // on the bottom row
  f.Ed.RefreshAll();
  f.Nav.KeyDown(VkNext, false);
  EXPECT_EQ(f.Ed.Doc().Cursor(), 39 * 32);
  EXPECT_EQ(f.Ed.TopLine, 36);
  f.Nav.KeyDown(VkNext, false);
  EXPECT_EQ(f.Ed.TopLine, 39);
  EXPECT_EQ(f.View.Row(Pane::Addr, 1), " 0000:0280"); // past the end: address, blank data
  EXPECT_EQ(f.View.Row(Pane::Data, 1), std::string(HexRowChars, ' '));
}

TEST(MoveCursor, EmptyDocumentBehavesLikeOneLine) {
  EditorFixture f;
  for (int key : {VkDown, VkNext, VkPrior, VkUp, VkRight, VkLeft})
    f.Nav.KeyDown(key, false);
  EXPECT_EQ(f.Ed.TopLine, 0);
  EXPECT_EQ(LineOfNibble(f.Ed.Doc().Cursor()), 0);
  f.Nav.MouseWheel(-120);
  EXPECT_EQ(LineOfNibble(f.Ed.Doc().Cursor()), 0);
}

// In these rows a column between two digits resolves to a neighbouring digit. Columns 24 to 26 all
// give nibble 16. The leading 1 in each pixel coordinate offsets the click by one pixel before the
// first cell.
TEST(PointToCursor, ClicksSelectTheDigitUnderThePointer) {
  EditorFixture f;
  f.LoadSize(4096);
  const int w = EditorFixture::CellWidth, h = EditorFixture::CellHeight;
  const struct {
    int Row, Column, Nibble;
  } cases[] = {{0, 0, 0},   {0, 1, 0},   {0, 2, 1},   {3, 4, 2},   {0, 24, 16},
               {0, 25, 16}, {0, 26, 16}, {1, 27, 17}, {31, 48, 31}};
  for (const auto& c : cases) {
    // Inside the cell: its first pixel and its last.
    for (int dx : {0, w - 1}) {
      f.Nav.PointToCursor(1 + c.Column * w + dx, 1 + c.Row * h + h / 2);
      EXPECT_EQ(f.Ed.Doc().Cursor(), c.Row * 32 + c.Nibble) << c.Column << "," << c.Row;
    }
  }
  // Far outside clamps to the pane's first and last cells.
  f.Nav.PointToCursor(-50, -50);
  EXPECT_EQ(f.Ed.Doc().Cursor(), 0);
  // The far corner clamps to row 31 and nibble 31 of the visible rows, not to the end of the
  // document.
  f.Nav.PointToCursor(10000, 10000);
  EXPECT_EQ(f.Ed.Doc().Cursor(), 31 * 32 + 31);
}

TEST(PointToCursor, ClickBelowTheLastLineRestsThereUntilTheNextMove) {
  EditorFixture f;
  f.LoadSize(20);
  f.Nav.PointToCursor(1 + 8 * 4, 1 + 13 * 10);
  EXPECT_EQ(f.Ed.Doc().Cursor(), 10 * 32 + 2);
  EXPECT_EQ(f.View.Panels[0], "");
  f.Ed.EnterNibble(7);
  EXPECT_EQ(f.Ed.Doc().Bytes().Length(), 20);
  f.Nav.KeyDown(VkLeft, false);
  EXPECT_EQ(f.Ed.Doc().Cursor(), 32 + 1);
}

// What a right click asks before it decides whether to keep the selection:
// the same cell arithmetic as a click, in either pane, from the view's top line.
TEST(PointToCursor, TellsWhetherTheByteUnderAPixelIsSelected) {
  EditorFixture f;
  f.LoadSize(4096);
  const int w = EditorFixture::CellWidth, h = EditorFixture::CellHeight;
  const auto at = [&](Pane pane, int row, int byteInLine) {
    const int column = pane == Pane::Char ? CharColumnOfByte(byteInLine) : HexColumnOfByte(byteInLine);
    return f.Nav.IsSelectedAt(1 + column * w + w / 2, 1 + row * h + h / 2, pane);
  };
  EXPECT_FALSE(at(Pane::Data, 1, 1)); // nothing selected
  f.Nav.SelectBytes(17, 35);          // line 1 from byte 1 to line 2 byte 3
  const struct {
    Pane In;
    int Row, Byte;
    bool Selected;
  } cases[] = {
      {Pane::Data, 1, 0, false}, {Pane::Data, 1, 1, true}, {Pane::Data, 2, 3, true}, {Pane::Data, 2, 4, false},
      {Pane::Char, 1, 0, false}, {Pane::Char, 1, 1, true}, {Pane::Char, 2, 3, true}, {Pane::Char, 2, 4, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(at(c.In, c.Row, c.Byte), c.Selected) << int(c.In) << " " << c.Row << "," << c.Byte;
  f.Ed.ScrollTo(1); // the view's first row is line 1 now
  EXPECT_TRUE(at(Pane::Data, 0, 1));
  EXPECT_FALSE(at(Pane::Data, 2, 3));
}

// A delta of -120 is one notch and moves 4 lines down. Three deltas of -40 add up to one notch and
// move 4 more, from 14 to 18. A single +60 moves nothing until a second +60 completes a notch.
// Then +240 moves 8 lines back, from 14 to 6.
TEST(Wheel, NotchesMoveFourLinesAndPartialDeltasAddUp) {
  EditorFixture f;
  f.LoadSize(4096);
  f.Place(10 * 32);
  f.Ed.RefreshAll();
  f.Nav.MouseWheel(-120);
  EXPECT_EQ(f.Ed.Doc().Cursor(), 14 * 32);
  EXPECT_EQ(f.Ed.TopLine, 4); // more than one line: the view follows
  for (int i = 0; i < 3; ++i)
    f.Nav.MouseWheel(-40);
  EXPECT_EQ(f.Ed.Doc().Cursor(), 18 * 32);
  f.Nav.MouseWheel(60);
  EXPECT_EQ(f.Ed.Doc().Cursor(), 18 * 32);
  f.Nav.MouseWheel(60);
  EXPECT_EQ(f.Ed.Doc().Cursor(), 14 * 32);
  f.Nav.MouseWheel(240);
  EXPECT_EQ(f.Ed.Doc().Cursor(), 6 * 32);
}

// Dragging the thumb to 50 shows the address 50 * 16 = 0x320 on the top row while the cursor stays
// at 0.
TEST(ScrollBar, MovesOnlyTheView) {
  EditorFixture f;
  f.LoadSize(4096);
  f.View.DragThumbTo(50);
  EXPECT_EQ(f.Ed.TopLine, 50);
  EXPECT_EQ(f.Ed.Doc().Cursor(), 0);
  EXPECT_EQ(f.View.Row(Pane::Addr, 0), " 0000:0320");
  f.View.DragThumbTo(100000);
  EXPECT_EQ(f.Ed.TopLine, 256); // the thumb stops at the last line
}

} // namespace
