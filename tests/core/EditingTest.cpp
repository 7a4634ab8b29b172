// Typing nibbles, appending and deleting bytes.
#include "EditorFixture.h"
#include "KeyMap.h"
#include "Positions.h"

#include <stdexcept>

namespace {

// The first digit appends a byte and the second fills its low nibble, giving one byte and cursor
// 2, which is the append position after it. The document now holds memory and enables the byte
// actions.
TEST(EnterNibble, EmptyDocumentTypingAThen5) {
  EditorFixture f;
  f.Type("A5");
  EXPECT_EQ(f.Bytes(), (std::vector<unsigned char>{0xA5}));
  EXPECT_TRUE(f.View.ActionsEnabled);
  EXPECT_TRUE(f.Ed.Doc().Modified());
  EXPECT_TRUE(f.Ed.Doc().HoldsMemory());
  EXPECT_EQ(f.Ed.Doc().Cursor(), 2);
  EXPECT_EQ(f.View.Row(Pane::Data, 0).substr(0, 4), " A5 ");
}

// Cursor positions count nibbles. Position 2 is the high nibble of byte 1, so '9' turns 0x34 into
// 0x94, and 'E' then sets its low nibble, leaving the cursor at 4.
TEST(EnterNibble, OverwritesHighThenLowNibble) {
  EditorFixture f;
  f.Load({0x12, 0x34, 0x56});
  f.Ed.MoveCursor(2);
  f.Type("9");
  EXPECT_EQ(f.Bytes()[1], 0x94);
  f.Type("E");
  EXPECT_EQ(f.Bytes(), (std::vector<unsigned char>{0x12, 0x9E, 0x56}));
  // A numpad digit acts as the row digit: at position 4, 0x56 becomes 0x76.
  f.Nav.KeyDown(VkNumpad0 + 7, false);
  EXPECT_EQ(f.Bytes()[2], 0x76);
  EXPECT_EQ(f.Ed.Doc().Cursor(), 5);
}

// A digit beyond the append position is dropped, with no byte added, no modified mark and no
// cursor move.
TEST(EnterNibble, NoInputPastTheAppendPosition) {
  EditorFixture f;
  f.Load({1, 2});
  f.Ed.MoveCursor(5); // nibble 5 of the last line, past position 4
  f.Type("F");
  EXPECT_EQ(f.Bytes(), (std::vector<unsigned char>{1, 2}));
  EXPECT_FALSE(f.Ed.Doc().Modified());
  EXPECT_EQ(f.Ed.Doc().Cursor(), 5);
}

TEST(EnterNibble, EighteenDigitsAtTheEndOfSevenBytes) {
  EditorFixture f;
  f.LoadSize(7);
  f.Ed.MoveCursor(14);
  f.Type("0123456789ABCDEF");
  EXPECT_EQ(f.Ed.Doc().Bytes().Length(), 15);
  EXPECT_EQ(f.Ed.LineCount, 1);
  f.Type("1");
  EXPECT_EQ(f.Ed.Doc().Bytes().Length(), 16);
  EXPECT_EQ(f.Ed.LineCount, 2);
  f.Type("2");
  EXPECT_EQ(f.Ed.Doc().Cursor(), 32);
  EXPECT_EQ(f.Ed.Doc().Bytes().Length(), 16);
  const std::vector<unsigned char> bytes = f.Bytes();
  const std::vector<unsigned char> tail(bytes.begin() + 7, bytes.end());
  EXPECT_EQ(tail, (std::vector<unsigned char>{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x12}));
  EXPECT_EQ(f.Ed.Doc().Bytes().Capacity(), 23); // 7, then grown by 16
}

TEST(EnterNibble, OverwritePatchesTwoCellsAndReplacesNoPane) {
  EditorFixture f;
  f.LoadSize(100);
  f.Ed.MoveCursor(32 + 3);
  const auto replacements = f.View.TextReplacements;
  const int patches = f.View.CharPatches;
  f.Type("C");
  EXPECT_EQ(f.View.TextReplacements, replacements);
  EXPECT_EQ(f.View.CharPatches, patches + 2);
  // The patched page equals a fresh render.
  PageTexts fresh;
  // The page starts at byte TopLine * 16 and takes the bytes left after it.
  RenderPage(f.Bytes().data() + f.Ed.TopLine * 16, f.Ed.Doc().Bytes().Length() - f.Ed.TopLine * 16, f.Ed.TopLine,
             f.Ed.VisibleRows, fresh);
  EXPECT_EQ(f.View.Texts[Pane::Data], fresh.Data);
  EXPECT_EQ(f.View.Texts[Pane::Char], fresh.Char);
}

// With 3 bytes, cursor 6 appends a fourth byte, shown at data columns 10 to 11 and character
// column 4. The character pane shows the whole 0x70 at once.
TEST(EnterNibble, AppendInsideALineShowsOnlyTheTypedDigit) {
  EditorFixture f;
  f.LoadSize(3);
  f.Ed.MoveCursor(6);
  f.Type("7");
  EXPECT_EQ(f.View.Row(Pane::Data, 0).substr(10, 3), "7  "); // the other digit waits for a redraw
  EXPECT_EQ(f.View.Row(Pane::Char, 0)[4], 'p');              // 0x70 at once
  f.Ed.RefreshAll();
  EXPECT_EQ(f.View.Row(Pane::Data, 0).substr(10, 3), "70 ");
}

TEST(EnterNibble, TypingAfterScrollingAwayBringsTheViewBack) {
  EditorFixture f;
  f.LoadSize(4096);
  f.Ed.MoveCursor(4);
  f.View.DragThumbTo(100);
  f.Type("B");
  EXPECT_EQ(f.Bytes()[2] >> 4, 0xB);
  EXPECT_EQ(f.Ed.Doc().Cursor(), 5);
  EXPECT_EQ(f.Ed.TopLine, 0);
  EXPECT_EQ(f.View.Row(Pane::Data, 0).substr(7, 2), "B" + std::string(1, HexDigits[f.Bytes()[2] & 15]));
}

// The gap is closed and the whole buffer grown to MaxCapacity with Length equal to it, so an
// append at the end must fail.
TEST(EnterNibble, OutOfMemoryLeavesTheDocumentAlone) {
  EditorFixture f;
  f.LoadSize(5);
  // A full buffer at the largest capacity cannot take another byte.
  ByteArray& whole = EditorTestAccess::Buffer(f.Ed).CloseGap();
  GrowBuffer(whole, MaxCapacity - whole.Capacity);
  whole.Length = whole.Capacity;
  // The editor takes up the new length, so AppendPosition lies past the limit.
  f.Ed.UpdateDocument();
  f.Place(f.Ed.Doc().AppendPosition());
  // The mark is cleared so that one set by the failed append would show.
  EditorTestAccess::SetModified(f.Ed, false);
  EXPECT_THROW(f.Ed.EnterNibble(1), std::bad_alloc);
  EXPECT_EQ(f.Ed.Doc().Bytes().Length(), MaxCapacity);
  EXPECT_FALSE(f.Ed.Doc().Modified());
}

// One row of the DeleteByte table: a document of Length generated bytes, the cursor, the key, the
// byte index it should remove and where the cursor should end.
struct DeleteCase {
  const char* Name;
  size_t Length;
  int64_t Cursor;
  int Key;
  size_t RemovedOffset; // SIZE_MAX: nothing removed
  int64_t ExpectedCursor;
};

// Every edit marks the document modified before it redraws anything: a
// redraw that fails leaves the changed bytes marked, so closing still asks.
TEST(Modified, IsSetBeforeAnyRedraw) {
  // Cursor 30 with 15 bytes and cursor 40 with 20 bytes are append positions. 32 bytes span three
  // lines, so one delete leaves two.
  const struct {
    const char* Name;
    size_t Length;
    int64_t Cursor;
    int Key;
    int32_t LengthAfter;
  } cases[] = {
      {"overwrite a nibble", 100, 10, '7', 100},
      {"append the first byte", 0, 0, '7', 1},
      {"append a byte that completes a line", 15, 30, '7', 16},
      {"append inside a line", 20, 40, '7', 21},
      {"delete", 100, 10, VkDelete, 99},
      {"backspace", 100, 10, VkBack, 99},
      {"delete that removes a line", 32, 10, VkDelete, 31},
  };
  for (const auto& c : cases) {
    EditorFixture f;
    f.LoadSize(c.Length);
    f.Ed.MoveCursor(c.Cursor);
    ASSERT_FALSE(f.Ed.Doc().Modified()) << c.Name;
    // The first redraw during the key throws. The length and mark checked afterwards show what the
    // edit did before any redraw.
    f.View.FailNextPaneUpdate = true;
    EXPECT_THROW(f.Nav.KeyDown(c.Key, false), std::runtime_error) << c.Name;
    EXPECT_EQ(f.Ed.Doc().Bytes().Length(), c.LengthAfter) << c.Name;
    EXPECT_TRUE(f.Ed.Doc().Modified()) << c.Name;
  }
}

TEST(DeleteByte, Table) {
  constexpr size_t None = SIZE_MAX;
  // Delete removes the byte under the cursor, which stays put. Backspace removes the byte before
  // the cursor's byte and moves back one byte, keeping the nibble. Cursor 3 removes byte 0 and
  // ends at 1, while at 1 there is no earlier byte.
  const DeleteCase cases[] = {
      {"delete at the append position", 10, 20, VkDelete, None, 20},
      {"delete on a low nibble", 10, 7, VkDelete, 3, 7},
      {"delete the first byte", 10, 0, VkDelete, 0, 0},
      {"backspace at 0", 10, 0, VkBack, None, 0},
      {"backspace at 1", 10, 1, VkBack, None, 1},
      {"backspace at 2", 10, 2, VkBack, 0, 0},
      {"backspace at 3 keeps the low nibble", 10, 3, VkBack, 0, 1},
      {"backspace at the append position", 10, 20, VkBack, 9, 18},
      {"backspace on the append line of 16 bytes", 16, 32, VkBack, 15, 30},
      {"backspace past the append position", 10, 22, VkBack, None, 22},
  };
  for (const DeleteCase& c : cases) {
    EditorFixture f;
    f.LoadSize(c.Length);
    std::vector<unsigned char> expected = f.Bytes();
    if (c.RemovedOffset != None)
      expected.erase(expected.begin() + std::ptrdiff_t(c.RemovedOffset));
    f.Place(c.Cursor);
    // The refresh shows the placed cursor before the key is pressed.
    f.Ed.RefreshAll();
    f.Nav.KeyDown(c.Key, false);
    EXPECT_EQ(f.Bytes(), expected) << c.Name;
    EXPECT_EQ(f.Ed.Doc().Cursor(), c.ExpectedCursor) << c.Name;
    EXPECT_EQ(f.Ed.Doc().Modified(), c.RemovedOffset != None) << c.Name;
    // The line count must follow the new length, as LineCountFor derives it.
    EXPECT_EQ(f.Ed.LineCount, LineCountFor(f.Ed.Doc().Bytes().Length())) << c.Name;
  }
}

// Save stays on for the emptied document, also once it is saved (the
// window still holds it); Find and Go to have nothing to act on.
TEST(DeleteByte, OnlyByteDeletedKeepsSaveEnabled) {
  EditorFixture f;
  f.Load({0x42});
  f.Nav.KeyDown(VkDelete, false);
  EXPECT_EQ(f.Ed.Doc().Bytes().Length(), 0);
  EXPECT_TRUE(f.View.SaveEnabled);
  EXPECT_FALSE(f.View.ActionsEnabled);
  EXPECT_TRUE(f.Ed.Doc().HoldsMemory());
  EXPECT_TRUE(f.Ed.Doc().Modified());
  f.Ed.Doc().MarkSaved();
  EXPECT_TRUE(f.View.SaveEnabled);
  f.Type("1"); // the first byte again runs the document update
  EXPECT_EQ(f.Ed.Doc().Bytes().Length(), 1);
  EXPECT_TRUE(f.View.ActionsEnabled);
  EXPECT_TRUE(f.View.SaveEnabled);
}

TEST(DeleteByte, SeventeenToFifteenRemovesALine) {
  EditorFixture f;
  f.LoadSize(17);
  EXPECT_EQ(f.Ed.LineCount, 2);
  f.Nav.KeyDown(VkDelete, false);
  EXPECT_EQ(f.Ed.LineCount, 2);
  f.Nav.KeyDown(VkDelete, false);
  EXPECT_EQ(f.Ed.LineCount, 1);
  EXPECT_EQ(f.View.Row(Pane::Data, 1), std::string(HexRowChars, ' '));
  EXPECT_EQ(f.View.Row(Pane::Data, 0).substr(46, 3), "   ");
}

} // namespace
