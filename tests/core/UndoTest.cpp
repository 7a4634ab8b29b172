// Undo and redo through the editor: bytes, cursor, Modified against the
// saved state, the actions, and a page exactly as a fresh redraw shows it.
#include "EditorFixture.h"
#include "KeyMap.h"
#include "Positions.h"

#include <string>

namespace {

// What an editor that was just given the same bytes, cursor and first line
// shows after a full redraw.
::testing::AssertionResult ShowsAsAFreshRedraw(EditorFixture& f) {
  EditorFixture fresh;
  fresh.Load(f.Bytes());
  fresh.Resize(f.Ed.VisibleRows);
  fresh.Place(f.Ed.Doc().Cursor(), f.Ed.TopLine);
  fresh.Ed.RefreshAll();
  for (Pane pane : {Pane::Ruler, Pane::Addr, Pane::Data, Pane::Char}) {
    if (f.View.Texts[pane] != fresh.View.Texts[pane])
      return ::testing::AssertionFailure() << "pane " << int(pane) << " text differs";
    if (f.View.Selections[pane] != fresh.View.Selections[pane])
      return ::testing::AssertionFailure() << "pane " << int(pane) << " highlight differs";
  }
  if (f.View.Panels != fresh.View.Panels)
    return ::testing::AssertionFailure() << "value panels differ";
  if (f.View.ScrollPosition != fresh.View.ScrollPosition)
    return ::testing::AssertionFailure() << "scroll position differs";
  return ::testing::AssertionSuccess();
}

TEST(Undo, EachKindOfStepComesBackExactly) {
  const struct {
    const char* Name;
    size_t Length;
    int64_t Cursor;
    std::string Keys; // digits, or "D" for Delete and "B" for Backspace
    int64_t CursorAfterUndo;
  } cases[] = {
      {"overwrite, low nibble", 40, 9, "7", 9},
      {"append that fills a line (a new append line)", 15, 30, "A", 30},
      {"append that starts the second line", 16, 32, "A", 32},
      {"delete of the only byte", 1, 0, "D", 0},
      {"delete that removes a line", 17, 2, "D", 2},
      {"backspace at the append position", 16, 32, "B", 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EditorFixture f(8);
    f.LoadSize(c.Length);
    const std::vector<unsigned char> before = f.Bytes();
    const int32_t linesBefore = f.Ed.LineCount;
    f.Ed.MoveCursor(c.Cursor);
    if (c.Keys == "D" || c.Keys == "B")
      f.Nav.KeyDown(c.Keys == "D" ? VkDelete : VkBack, false);
    else
      f.Type(c.Keys);
    const std::vector<unsigned char> after = f.Bytes();
    const int64_t cursorAfter = f.Ed.Doc().Cursor();
    ASSERT_TRUE(f.Ed.Doc().Modified());
    ASSERT_TRUE(f.View.UndoEnabled);

    f.Ed.Doc().Undo();
    EXPECT_EQ(f.Bytes(), before);
    EXPECT_EQ(f.Ed.Doc().Cursor(), c.CursorAfterUndo);
    EXPECT_EQ(f.Ed.LineCount, linesBefore);
    EXPECT_FALSE(f.Ed.Doc().Modified()); // back at the bytes as loaded
    EXPECT_FALSE(f.View.UndoEnabled);
    EXPECT_TRUE(f.View.RedoEnabled);
    EXPECT_TRUE(ShowsAsAFreshRedraw(f));

    f.Ed.Doc().Redo();
    EXPECT_EQ(f.Bytes(), after);
    EXPECT_EQ(f.Ed.Doc().Cursor(), cursorAfter);
    EXPECT_TRUE(f.Ed.Doc().Modified());
    EXPECT_FALSE(f.View.RedoEnabled);
    EXPECT_TRUE(ShowsAsAFreshRedraw(f));
  }
}

// A value written over the last bytes and past the end: one user step for
// undo and redo, each of its bytes an event for the journal, in order.
TEST(Undo, AWrittenValueIsOneUserStep) {
  EditorFixture f;
  f.Load({0x10, 0x20, 0x30, 0x40, 0x50, 0x60});
  std::vector<HistoryEvent> events;
  StepHook hook(f.Doc);
  hook.OnStep = [&](const HistoryEvent& event) { events.push_back(event); };
  f.Type("7"); // a step of its own before
  f.Ed.MoveCursor(9);
  const unsigned char value[] = {0xA1, 0xA2, 0xA3, 0xA4};
  ASSERT_TRUE(f.Ed.Doc().WriteBytes(value, 4));
  const std::vector<unsigned char> written{0x70, 0x20, 0x30, 0x40, 0xA1, 0xA2, 0xA3, 0xA4};
  EXPECT_EQ(f.Bytes(), written);
  EXPECT_EQ(f.Ed.Doc().Cursor(), 9); // stays on the value's first byte
  EXPECT_TRUE(ShowsAsAFreshRedraw(f));
  ASSERT_EQ(events.size(), 2u); // one step over two bytes, growing by two
  EXPECT_EQ(events[1].Action, HistoryAction::Edit);
  EXPECT_EQ(events[1].Step.Kind, StepKind::Range);
  ASSERT_TRUE(events[1].Range);
  EXPECT_EQ(events[1].Range->Offsets, std::vector<int32_t>{4});
  EXPECT_EQ(events[1].Range->RemovedLength, 2);
  EXPECT_EQ(events[1].Range->InsertedLength(), 4);

  events.clear();
  f.Ed.Doc().Undo();
  EXPECT_EQ(f.Bytes(), (std::vector<unsigned char>{0x70, 0x20, 0x30, 0x40, 0x50, 0x60}));
  EXPECT_EQ(f.Ed.Doc().Cursor(), 9);
  EXPECT_TRUE(f.View.UndoEnabled); // the typed digit is still there to undo
  EXPECT_TRUE(ShowsAsAFreshRedraw(f));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Action, HistoryAction::Undo);

  events.clear();
  f.Ed.Doc().Redo();
  EXPECT_EQ(f.Bytes(), written);
  EXPECT_FALSE(f.View.RedoEnabled);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Action, HistoryAction::Redo);

  f.Ed.Doc().Undo();
  f.Ed.Doc().Undo();
  EXPECT_EQ(f.Bytes(), (std::vector<unsigned char>{0x10, 0x20, 0x30, 0x40, 0x50, 0x60}));
  EXPECT_FALSE(f.Ed.Doc().Modified());

  f.Ed.MoveCursor(f.Ed.Doc().AppendPosition());
  EXPECT_TRUE(f.Ed.Doc().WriteBytes(value, 1)); // at the append position: appended
  EXPECT_EQ(f.Bytes(), (std::vector<unsigned char>{0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0xA1}));
  EditorTestAccess::Place(f.Ed, f.Ed.Doc().AppendPosition() + 2, f.Ed.TopLine);
  EXPECT_FALSE(f.Ed.Doc().WriteBytes(value, 1)); // below the last line nothing is written
}

TEST(Undo, ModifiedFollowsTheSavedState) {
  EditorFixture f;
  f.LoadSize(32);
  f.Type("12");
  f.Ed.Doc().MarkSaved();
  EXPECT_FALSE(f.Ed.Doc().Modified());
  f.Ed.Doc().Undo(); // past the save
  EXPECT_TRUE(f.Ed.Doc().Modified());
  f.Ed.Doc().Redo(); // back to it
  EXPECT_FALSE(f.Ed.Doc().Modified());
  f.Ed.Doc().Undo();
  f.Ed.Doc().Undo(); // to the bytes as loaded, which are not the saved ones
  EXPECT_TRUE(f.Ed.Doc().Modified());
  EXPECT_FALSE(f.View.UndoEnabled);
}

// Undo and redo end a selection as every edit does: the bytes under it moved.
TEST(Undo, UndoAndRedoEndTheSelection) {
  for (const bool redo : {false, true}) {
    SCOPED_TRACE(redo ? "redo" : "undo");
    EditorFixture f;
    f.Load({1, 2, 3, 4, 5, 6});
    f.Type("7");
    if (redo)
      f.Ed.Doc().Undo();
    f.Nav.SelectBytes(2, 4);
    redo ? f.Ed.Doc().Redo() : f.Ed.Doc().Undo();
    EXPECT_FALSE(f.Ed.Doc().Selection());
    EXPECT_FALSE(f.View.State.Selection);
    EXPECT_EQ(f.View.PageSelection, FakeSelection{});
  }
}

// Changes dropped (No to saving them) leave an unmodified document with
// nothing to undo.
TEST(Undo, DroppedChangesLeaveNothingToUndo) {
  EditorFixture f;
  f.Load({1, 2});
  f.Type("7");
  f.Ed.Doc().DiscardChanges();
  EXPECT_FALSE(f.Ed.Doc().Modified());
  EXPECT_FALSE(f.View.State.Modified);
  EXPECT_FALSE(f.View.UndoEnabled);
}

TEST(Undo, ANewEditDiscardsWhatCouldBeRedone) {
  EditorFixture f;
  f.LoadSize(32);
  const std::vector<unsigned char> loaded = f.Bytes();
  f.Type("AB");
  f.Ed.Doc().MarkSaved();
  f.Ed.Doc().Undo();
  f.Ed.Doc().Undo();
  f.Type("C"); // the saved state was among the discarded steps
  EXPECT_FALSE(f.View.RedoEnabled);
  f.Ed.Doc().Redo();
  EXPECT_EQ(f.Bytes()[0], 0xC0 | (loaded[0] & 0x0F));
  f.Ed.Doc().Undo();
  EXPECT_EQ(f.Bytes(), loaded);
  EXPECT_TRUE(f.Ed.Doc().Modified()); // the saved bytes can no longer be reached
}

TEST(Undo, LoadAndCloseForgetTheHistory) {
  EditorFixture f;
  f.LoadSize(32);
  f.Type("1");
  f.LoadSize(10);
  EXPECT_FALSE(f.View.UndoEnabled);
  f.Ed.Doc().Undo(); // nothing to undo: nothing happens
  EXPECT_FALSE(f.Ed.Doc().Modified());
  f.Type("2");
  f.Ed.Doc().Release();
  EXPECT_FALSE(f.View.UndoEnabled);
  EXPECT_FALSE(f.View.RedoEnabled);
}

} // namespace

namespace {

// Whoever reads the bytes elsewhere (the journal's hash) is told before
// every change, and sees the bytes as they were.
TEST(Undo, EveryChangeIsAnnouncedBeforeItHappens) {
  EditorFixture f;
  f.LoadSize(20);
  std::vector<unsigned char> announced;
  int announcements = 0;
  StepHook hook(f.Doc);
  hook.OnBefore = [&] {
    announced = f.Bytes();
    ++announcements;
  };
  const std::function<void()> changes[] = {
      [&] { f.Nav.KeyDown(Vk0 + 7, false); },
      [&] { f.Nav.KeyDown(VkDelete, false); },
      [&] {
        f.Ed.MoveCursor(6);
        f.Nav.KeyDown(VkBack, false);
      },
      [&] { f.Ed.Doc().Undo(); },
      [&] { f.Ed.Doc().Redo(); },
      [&] {
        f.Ed.MoveCursor(f.Ed.Doc().AppendPosition());
        f.Nav.KeyDown(VkA, false);
      },
  };
  for (const auto& change : changes) {
    const std::vector<unsigned char> before = f.Bytes();
    const int count = announcements;
    change();
    EXPECT_EQ(announcements, count + 1);
    EXPECT_EQ(announced, before);
  }
  f.Nav.KeyDown(VkRight, false); // no change, no announcement
  EXPECT_EQ(announcements, int(std::size(changes)));
}

// A step that removes most of a large document keeps no copy of what it
// removed: the history takes the memory the bytes lie in (the document
// gets fresh memory for the rest), its undo gives that same memory back,
// and a redo takes it again; the bytes and cursors are those of any step.
TEST(Undo, ALargeRemovalTakesTheDocumentsMemoryAndItsUndoGivesItBack) {
  constexpr size_t Size = size_t{3} << 20; // past GapBuffer::HandOverFrom
  const struct {
    const char* Name;
    int64_t First;                     // of the bytes selected, to the last
    std::vector<unsigned char> Pasted; // nothing: Delete
    bool GapInside;                    // an insert in the selection first, so the gap lies within it
  } cases[] = {
      {"Select All + Delete", 0, {}, false},
      {"all but the first bytes, the gap inside", 8, {}, true},
      {"a paste over all but the first bytes", 8, {0xAB, 0xCD}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EditorFixture f(8);
    f.LoadSize(Size);
    if (c.GapInside) {
      f.Ed.Doc().ToggleInsertMode();
      f.Nav.MoveToByte(int64_t(Size / 2));
      f.Type("5");
      f.Ed.Doc().ToggleInsertMode();
    }
    const std::vector<unsigned char> before = f.Bytes();
    const unsigned char* memory = f.Ed.Doc().ContiguousBytes();
    const EditHistory& history = EditorTestAccess::History(f.Ed);
    const size_t historyBefore = history.MemoryUsed();
    const int64_t removed = int64_t(before.size()) - c.First;
    std::vector<unsigned char> after(before.begin(), before.begin() + c.First);
    after.insert(after.end(), c.Pasted.begin(), c.Pasted.end());

    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round ? "redone" : "done");
      if (round == 0) {
        f.Nav.SelectBytes(c.First, int64_t(before.size()) - 1);
        if (c.Pasted.empty())
          ASSERT_TRUE(f.Ed.Doc().DeleteSelection());
        else
          ASSERT_EQ(f.Ed.Doc().Paste(c.Pasted.data(), int64_t(c.Pasted.size())), Document::PasteOutcome::Pasted);
      } else {
        f.Ed.Doc().Redo();
      }
      ASSERT_EQ(f.Bytes(), after);
      const RangeChange& change = *history.RangeAt(history.DoneSteps() - 1);
      EXPECT_GE(change.Removed.data(), memory);
      EXPECT_LE(change.Removed.data() + removed, memory + Size + 1);
      EXPECT_TRUE(std::equal(change.Removed.begin(), change.Removed.end(), before.begin() + c.First));
      EXPECT_GE(history.MemoryUsed(), historyBefore + Size);
      EXPECT_LT(f.Ed.Doc().Bytes().Capacity(), int32_t(Size / 16));

      f.Ed.Doc().Undo();
      ASSERT_EQ(f.Bytes(), before);
      EXPECT_EQ(f.Ed.Doc().ContiguousBytes(), memory);
      EXPECT_LT(history.MemoryUsed(), Size / 16);
    }
    // A step after the undo writes into the memory taken back.
    f.Type("1");
    EXPECT_EQ(f.Ed.Doc().Bytes().At(f.Ed.Doc().Cursor() / 2), 0x10 | (before[size_t(f.Ed.Doc().Cursor() / 2)] & 0x0F));
    EXPECT_FALSE(f.View.RedoEnabled);
  }
}

// A reader that keeps a large removal's bytes for later (the journal's
// flusher, see Lasting) shares the memory they lie in: while it does, the
// undo copies them back and leaves that memory as it is; once it lets go,
// the memory goes back to the document again.
TEST(Undo, MemoryAReaderSharesIsCopiedFromNotTakenBack) {
  EditorFixture f(8);
  f.LoadSize(size_t{3} << 20);
  const std::vector<unsigned char> before = f.Bytes();
  const unsigned char* memory = f.Ed.Doc().ContiguousBytes();
  std::shared_ptr<const RangeChange> kept;
  StepHook hook(f.Doc);
  hook.OnStep = [&](const HistoryEvent& event) {
    if (!kept && event.Action == HistoryAction::Edit)
      kept = Lasting(event.Range);
  };
  f.Nav.SelectAll();
  ASSERT_TRUE(f.Ed.Doc().DeleteSelection());
  ASSERT_TRUE(kept);
  f.Ed.Doc().Undo();
  ASSERT_EQ(f.Bytes(), before);
  EXPECT_NE(f.Ed.Doc().ContiguousBytes(), memory);
  f.Nav.SelectAll(); // a step that changes the bytes undone
  ASSERT_TRUE(f.Ed.Doc().Paste(before.data(), 1) == Document::PasteOutcome::Pasted);
  EXPECT_EQ(kept->Removed.data(), memory);
  EXPECT_TRUE(std::equal(kept->Removed.begin(), kept->Removed.end(), before.begin(), before.end()));

  kept.reset();
  hook.OnStep = nullptr;
  f.Ed.Doc().Undo(); // the paste
  f.Nav.SelectAll();
  ASSERT_TRUE(f.Ed.Doc().DeleteSelection());
  f.Ed.Doc().Undo();
  EXPECT_LT(EditorTestAccess::History(f.Ed).MemoryUsed(), before.size() / 16);
  EXPECT_EQ(f.Bytes(), before);
}

} // namespace
