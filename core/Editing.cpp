// Overwriting and inserting nibbles, appending and deleting bytes; undo and redo.
#include "Editor.h"

#include "FillPattern.h"
#include "KeyMap.h"
#include "Positions.h"
#include "UndoRedo.h"

void Editor::EnterNibble(int value) {
  const std::optional<EditStep> step =
      InsertMode_ ? InsertNibbleStep(Buffer_, Cursor, value) : NibbleStep(Buffer_, Cursor, value);
  if (!step)
    return ClearSelection(); // past the append position nothing can be typed, but the digit ends a selection
  BeforeEdit();
  DoStep(Buffer_, History, *step); // throws with the document unchanged when an append finds no memory
  FollowSavedPoint();              // before any redraw, which could fail with the byte already there
  Recorded({HistoryAction::Edit, *step, nullptr});
  DropSelection();
  // The first byte enables the document actions; a full line adds an append line.
  const int32_t length = Buffer_.Length();
  if (step->Kind != StepKind::Overwrite && (length == 1 || length % BytesPerLine == 0))
    UpdateDocument();

  if (step->Kind == StepKind::Insert) {
    TablesDirty = true; // every byte after it has moved
  } else {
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
  }
  MoveCursor(Cursor + 1);
}

void Editor::DeleteByte(int virtualKey) {
  if (DeleteSelection())
    return;
  const std::optional<EditStep> step = DeleteStep(Buffer_, Cursor, virtualKey == VkBack);
  if (!step)
    return;
  BeforeEdit();
  DoStep(Buffer_, History, *step);
  FollowSavedPoint(); // before any redraw, which could fail with the byte already gone
  Recorded({HistoryAction::Edit, *step, nullptr});
  DropSelection(); // an anchor a press left must not select from where the bytes moved
  if (virtualKey == VkBack)
    MoveCursor(Cursor - 2); // same nibble of the same byte value
  if (Buffer_.Length() % BytesPerLine == 15)
    UpdateDocument(); // a line has just disappeared
  RefreshAll();
}

// Written as typing would write them, growing the document at its end: one
// Range step over the bytes from the cursor's on, the cursor staying.
bool Editor::WriteBytes(const unsigned char* bytes, int count) {
  const int64_t at = Cursor / 2;
  const int64_t length = Buffer_.Length();
  if (count <= 0 || at > length)
    return false; // past the append position nothing can be written
  const int64_t overwritten = std::min<int64_t>(count, length - at);
  if (length - overwritten + count > MaxCapacity)
    return false;
  ReplaceBytes(at, overwritten, ByteBlock(bytes, size_t(count)), Cursor);
  return true;
}

// The selected bytes overwritten by the pattern repeated from the first of
// them: one Range step of the same length, the cursor staying.
bool Editor::FillSelection(const unsigned char* pattern, int64_t length) {
  const std::optional<ByteRange> selection = Selection();
  if (!selection || length <= 0)
    return false;
  ByteBlock bytes(size_t(selection->Length())); // throws with nothing changed
  RepeatPattern(bytes.data(), selection->Length(), pattern, length);
  ReplaceBytes(selection->First, selection->Length(), std::move(bytes), Cursor);
  return true;
}

void Editor::ReplaceBytes(int64_t offset, int64_t removeCount, ByteBlock bytes, int64_t cursorAfter) {
  MakeRangeStep(OnePlaceChange(Buffer_, offset, removeCount, std::move(bytes)), cursorAfter);
}

Editor::ReplaceOutcome Editor::ReplaceAt(std::vector<int32_t> offsets, int64_t removeLength, ByteBlock bytes) {
  if (offsets.empty() || (removeLength == 0 && bytes.empty()))
    return ReplaceOutcome::Nothing;
  const int64_t places = int64_t(offsets.size());
  const int64_t growthEach = int64_t(bytes.size()) - removeLength;
  const int64_t newLength = int64_t{Buffer_.Length()} + places * growthEach;
  if (newLength > MaxCapacity)
    return ReplaceOutcome::TooLarge;
  auto change = std::make_shared<RangeChange>();
  change->RemovedLength = int32_t(removeLength);
  change->Removed.resize(size_t(places * removeLength));
  for (int64_t i = 0; i < places; ++i)
    Buffer_.Read(offsets[size_t(i)], removeLength, change->Removed.data() + i * removeLength);
  change->Inserted = std::move(bytes);
  // The cursor's byte after the change: the places wholly before it moved
  // it; a place it stood in takes it to that place's start.
  const int64_t cursorByte = Cursor / 2;
  const auto firstAfter = std::upper_bound(offsets.begin(), offsets.end(), cursorByte);
  int64_t before = firstAfter - offsets.begin();
  int64_t cursorAfter = Cursor;
  if (before > 0 && cursorByte < int64_t{offsets[size_t(before - 1)]} + removeLength) {
    --before; // inside place before - 1
    cursorAfter = (int64_t{offsets[size_t(before)]} + before * growthEach) * 2;
  } else {
    cursorAfter = Cursor + before * growthEach * 2;
  }
  change->Offsets = std::move(offsets);
  MakeRangeStep(std::move(change), std::clamp<int64_t>(cursorAfter, 0, newLength * 2));
  return ReplaceOutcome::Replaced;
}

void Editor::MakeRangeStep(std::shared_ptr<const RangeChange> change, int64_t cursorAfter) {
  const EditStep step = RangeStep(*change, Cursor, cursorAfter);
  BeforeEdit();
  DoStep(Buffer_, History, step, change); // throws with the document unchanged
  FollowSavedPoint();
  Recorded({HistoryAction::Edit, step, std::move(change)});
  DropSelection();
  UpdateDocument();
  MoveCursor(cursorAfter);
  RefreshAll();
}

void Editor::Undo() {
  if (!History.CanUndo())
    return;
  const HistoryEvent event = History.EventAt(HistoryAction::Undo, History.DoneSteps() - 1);
  BeforeEdit();
  const int64_t cursor = *UndoStep(Buffer_, History); // throws with everything unchanged
  FollowSavedPoint();
  Recorded(event);
  DropSelection();
  ShowAfterHistoryMove(cursor);
}

void Editor::Redo() {
  if (!History.CanRedo())
    return;
  const HistoryEvent event = History.EventAt(HistoryAction::Redo, History.DoneSteps());
  BeforeEdit();
  const int64_t cursor = *RedoStep(Buffer_, History);
  FollowSavedPoint();
  Recorded(event);
  DropSelection();
  ShowAfterHistoryMove(cursor);
}

void Editor::Recorded(const HistoryEvent& event) {
  View.EnableHistoryActions(History.CanUndo(), History.CanRedo());
  if (OnHistoryEvent)
    OnHistoryEvent(event);
  for (DocumentListener* listener : Listeners)
    listener->StepTaken(event);
}

// The page as a fresh redraw of the same bytes shows it, with the cursor
// where the step left it and the view following as a move makes it.
void Editor::ShowAfterHistoryMove(int64_t cursor) {
  if (LineCountFor(Buffer_.Length()) != LineCount || Buffer_.Length() == 0)
    UpdateDocument();
  MoveCursor(cursor);
  RefreshAll();
}

void Editor::Restore(const std::function<std::optional<int64_t>(AutoList&, EditHistory&)>& replay) {
  const std::optional<int64_t> cursor = replay(Buffer_.Closed(), History);
  FollowSavedPoint();
  View.EnableHistoryActions(History.CanUndo(), History.CanRedo());
  DropSelection();
  AnnounceReplaced();
  UpdateDocument();
  if (cursor)
    MoveCursor(*cursor);
  RefreshAll();
}
