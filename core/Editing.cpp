// Overwriting nibbles, appending and deleting bytes; undo and redo.
#include "Editor.h"

#include "KeyMap.h"
#include "Positions.h"
#include "UndoRedo.h"

void Editor::EnterNibble(int value) {
  const std::optional<EditStep> step = NibbleStep(Buffer_, Cursor, value);
  if (!step)
    return; // past the append position nothing can be typed
  BeforeEdit();
  DoStep(Buffer_, History, *step); // throws with the document unchanged when an append finds no memory
  FollowSavedPoint();              // before any redraw, which could fail with the byte already there
  Recorded(HistoryAction::Edit, *step);
  // The first byte enables the document actions; a full line adds an append line.
  if (step->Kind == StepKind::Append && (Buffer_.Length == 1 || Buffer_.Length % BytesPerLine == 0))
    UpdateDocument();

  // Patch the two affected cells instead of redrawing the page.
  const int64_t row = LineOfNibble(Cursor) - TopLine;
  if (row >= 0 && row < VisibleRows) {
    View.ReplacePaneChar(Pane::Data, int(row), HexColumnOfNibble(NibbleInLine(Cursor)), HexDigits[value]);
    if (Decoder)
      TablesDirty = true; // one byte may change how its neighbours decode: the page is drawn anew
    else
      View.ReplacePaneChar(Pane::Char, int(row), CharColumnOfByte(step->ByteOffset % BytesPerLine),
                           ShownChar(step->NewByte));
  }
  MoveCursor(Cursor + 1);
}

void Editor::DeleteByte(int virtualKey) {
  const std::optional<EditStep> step = DeleteStep(Buffer_, Cursor, virtualKey == VkBack);
  if (!step)
    return;
  BeforeEdit();
  DoStep(Buffer_, History, *step);
  FollowSavedPoint(); // before any redraw, which could fail with the byte already gone
  Recorded(HistoryAction::Edit, *step);
  if (virtualKey == VkBack)
    MoveCursor(Cursor - 2); // same nibble of the same byte value
  if (Buffer_.Length % BytesPerLine == 15)
    UpdateDocument(); // a line has just disappeared
  RefreshAll();
}

bool Editor::WriteBytes(const unsigned char* bytes, int count) {
  const std::vector<EditStep> steps = WriteSteps(Buffer_, Cursor, bytes, count);
  if (steps.empty())
    return false;
  BeforeEdit();
  const int32_t lengthBefore = Buffer_.Length;
  DoSteps(Buffer_, History, steps.data(), steps.size()); // throws with the document unchanged
  FollowSavedPoint();
  for (const EditStep& step : steps)
    Recorded(HistoryAction::Edit, step);
  if (Buffer_.Length != lengthBefore)
    UpdateDocument();
  RefreshAll();
  return true;
}

// A user step may be several steps: the journal hears of each, in the
// order they were taken.
void Editor::Undo() {
  if (!History.CanUndo())
    return;
  BeforeEdit();
  const int64_t doneBefore = History.DoneSteps();
  const int64_t cursor = *UndoStep(Buffer_, History); // throws with everything unchanged
  FollowSavedPoint();
  for (int64_t i = doneBefore; i-- > History.DoneSteps();)
    Recorded(HistoryAction::Undo, History.StepAt(i));
  ShowAfterHistoryMove(cursor);
}

void Editor::Redo() {
  if (!History.CanRedo())
    return;
  BeforeEdit();
  const int64_t doneBefore = History.DoneSteps();
  const int64_t cursor = *RedoStep(Buffer_, History);
  FollowSavedPoint();
  for (int64_t i = doneBefore; i < History.DoneSteps(); ++i)
    Recorded(HistoryAction::Redo, History.StepAt(i));
  ShowAfterHistoryMove(cursor);
}

void Editor::Recorded(HistoryAction action, const EditStep& step) {
  View.EnableHistoryActions(History.CanUndo(), History.CanRedo());
  if (OnHistoryEvent)
    OnHistoryEvent({action, step});
}

// The page as a fresh redraw of the same bytes shows it, with the cursor
// where the step left it and the view following as a move makes it.
void Editor::ShowAfterHistoryMove(int64_t cursor) {
  if (LineCountFor(Buffer_.Length) != LineCount)
    UpdateDocument();
  MoveCursor(cursor);
  RefreshAll();
}

void Editor::Restore(const std::function<std::optional<int64_t>(AutoList&, EditHistory&)>& replay) {
  const std::optional<int64_t> cursor = replay(Buffer_, History);
  FollowSavedPoint();
  View.EnableHistoryActions(History.CanUndo(), History.CanRedo());
  UpdateDocument();
  if (cursor)
    MoveCursor(*cursor);
  RefreshAll();
}
