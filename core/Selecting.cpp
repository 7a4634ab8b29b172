// The selection, insert mode, and the edits on ranges: paste and range delete.
#include "Editor.h"

#include "Positions.h"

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

Editor::PasteOutcome Editor::Paste(ByteBlock bytes) {
  const int64_t n = int64_t(bytes.size());
  if (n <= 0)
    return PasteOutcome::Nothing;
  int64_t offset = 0, removeCount = 0;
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
  ReplaceBytes(offset, removeCount, std::move(bytes), (offset + n) * 2);
  return PasteOutcome::Pasted;
}
