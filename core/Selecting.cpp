// Selecting by keys, clicks and commands: the anchor is the document's,
// the redraw the view's.
#include "Editor.h"

void Editor::DropSelection() {
  if (Doc_.DropAnchor())
    StatusDirty = true;
}

void Editor::ClearSelection() {
  DropSelection();
  RefreshDirty();
}

void Editor::SelectAll() {
  if (Buffer.Length() == 0)
    return;
  Doc_.SetAnchor(0);
  StatusDirty = true;
  MoveCursor(AppendPosition() - 1);
}

void Editor::SelectBytes(int64_t first, int64_t last) {
  MoveToByte(first);
  Doc_.SetAnchor(last);
  StatusDirty = true;
  RefreshDirty();
}
