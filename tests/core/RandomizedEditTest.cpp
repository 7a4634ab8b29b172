// A long seeded run of mixed input, undo, redo and saves against a plain
// byte-vector model that keeps every state the document went through.
#include "EditorFixture.h"
#include "KeyMap.h"
#include "Positions.h"

#include <random>

namespace {

// What the bytes must become, given where the cursor stood, and what undo
// and redo must bring back.
struct ReferenceModel {
  struct State {
    std::vector<unsigned char> Bytes;
    int64_t CursorBefore = 0; // of the step that led here
    int64_t CursorAfter = 0;
  };
  // States[0] is the loaded document with both cursors at 0; each later entry is the state one
  // step produced, holding the cursor from before that step and the cursor it left.
  std::vector<State> States; // States[Done] is the document now
  size_t Done = 0;
  // The index of the saved state, starting at 0 so a freshly loaded document reads as unmodified;
  // it is emptied when the saved state is dropped, and an empty Saved never equals Done.
  std::optional<size_t> Saved = 0;

  const std::vector<unsigned char>& Bytes() const { return States[Done].Bytes; }
  bool Modified() const { return Saved != Done; }

  // A step made: the states that could be redone go, and the saved one with them.
  void Step(std::vector<unsigned char> bytes, int64_t before, int64_t after) {
    // Drops the redoable states first: with five states and Done at 2, three remain, the new one
    // becomes the fourth and Done becomes 3.
    States.resize(Done + 1);
    if (Saved && *Saved > Done)
      Saved.reset();
    States.push_back({std::move(bytes), before, after});
    ++Done;
  }
  // The cursor counts nibbles, two per byte, and a cursor at the end appends a zero byte to type
  // into; a cursor past the end types nothing.
  bool Nibble(int64_t cursor, int value) {
    const int64_t end = int64_t(Bytes().size()) * 2;
    if (cursor < 0 || cursor > end)
      return false;
    std::vector<unsigned char> bytes = Bytes();
    if (cursor == end)
      bytes.push_back(0);
    unsigned char& b = bytes[size_t(cursor / 2)];
    // An odd cursor sets the low nibble and an even one the high nibble, so typing A at cursor 3
    // turns a second byte of 0x12 into 0x1A.
    b = cursor % 2 ? (b & 0xF0) | value : (b & 0x0F) | (value << 4);
    Step(std::move(bytes), cursor, cursor + 1);
    return true;
  }
  bool Delete(int64_t cursor, bool backspace) {
    const int64_t end = int64_t(Bytes().size()) * 2;
    // Backspace erases the byte before the cursor's own, so it needs a cursor of at least 2. It
    // also accepts the end and the nibble after it: with three bytes, Backspace at 6 erases the
    // third byte and leaves the cursor at 4.
    const bool ok = backspace ? cursor >= 2 && cursor < end + 2 : cursor >= 0 && cursor < end;
    if (!ok)
      return false;
    std::vector<unsigned char> bytes = Bytes();
    bytes.erase(bytes.begin() + (cursor / 2 - (backspace ? 1 : 0)));
    Step(std::move(bytes), cursor, backspace ? cursor - 2 : cursor);
    return true;
  }
  std::optional<int64_t> Undo() {
    if (Done == 0)
      return std::nullopt;
    // The post-decrement reads the state being left, whose CursorBefore is where undo puts the
    // cursor.
    return States[Done--].CursorBefore;
  }
  std::optional<int64_t> Redo() {
    if (Done + 1 >= States.size())
      return std::nullopt;
    // The pre-increment reads the state being entered, whose CursorAfter is where redo puts the
    // cursor.
    return States[++Done].CursorAfter;
  }
};

TEST(RandomizedEdit, HundredThousandMixedOperations) {
  const unsigned seed = 20261215;
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };

  EditorFixture f;
  ReferenceModel model;
  f.LoadSize(50);
  model.States = {{f.Bytes(), 0, 0}};

  const int moveKeys[] = {VkLeft, VkRight, VkUp, VkDown, VkPrior, VkNext, VkHome, VkEnd};
  for (int step = 0; step < 100000; ++step) {
    const int64_t cursor = f.Ed.Doc().Cursor();
    bool moved = false;
    bool redrawn = false;
    std::optional<int64_t> expectedCursor;
    const int kind = pick(100);
    if (kind < 32) { // digits, favouring the end so the document grows
      if (pick(3) == 0)
        f.Ed.MoveCursor(f.Ed.Doc().AppendPosition());
      const int value = pick(16);
      const int64_t at = f.Ed.Doc().Cursor();
      // Taken before the key is sent, since the check needs the cursor the digit lands at.
      moved = model.Nibble(at, value); // accepted digits move on
      f.Nav.KeyDown(value < 10 ? Vk0 + value : VkA + value - 10, false);
    } else if (kind < 40) {
      // Delete keeps the cursor in place, so only the page is checked.
      redrawn = model.Delete(cursor, false);
      f.Nav.KeyDown(VkDelete, false);
    } else if (kind < 48) {
      redrawn = moved = model.Delete(cursor, true);
      f.Nav.KeyDown(VkBack, false);
    } else if (kind < 55) {
      expectedCursor = model.Undo();
      f.Ed.Doc().Undo();
      redrawn = moved = expectedCursor.has_value();
    } else if (kind < 60) {
      expectedCursor = model.Redo();
      f.Ed.Doc().Redo();
      redrawn = moved = expectedCursor.has_value();
    } else if (kind < 61) {
      f.Ed.Doc().MarkSaved();
      model.Saved = model.Done;
    } else if (kind < 80) {
      const int key = moveKeys[pick(8)];
      const bool ctrl = pick(8) == 0;
      f.Nav.KeyDown(key, ctrl);
      // With Ctrl held, only Home and End are counted as moves that must bring the cursor into
      // view.
      moved = !ctrl || key == VkHome || key == VkEnd;
    } else if (kind < 88) {
      // Clicks, the wheel, thumb drags and resizes set no flag, so only the checks that hold after
      // every step apply to them.
      f.Nav.PointToCursor(pick(500) - 50, pick(600) - 50);
    } else if (kind < 93) {
      f.Nav.MouseWheel((pick(7) - 3) * 40);
    } else if (kind < 97) {
      f.View.DragThumbTo(pick(f.Ed.LineCount + 10));
    } else {
      f.Resize(1 + pick(70));
    }

    SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
    ASSERT_GE(f.Ed.Doc().Bytes().Length(), 0);
    ASSERT_LE(f.Ed.Doc().Bytes().Length(), f.Ed.Doc().Bytes().Capacity());
    ASSERT_EQ(f.Ed.LineCount, LineCountFor(f.Ed.Doc().Bytes().Length()));
    ASSERT_EQ(f.Bytes(), model.Bytes());
    ASSERT_EQ(f.Ed.Doc().Modified(), model.Modified());
    ASSERT_EQ(f.View.UndoEnabled, model.Done > 0);
    ASSERT_EQ(f.View.RedoEnabled, model.Done + 1 < model.States.size());
    if (expectedCursor) {
      ASSERT_EQ(f.Ed.Doc().Cursor(), *expectedCursor);
    }
    if (moved) {
      ASSERT_GE(f.Ed.TopLine, 0);
      ASSERT_LT(f.Ed.TopLine, f.Ed.LineCount);
      const int64_t row = LineOfNibble(f.Ed.Doc().Cursor()) - f.Ed.TopLine;
      ASSERT_GE(row, 0);
      // The max keeps the bound at one row when the window shows no rows.
      ASSERT_LT(row, std::max(f.Ed.VisibleRows, 1));
    }
    if (redrawn) {
      PageTexts fresh;
      const std::vector<unsigned char> all = f.Bytes();
      // Sixteen bytes per line, clamped so a top line past the end renders an empty page rather
      // than reading beyond the bytes.
      const int64_t first = std::min<int64_t>(int64_t{f.Ed.TopLine} * 16, int64_t(all.size()));
      RenderPage(all.data() + first, int64_t(all.size()) - first, f.Ed.TopLine, f.Ed.VisibleRows, fresh);
      ASSERT_EQ(f.View.Texts[Pane::Data], fresh.Data);
      ASSERT_EQ(f.View.Texts[Pane::Char], fresh.Char);
      ASSERT_EQ(f.View.Texts[Pane::Addr], fresh.Addr);
    }
  }
}

} // namespace
