// Pastes, cuts and range deletes through the editor: where the bytes go,
// where the cursor lands, undo and redo, the clipboard's text form and the
// 2 GiB limit.
#include "ClipboardText.h"
#include "EditorFixture.h"
#include "KeyMap.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct PasteCase {
  const char* Name;
  size_t Length;  // of the document, bytes 0x00, 0x01, ...
  int64_t Cursor; // nibbles
  std::optional<ByteRange> Selected;
  bool InsertMode;
  Bytes Clip;
  Bytes After;
  int64_t CursorAfter;
};

Bytes Counting(size_t n) {
  Bytes bytes(n);
  for (size_t i = 0; i < n; ++i)
    bytes[i] = static_cast<unsigned char>(i);
  return bytes;
}

TEST(Paste, WhereTheBytesGoAndTheCursorLands) {
  const PasteCase cases[] = {
      {"overwrite inside", 6, 4, {}, false, {0xA, 0xB}, {0, 1, 0xA, 0xB, 4, 5}, 8},
      {"overwrite from a low nibble takes the whole byte", 6, 5, {}, false, {0xA}, {0, 1, 0xA, 3, 4, 5}, 6},
      {"overwrite reaching past the end grows", 4, 6, {}, false, {0xA, 0xB, 0xC}, {0, 1, 2, 0xA, 0xB, 0xC}, 12},
      {"at the append position appends", 3, 6, {}, false, {0xA, 0xB}, {0, 1, 2, 0xA, 0xB}, 10},
      {"insert mode at the append position", 3, 6, {}, true, {0xA}, {0, 1, 2, 0xA}, 8},
      {"insert mode goes in before the byte", 4, 2, {}, true, {0xA, 0xB}, {0, 0xA, 0xB, 1, 2, 3}, 6},
      {"into an empty document", 0, 0, {}, false, {0xA, 0xB}, {0xA, 0xB}, 4},
      {"over a selection, more bytes", 6, 2, ByteRange{1, 2}, false, {7, 8, 9, 10}, {0, 7, 8, 9, 10, 3, 4, 5}, 10},
      {"over a selection, fewer bytes", 6, 2, ByteRange{1, 4}, false, {7}, {0, 7, 5}, 4},
      {"over a selection in insert mode too", 6, 2, ByteRange{1, 4}, true, {7}, {0, 7, 5}, 4},
      {"over a selection reaching the end", 6, 2, ByteRange{3, 5}, false, {7, 8}, {0, 1, 2, 7, 8}, 10},
  };
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EditorFixture f;
    f.Load(Counting(c.Length));
    if (c.InsertMode)
      f.Ed.Doc().ToggleInsertMode();
    if (c.Selected)
      f.Nav.SelectBytes(c.Selected->First, c.Selected->Last);
    else
      f.Ed.MoveCursor(c.Cursor);
    const int64_t before = f.Ed.Doc().Cursor();
    ASSERT_EQ(f.Ed.Doc().Paste(c.Clip.data(), int64_t(c.Clip.size())), Document::PasteOutcome::Pasted);
    EXPECT_EQ(f.Bytes(), c.After);
    EXPECT_EQ(f.Ed.Doc().Cursor(), c.CursorAfter);
    EXPECT_FALSE(f.Ed.Doc().Selection());
    EXPECT_TRUE(f.Ed.Doc().Modified());
    PageTexts fresh; // the page shows the new bytes
    RenderPage(c.After.data(), int64_t(c.After.size()), 0, f.Ed.VisibleRows, fresh);
    EXPECT_EQ(f.View.Texts[Pane::Data], fresh.Data);
    f.Ed.Doc().Undo();
    EXPECT_EQ(f.Bytes(), Counting(c.Length));
    EXPECT_EQ(f.Ed.Doc().Cursor(), before);
    EXPECT_FALSE(f.Ed.Doc().Modified());
    f.Ed.Doc().Redo();
    EXPECT_EQ(f.Bytes(), c.After);
    EXPECT_EQ(f.Ed.Doc().Cursor(), c.CursorAfter);
  }
}

TEST(Paste, NothingHappensWithoutBytesOrPastTheAppendPosition) {
  EditorFixture f;
  f.Load(Counting(3));
  const unsigned char one = 1;
  EXPECT_EQ(f.Ed.Doc().Paste(&one, 0), Document::PasteOutcome::Nothing);
  f.Place(7); // the low nibble after the append position
  EXPECT_EQ(f.Ed.Doc().Paste(&one, 1), Document::PasteOutcome::Nothing);
  EXPECT_EQ(f.Bytes(), Counting(3));
  EXPECT_FALSE(f.View.UndoEnabled);
}

// A document of 2 GiB - 3 bytes, mapped but never touched: a paste that
// would reach 2 GiB is refused before anything changes.
TEST(Paste, TwoGibibytesAreRefused) {
  EditorFixture f;
  f.LoadSize(4);
  ByteArray& whole = EditorTestAccess::Buffer(f.Ed).CloseGap();
  GrowBuffer(whole, MaxCapacity - whole.Capacity);
  whole.Length = int32_t(MaxCapacity - 3);
  f.Ed.UpdateDocument();
  f.Nav.MoveToByte(MaxCapacity - 3);
  const Bytes four = {1, 2, 3, 4}, three = {5, 6, 7};
  EXPECT_EQ(f.Ed.Doc().Paste(four.data(), 4), Document::PasteOutcome::TooLarge);
  EXPECT_EQ(f.Ed.Doc().Bytes().Length(), MaxCapacity - 3);
  EXPECT_FALSE(f.Ed.Doc().Modified());
  f.Nav.MoveToByte(MaxCapacity - 4); // overwriting the last byte and adding three
  EXPECT_EQ(f.Ed.Doc().Paste(four.data(), 4), Document::PasteOutcome::Pasted);
  EXPECT_EQ(f.Ed.Doc().Bytes().Length(), MaxCapacity);
  EXPECT_EQ(f.Ed.Doc().Paste(three.data(), 3), Document::PasteOutcome::TooLarge);
  EXPECT_EQ(f.Ed.Doc().Bytes().At(MaxCapacity - 1), 4);
}

TEST(RangeDelete, DeleteAndBackspaceRemoveTheSelection) {
  for (int key : {VkDelete, VkBack}) {
    EditorFixture f;
    f.Load(Counting(40));
    f.Ed.MoveCursor(2 * 5 + 1);
    f.Nav.KeyDown(VkDown, false, true); // Shift+Down twice: bytes 5 to 37
    f.Nav.KeyDown(VkDown, false, true);
    ASSERT_EQ(f.Ed.Doc().Selection(), (ByteRange{5, 37}));
    f.Nav.KeyDown(key, false);
    Bytes left = Counting(5);
    left.insert(left.end(), {38, 39});
    EXPECT_EQ(f.Bytes(), left);
    EXPECT_EQ(f.Ed.Doc().Cursor(), 10);
    EXPECT_FALSE(f.Ed.Doc().Selection());
    f.Ed.Doc().Undo();
    EXPECT_EQ(f.Bytes(), Counting(40));
    EXPECT_EQ(f.Ed.Doc().Cursor(), 32 * 2 + 11);
  }
}

TEST(Selection, KeysMouseAndWhatClearsIt) {
  EditorFixture f;
  f.Load(Counting(100));
  f.Ed.MoveCursor(2 * 10);
  f.Nav.KeyDown(VkRight, false, true);
  EXPECT_EQ(f.Ed.Doc().Selection(), (ByteRange{10, 10})); // the cursor's byte is selected with the anchor's
  f.Nav.KeyDown(VkRight, false, true);
  EXPECT_EQ(f.Ed.Doc().Selection(), (ByteRange{10, 11}));
  f.Nav.KeyDown(VkEnd, true, true); // Ctrl+Shift+End
  EXPECT_EQ(f.Ed.Doc().Selection(), (ByteRange{10, 99}));
  EXPECT_EQ(f.View.State.Selection, (ByteRange{10, 99}));
  f.Nav.KeyDown(VkLeft, false);
  EXPECT_FALSE(f.Ed.Doc().Selection());

  // A press and release on one byte selects nothing; a drag selects.
  f.Ed.ScrollTo(0);                                // Ctrl+End took the view along
  const int y = 1 + 2 * EditorFixture::CellHeight; // row 2
  const int x = 1 + 4 * EditorFixture::CellWidth;  // byte 1's high digit
  f.Nav.MousePress(x, y, false);
  f.Nav.MouseDrag(x + EditorFixture::CellWidth, y); // its low digit: the same byte
  EXPECT_FALSE(f.Ed.Doc().Selection());
  f.Nav.MouseDrag(x + 6 * EditorFixture::CellWidth, y); // byte 3
  EXPECT_EQ(f.Ed.Doc().Selection(), (ByteRange{33, 35}));
  f.Nav.MouseDrag(x, y); // back on the anchor's byte
  EXPECT_EQ(f.Ed.Doc().Selection(), (ByteRange{33, 33}));
  f.Nav.MousePress(x, y + EditorFixture::CellHeight, true); // Shift+press extends
  EXPECT_EQ(f.Ed.Doc().Selection(), (ByteRange{33, 49}));
  f.Nav.KeyDown(VkEscape, false);
  EXPECT_FALSE(f.Ed.Doc().Selection());
  EXPECT_EQ(f.View.PageSelection, (FakeSelection{}));
  f.Nav.SelectBytes(20, 23);
  f.Nav.MouseWheel(-120); // a notch moves the cursor and ends the selection
  EXPECT_FALSE(f.Ed.Doc().Selection());
  EXPECT_EQ(f.View.PageSelection, (FakeSelection{}));

  f.Nav.SelectAll();
  EXPECT_EQ(f.Ed.Doc().Selection(), (ByteRange{0, 99}));
  EXPECT_EQ(f.Ed.Doc().Cursor(), 199);
  f.Nav.MoveToByte(3); // Go to
  EXPECT_FALSE(f.Ed.Doc().Selection());
  f.Nav.SelectBytes(20, 23); // a Find hit
  EXPECT_EQ(f.Ed.Doc().Cursor(), 40);
  EXPECT_EQ(f.View.PageSelection, (FakeSelection{20, 4}));
  f.Type("7");
  EXPECT_FALSE(f.Ed.Doc().Selection());
  EditorFixture empty;
  empty.Nav.SelectAll();
  EXPECT_FALSE(empty.Ed.Doc().Selection());
}

TEST(InsertMode, DigitsGoInBeforeHighNibbles) {
  EditorFixture f;
  f.Load({0x11, 0x22});
  f.Nav.KeyDown(VkInsert, false);
  EXPECT_TRUE(f.View.State.InsertMode);
  f.Type("ABC"); // A on a high nibble: a new byte; B its low nibble; C a new byte again
  EXPECT_EQ(f.Bytes(), (Bytes{0xAB, 0xC0, 0x11, 0x22}));
  EXPECT_EQ(f.Ed.Doc().Cursor(), 3);
  f.Ed.MoveCursor(f.Ed.Doc().AppendPosition());
  f.Type("D"); // at the end: appends as always
  EXPECT_EQ(f.Bytes(), (Bytes{0xAB, 0xC0, 0x11, 0x22, 0xD0}));
  f.Ed.Doc().Undo();
  f.Ed.Doc().Undo();
  EXPECT_EQ(f.Bytes(), (Bytes{0xAB, 0x11, 0x22}));
  EXPECT_EQ(f.Ed.Doc().Cursor(), 2);
  f.Nav.KeyDown(VkInsert, false);
  f.Type("5"); // overwrite again
  EXPECT_EQ(f.Bytes(), (Bytes{0xAB, 0x51, 0x22}));
}

// Whichever way a selection was made, Delete leaves the cursor on the first
// byte removed; a cursor on the append line selects up to the last byte.
TEST(RangeDelete, TheCursorGoesToTheFirstByteRemoved) {
  struct Case {
    const char* Name;
    int64_t From;          // nibble
    std::vector<int> Keys; // each with Shift
    ByteRange Selected;
  };
  const Case cases[] = {
      {"down onto the append line", 2 * 10, {VkDown}, {10, 19}},
      {"leftward within a line", 2 * 6, {VkLeft, VkLeft, VkLeft, VkLeft}, {4, 6}},
      {"rightward within a line", 2 * 2, {VkRight, VkRight, VkRight}, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EditorFixture f;
    f.Load(Counting(20));
    f.Ed.MoveCursor(c.From);
    for (int key : c.Keys)
      f.Nav.KeyDown(key, false, true);
    ASSERT_EQ(f.Ed.Doc().Selection(), c.Selected);
    EXPECT_EQ(f.View.State.Selection, c.Selected);
    f.Nav.KeyDown(VkDelete, false);
    Bytes left = Counting(20);
    left.erase(left.begin() + c.Selected.First, left.begin() + c.Selected.Last + 1);
    EXPECT_EQ(f.Bytes(), left);
    EXPECT_EQ(f.Ed.Doc().Cursor(), c.Selected.First * 2);
  }
}

// Text typed in the character pane goes where a paste goes, the cursor
// after it; its undo puts back exactly the bytes that were there.
TEST(TypeBytes, WritesWherePasteWritesAndUndoesExactly) {
  struct Case {
    const char* Name;
    int64_t Cursor;
    bool InsertMode;
    Bytes Typed;
    Bytes After;
  };
  const Case cases[] = {
      {"one byte over another", 2 * 1, false, {0xEE}, {0, 0xEE, 2, 3}},
      {"one byte inserted", 2 * 1, true, {0xEE}, {0, 0xEE, 1, 2, 3}},
      {"one byte appended", 2 * 4, false, {0xEE}, {0, 1, 2, 3, 0xEE}},
      {"two bytes over the end", 2 * 3, false, {0xEE, 0xDD}, {0, 1, 2, 0xEE, 0xDD}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EditorFixture f;
    f.Load(Counting(4));
    f.Ed.MoveCursor(c.Cursor);
    if (c.InsertMode)
      f.Nav.KeyDown(VkInsert, false);
    ASSERT_EQ(f.Ed.Doc().TypeBytes(c.Typed.data(), int(c.Typed.size())), Document::PasteOutcome::Pasted);
    EXPECT_EQ(f.Bytes(), c.After);
    EXPECT_EQ(f.Ed.Doc().Cursor(), c.Cursor + 2 * int64_t(c.Typed.size()));
    f.Ed.Doc().Undo();
    EXPECT_EQ(f.Bytes(), Counting(4));
    EXPECT_EQ(f.Ed.Doc().Cursor(), c.Cursor);
  }
}

// A Shift+click selects from the selection's anchor when there is one, else
// from the cursor's byte.
TEST(Selection, AShiftClickExtendsFromTheAnchor) {
  for (const int shiftMoves : {0, 2}) {
    SCOPED_TRACE(shiftMoves);
    EditorFixture f;
    f.Load(Counting(100));
    f.Ed.MoveCursor(2 * 10);
    for (int i = 0; i < shiftMoves; ++i)
      f.Nav.KeyDown(VkRight, false, true);           // the anchor on 10, the cursor on 11
    const int y = 1 + 2 * EditorFixture::CellHeight; // row 2
    const int x = 1 + 4 * EditorFixture::CellWidth;  // byte 1's high digit
    f.Nav.MousePress(x, y, true);
    EXPECT_EQ(f.Ed.Doc().Selection(), (ByteRange{10, 33}));
  }
}

TEST(ClipboardText, PairsOutAndIn) {
  const Bytes bytes = {0x4B, 0x65, 0x6C, 0x76, 0x00, 0xFF};
  std::string text(HexPairsLength(bytes.size()), '?');
  FormatHexPairs(bytes.data(), bytes.size(), text.data());
  EXPECT_EQ(text, "4B 65 6C 76 00 FF");
  EXPECT_EQ(HexPairsLength(0), 0u);
  EXPECT_EQ(ParseHexText(text).Bytes, bytes);

  const struct {
    const char* Text;
    Bytes Expected;
  } accepted[] = {
      {"4b656C76", {0x4B, 0x65, 0x6C, 0x76}},
      {"0x4B, 0x65,\t0X6c\r\n76", {0x4B, 0x65, 0x6C, 0x76}},
      {"4B\xE3\x80\x80"
       "65",
       {0x4B, 0x65}}, // an ideographic space
      {"4 B", {0x4B}},
      {"000x01", {0x00, 0x01}}, // "0x" where a pair starts
      {"", {}},
      {" \n", {}},
  };
  for (const auto& c : accepted) {
    const HexTextResult r = ParseHexText(c.Text);
    EXPECT_TRUE(r.IsValid()) << c.Text;
    EXPECT_EQ(r.Bytes, c.Expected) << c.Text;
  }
  const struct {
    const char* Text;
    HexTextResult::Problem Problem;
    const char* Refused;
  } refused[] = {
      {"4B 6G", HexTextResult::Problem::BadCharacter, "G"},
      {"4B;65", HexTextResult::Problem::BadCharacter, ";"},
      {"4B \xE3\x81\x82", HexTextResult::Problem::BadCharacter, "\xE3\x81\x82"}, // a whole Japanese character
      {"\xF0\x9F\x98\x80", HexTextResult::Problem::BadCharacter, "\xF0\x9F\x98\x80"},
      {"0x", HexTextResult::Problem::None, ""},
      {"4B 6", HexTextResult::Problem::OddDigits, ""},
      {"4B 0", HexTextResult::Problem::OddDigits, ""}, // a lone 0 at the end is a digit, not a prefix begun
      {"x4B", HexTextResult::Problem::BadCharacter, "x"},
      {"4 0x5", HexTextResult::Problem::BadCharacter, "x"}, // "0x" inside a pair is no prefix
  };
  for (const auto& c : refused) {
    const HexTextResult r = ParseHexText(c.Text);
    EXPECT_EQ(r.Error, c.Problem) << c.Text;
    EXPECT_EQ(r.Refused, c.Refused) << c.Text;
  }
}

} // namespace
