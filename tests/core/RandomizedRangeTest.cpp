// A long seeded run of selections, cut, copy, paste, insert mode, Delete,
// Backspace, Replace All, undo and redo (with the gap closed between them
// now and then, as Find and save close it) against a plain byte-vector model, checking the
// bytes, the cursor and the selection after every step.
#include "EditorFixture.h"
#include "KeyMap.h"
#include "Positions.h"

#include <algorithm>
#include <random>

namespace {

struct Model {
  struct State {
    std::vector<unsigned char> Bytes;
    int64_t CursorBefore = 0; // of the step that led here
    int64_t CursorAfter = 0;
  };
  std::vector<State> States;
  size_t Done = 0;
  int64_t Anchor = -1;
  bool AwaitingDrag = false;
  bool InsertMode = false;

  const std::vector<unsigned char>& Bytes() const { return States[Done].Bytes; }
  int64_t Length() const { return int64_t(Bytes().size()); }

  std::optional<ByteRange> Selection(int64_t cursor) const {
    if (Anchor < 0 || (AwaitingDrag && cursor / 2 == Anchor))
      return std::nullopt;
    const int64_t first = std::min(Anchor, cursor / 2), last = std::max(Anchor, cursor / 2);
    if (first >= Length())
      return std::nullopt;
    return ByteRange{first, std::min(last, Length() - 1)};
  }
  void Step(std::vector<unsigned char> bytes, int64_t before, int64_t after) {
    States.resize(Done + 1);
    States.push_back({std::move(bytes), before, after});
    ++Done;
    Anchor = -1;
  }
  // Replaces [offset, offset + remove) by bytes; the cursor after is given.
  void Replace(int64_t offset, int64_t remove, const std::vector<unsigned char>& bytes, int64_t before, int64_t after) {
    std::vector<unsigned char> b = Bytes();
    b.erase(b.begin() + offset, b.begin() + offset + remove);
    b.insert(b.begin() + offset, bytes.begin(), bytes.end());
    Step(std::move(b), before, after);
  }
  // The cursor a digit leaves, or nothing when it cannot be typed.
  std::optional<int64_t> Digit(int64_t cursor, int value) {
    const int64_t end = Length() * 2;
    Anchor = -1; // typed or not, a digit ends a selection
    if (cursor < 0 || cursor > end)
      return std::nullopt;
    if (InsertMode && cursor % 2 == 0 && cursor < end) {
      Replace(cursor / 2, 0, {static_cast<unsigned char>(value << 4)}, cursor, cursor + 1);
      return cursor + 1;
    }
    std::vector<unsigned char> b = Bytes();
    if (cursor == end)
      b.push_back(0);
    unsigned char& byte = b[size_t(cursor / 2)];
    byte = cursor % 2 ? (byte & 0xF0) | value : (byte & 0x0F) | (value << 4);
    Step(std::move(b), cursor, cursor + 1); // the same digit again is a step too
    return cursor + 1;
  }
  // What Delete or Backspace does; the cursor it leaves, if any change.
  std::optional<int64_t> Delete(int64_t cursor, bool backspace) {
    if (const std::optional<ByteRange> s = Selection(cursor)) {
      Replace(s->First, s->Length(), {}, cursor, s->First * 2);
      return s->First * 2;
    }
    const int64_t end = Length() * 2;
    const bool ok = backspace ? cursor >= 2 && cursor < end + 2 : cursor >= 0 && cursor < end;
    if (!ok)
      return std::nullopt;
    const int64_t offset = cursor / 2 - (backspace ? 1 : 0);
    const int64_t after = backspace ? cursor - 2 : cursor;
    Replace(offset, 1, {}, cursor, after);
    return after;
  }
  std::optional<int64_t> Paste(int64_t cursor, const std::vector<unsigned char>& clip) {
    if (clip.empty())
      return std::nullopt;
    int64_t offset, remove;
    if (const std::optional<ByteRange> s = Selection(cursor)) {
      offset = s->First;
      remove = s->Length();
    } else {
      if (cursor > Length() * 2)
        return std::nullopt;
      offset = cursor / 2;
      remove = InsertMode ? 0 : std::min<int64_t>(int64_t(clip.size()), Length() - offset);
    }
    const int64_t after = (offset + int64_t(clip.size())) * 2;
    Replace(offset, remove, clip, cursor, after);
    return after;
  }
  std::optional<int64_t> Undo() {
    if (Done == 0)
      return std::nullopt;
    Anchor = -1;
    return States[Done--].CursorBefore;
  }
  std::optional<int64_t> Redo() {
    if (Done + 1 >= States.size())
      return std::nullopt;
    Anchor = -1;
    return States[++Done].CursorAfter;
  }
};

std::vector<unsigned char> Selected(const Editor& ed) {
  const std::optional<ByteRange> s = ed.Doc().Selection();
  if (!s)
    return {};
  std::vector<unsigned char> bytes(size_t(s->Length()));
  ed.Doc().Bytes().Read(s->First, s->Length(), bytes.data());
  return bytes;
}

void MixedOperations(const unsigned seed, const int steps) {
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };

  EditorFixture f(8); // a short page, so selections run off it both ways
  Model model;
  f.LoadSize(40);
  model.States = {{f.Bytes(), 0, 0}};
  std::vector<unsigned char> clipboard;

  const int moveKeys[] = {VkLeft, VkRight, VkUp, VkDown, VkPrior, VkNext, VkHome, VkEnd};
  for (int step = 0; step < steps; ++step) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
    const int64_t cursor = f.Ed.Doc().Cursor();
    std::optional<int64_t> expectedCursor;
    bool redrawn = false; // the step redraws the whole page
    const int kind = pick(100);
    if (kind < 14) {
      if (pick(4) == 0)
        f.Nav.MoveToByte(f.Ed.Doc().Bytes().Length()), model.Anchor = -1;
      const int value = pick(16);
      // Only an inserted byte redraws; the others patch their cells.
      redrawn = model.InsertMode && f.Ed.Doc().Cursor() % 2 == 0 && f.Ed.Doc().Cursor() < f.Ed.Doc().AppendPosition();
      expectedCursor = model.Digit(f.Ed.Doc().Cursor(), value);
      f.Nav.KeyDown(value < 10 ? Vk0 + value : VkA + value - 10, false);
    } else if (kind < 20) {
      const bool backspace = pick(2) == 0;
      expectedCursor = model.Delete(cursor, backspace);
      redrawn = expectedCursor.has_value();
      f.Nav.KeyDown(backspace ? VkBack : VkDelete, false);
    } else if (kind < 38) {
      const bool shift = pick(3) != 0;
      const bool ctrl = pick(8) == 0;
      const int key = ctrl ? (pick(2) ? VkHome : VkEnd) : moveKeys[pick(8)];
      if (!shift)
        model.Anchor = -1;
      else if (model.Anchor < 0)
        model.Anchor = cursor / 2, model.AwaitingDrag = false;
      f.Nav.KeyDown(key, ctrl, shift);
    } else if (kind < 44) {
      const bool shift = pick(3) == 0;
      const int x = pick(450), y = pick(8 * 13 + 20);
      f.Nav.MousePress(x, y, shift);
      if (shift) {
        if (model.Anchor < 0)
          model.Anchor = cursor / 2;
        model.AwaitingDrag = false;
      } else {
        model.Anchor = f.Ed.Doc().Cursor() / 2;
        model.AwaitingDrag = true;
      }
    } else if (kind < 50) {
      f.Nav.MouseDrag(pick(450), pick(8 * 13 + 20));
      if (model.AwaitingDrag && f.Ed.Doc().Cursor() / 2 != model.Anchor)
        model.AwaitingDrag = false;
    } else if (kind < 52) {
      f.Nav.SelectAll();
      if (model.Length() > 0) {
        model.Anchor = 0;
        model.AwaitingDrag = false;
        expectedCursor = model.Length() * 2 - 1;
      }
    } else if (kind < 53) {
      f.Nav.KeyDown(VkEscape, false);
      model.Anchor = -1;
    } else if (kind < 58) { // copy, as the window takes the selected bytes
      if (model.Selection(cursor))
        clipboard = Selected(f.Ed);
    } else if (kind < 62) { // cut
      if (model.Selection(cursor)) {
        clipboard = Selected(f.Ed);
        expectedCursor = model.Delete(cursor, false);
        redrawn = true;
        ASSERT_TRUE(f.Ed.Doc().DeleteSelection());
      }
    } else if (kind < 72) { // paste what was copied, or bytes from elsewhere
      std::vector<unsigned char> clip = clipboard;
      if (pick(3) == 0) {
        clip.resize(size_t(pick(40)));
        for (unsigned char& b : clip)
          b = static_cast<unsigned char>(rng());
      }
      expectedCursor = model.Paste(cursor, clip);
      redrawn = expectedCursor.has_value();
      const Document::PasteOutcome outcome = f.Ed.Doc().Paste(clip.data(), int64_t(clip.size()));
      ASSERT_EQ(outcome == Document::PasteOutcome::Pasted, expectedCursor.has_value());
    } else if (kind < 76) {
      f.Nav.KeyDown(VkInsert, false);
      model.InsertMode = !model.InsertMode;
    } else if (kind < 86) {
      if (pick(4) == 0)
        f.Ed.Doc().ContiguousBytes(); // the gap closed between a step and its undo
      expectedCursor = model.Undo();
      redrawn = expectedCursor.has_value();
      f.Ed.Doc().Undo();
    } else if (kind < 94) {
      expectedCursor = model.Redo();
      redrawn = expectedCursor.has_value();
      f.Ed.Doc().Redo();
    } else if (kind < 95) { // a Replace All, often shrinking, with the gap closed before what follows
      if (model.Length() > 2) {
        const std::vector<unsigned char>& bytes = model.Bytes();
        const int64_t patternLength = 1 + pick(2);
        const int64_t at = pick(int(model.Length() - patternLength));
        const std::vector<unsigned char> pattern(bytes.begin() + at, bytes.begin() + at + patternLength);
        const std::vector<unsigned char> with(size_t(pick(4)), static_cast<unsigned char>(rng()));
        std::vector<int32_t> offsets;
        std::vector<unsigned char> after;
        for (int64_t i = 0; i < model.Length();) {
          if (i + patternLength <= model.Length() && std::equal(pattern.begin(), pattern.end(), bytes.begin() + i)) {
            offsets.push_back(int32_t(i));
            after.insert(after.end(), with.begin(), with.end());
            i += patternLength;
          } else {
            after.push_back(bytes[size_t(i)]);
            ++i;
          }
        }
        if (pick(2) == 0)
          f.Ed.Doc().ContiguousBytes(); // a Find before it
        ASSERT_EQ(f.Ed.Doc().ReplaceAt(offsets, patternLength, ByteBlock(with.data(), with.size())),
                  Document::ReplaceOutcome::Replaced);
        model.Step(std::move(after), cursor, f.Ed.Doc().Cursor()); // the cursor's rule has tests of its own
        redrawn = true;
        if (pick(2) == 0)
          f.Ed.Doc().ContiguousBytes(); // a Find or a save before the undo
      }
    } else if (kind < 97) { // a Find hit
      if (model.Length() > 0) {
        const int64_t first = pick(int(model.Length()));
        const int64_t last = std::min<int64_t>(first + pick(20), model.Length() - 1);
        f.Nav.SelectBytes(first, last);
        model.Anchor = last;
        model.AwaitingDrag = false;
        expectedCursor = first * 2;
      }
    } else {
      f.View.DragThumbTo(pick(f.Ed.LineCount + 3)); // a selection stays while the view scrolls
    }

    ASSERT_EQ(f.Bytes(), model.Bytes());
    if (expectedCursor) {
      // A cursor put back on a line past the end (a click rests there) lands
      // on the last line, as every move does.
      const int64_t lastLine = LineCountFor(int32_t(model.Length())) - 1;
      const int64_t line = std::min(LineOfNibble(*expectedCursor), lastLine);
      ASSERT_EQ(f.Ed.Doc().Cursor(), line * NibblesPerLine + NibbleInLine(*expectedCursor));
    }
    const std::optional<ByteRange> selection = model.Selection(f.Ed.Doc().Cursor());
    ASSERT_EQ(f.Ed.Doc().Selection(), selection);
    ASSERT_EQ(f.Ed.Doc().InsertMode(), model.InsertMode);
    ASSERT_EQ(f.View.State, f.Ed.Doc().State());
    ASSERT_EQ(f.View.UndoEnabled, model.Done > 0);
    ASSERT_EQ(f.View.RedoEnabled, model.Done + 1 < model.States.size());
    // The page shows the selected bytes it holds, and only those.
    const int64_t pageFirst = int64_t{f.Ed.TopLine} * BytesPerLine;
    const int64_t pageEnd = pageFirst + int64_t{f.Ed.VisibleRows} * BytesPerLine;
    FakeSelection shown;
    if (selection && selection->First < pageEnd && selection->Last >= pageFirst) {
      const int64_t from = std::max(selection->First, pageFirst), to = std::min(selection->Last + 1, pageEnd);
      shown = {int(from - pageFirst), int(to - from)};
    }
    ASSERT_EQ(f.View.PageSelection, shown);
    if (!redrawn)
      continue;
    PageTexts fresh;
    const std::vector<unsigned char> all = f.Bytes();
    const int64_t first = std::min<int64_t>(pageFirst, int64_t(all.size()));
    RenderPage(all.data() + first, int64_t(all.size()) - first, f.Ed.TopLine, f.Ed.VisibleRows, fresh);
    ASSERT_EQ(f.View.Texts[Pane::Data], fresh.Data);
  }
}

TEST(RandomizedRanges, FiftyThousandMixedOperations) { MixedOperations(18181818, 50000); }

// The same with every removal of most of the document handing its memory
// to the history, as a large one does: undo, redo, a second undo, the gap
// closed between them, and new steps after an undo.
TEST(RandomizedRanges, MixedOperationsWithTheMemoryHandedOver) {
  const int64_t usual = GapBuffer::HandOverFrom;
  GapBuffer::HandOverFrom = 1;
  MixedOperations(27272727, 30000);
  GapBuffer::HandOverFrom = usual;
}

} // namespace
