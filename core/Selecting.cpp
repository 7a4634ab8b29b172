// The selection, insert mode, and the edits on ranges: paste and range delete.
#include "Editor.h"

#include "Positions.h"
#include "RangeChange.h"
#include "UndoRedo.h"

#include <algorithm>

std::optional<ByteRange> Editor::Selection() const {
  if (AnchorByte < 0)
    return std::nullopt;
  const int64_t cursorByte = Cursor_ / 2;
  if (AwaitingDrag && cursorByte == AnchorByte)
    return std::nullopt; // a press and release on one byte selects nothing
  const int64_t first = std::min(AnchorByte, cursorByte);
  const int64_t last = std::max(AnchorByte, cursorByte);
  // A cursor at the append position or on a line past the end selects up
  // to the last byte; nothing there at all is no selection.
  if (first >= Buffer_.Length())
    return std::nullopt;
  return ByteRange{first, std::min<int64_t>(last, Buffer_.Length() - 1)};
}

void Editor::DropSelection() {
  if (AnchorByte < 0)
    return;
  AnchorByte = -1;
  AwaitingDrag = false;
  StatusDirty = true;
}

void Editor::ClearSelection() {
  DropSelection();
  RefreshDirty();
}

void Editor::SelectAll() {
  if (Buffer_.Length() == 0)
    return;
  AnchorByte = 0;
  AwaitingDrag = false;
  StatusDirty = true;
  MoveCursor(AppendPosition() - 1);
}

void Editor::SelectBytes(int64_t first, int64_t last) {
  MoveToByte(first);
  AnchorByte = last;
  AwaitingDrag = false;
  StatusDirty = true;
  RefreshDirty();
}

void Editor::ToggleInsertMode() {
  InsertMode_ = !InsertMode_;
  View.ShowEditState(State());
}

bool Editor::DeleteSelection() {
  const std::optional<ByteRange> selection = Selection();
  if (!selection)
    return false;
  ReplaceBytes(selection->First, selection->Length(), ByteBlock(), selection->First * 2);
  return true;
}

Editor::PasteOutcome Editor::PastePlace(int64_t n, int64_t& offset, int64_t& removeCount) const {
  if (n <= 0)
    return PasteOutcome::Nothing;
  if (const std::optional<ByteRange> selection = Selection()) {
    offset = selection->First;
    removeCount = selection->Length();
  } else {
    if (Cursor > AppendPosition())
      return PasteOutcome::Nothing; // as typing there does nothing
    offset = Cursor / 2;
    removeCount = InsertMode_ ? 0 : std::min<int64_t>(n, Buffer_.Length() - offset);
  }
  if (int64_t{Buffer_.Length()} - removeCount + n > MaxCapacity)
    return PasteOutcome::TooLarge;
  return PasteOutcome::Pasted;
}

Editor::PasteOutcome Editor::Paste(ByteBlock bytes) {
  const int64_t n = int64_t(bytes.size());
  int64_t offset = 0, removeCount = 0;
  const PasteOutcome outcome = PastePlace(n, offset, removeCount);
  if (outcome == PasteOutcome::Pasted)
    ReplaceBytes(offset, removeCount, std::move(bytes), (offset + n) * 2);
  return outcome;
}

// One byte typed without a selection is the step a typed digit makes (an
// Overwrite, an Append or an Insert of the whole byte), which the history
// keeps in the step itself; anything more is the Range step a paste makes.
// Redrawn as a typed digit is: only the changed cells while one ASCII byte
// is overwritten on the page, else the page once, and the whole document
// only when the line count changed.
Editor::PasteOutcome Editor::TypeBytes(const unsigned char* bytes, int count) {
  int64_t offset = 0, removeCount = 0;
  const PasteOutcome outcome = PastePlace(count, offset, removeCount);
  if (outcome != PasteOutcome::Pasted)
    return outcome;
  const bool wasEmpty = Buffer_.Length() == 0;
  const bool selected = Selection().has_value();
  const int64_t cursorAfter = (offset + count) * 2;
  BeforeEdit();
  if (count == 1 && !selected) {
    EditStep step;
    step.CursorBefore = Cursor;
    step.CursorAfter = cursorAfter;
    step.ByteOffset = int32_t(offset);
    step.NewByte = bytes[0];
    if (removeCount == 1) {
      step.Kind = StepKind::Overwrite;
      step.OldByte = Buffer_.At(offset);
    } else {
      step.Kind = offset == Buffer_.Length() ? StepKind::Append : StepKind::Insert;
    }
    DoStep(Buffer_, History, step); // throws with the document unchanged
    FollowSavedPoint();
    Recorded({HistoryAction::Edit, step, nullptr});
  } else {
    std::shared_ptr<const RangeChange> change =
        OnePlaceChange(Buffer_, offset, removeCount, ByteBlock(bytes, size_t(count)));
    const EditStep step = RangeStep(*change, Cursor, cursorAfter);
    DoStep(Buffer_, History, step, change);
    FollowSavedPoint();
    Recorded({HistoryAction::Edit, step, std::move(change)});
  }
  DropSelection();
  const int64_t row = offset / BytesPerLine - TopLine;
  if (wasEmpty || LineCountFor(Buffer_.Length()) != LineCount) {
    UpdateDocument();
  } else if (count == 1 && removeCount == 1 && !Decoder && !selected && row >= 0 && row < VisibleRows) {
    const int byteInLine = int(offset % BytesPerLine);
    View.ReplacePaneChar(Pane::Data, int(row), HexColumnOfByte(byteInLine), HexDigits[bytes[0] >> 4]);
    View.ReplacePaneChar(Pane::Data, int(row), HexColumnOfByte(byteInLine) + 1, HexDigits[bytes[0] & 15]);
    View.ReplacePaneChar(Pane::Char, int(row), CharColumnOfByte(byteInLine), ShownChar(bytes[0]));
  } else {
    TablesDirty = true;
  }
  MoveCursor(cursorAfter);
  return outcome;
}
