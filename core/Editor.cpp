#include "Editor.h"

#include "Positions.h"

#include <algorithm>

void Editor::UpdateDocument() {
  View.EnableDocumentActions(Buffer.Length != 0);
  VisibleRows = RowsThatFit();
  LineCount = LineCountFor(Buffer.Length);
  ScrollMax = LineCount + VisibleRows - 2;
  SetScrollRange();

  const int32_t top = std::clamp(TopLine, 0, LineCount - 1);
  if (top != TopLine) {
    TopLine = top;
    TablesDirty = ScrollDirty = StatusDirty = true;
  }
  const int64_t cursor = std::clamp<int64_t>(Cursor, 0, int64_t{LineCount} * NibblesPerLine - 1);
  if (cursor != Cursor) {
    Cursor = cursor;
    StatusDirty = true;
  }
  RefreshAll();
  ApplyLayout();
}

int Editor::RowsThatFit() const { return RowsInPaneHeight(View.DataTableHeightPx(), std::max(CharHeight, 1)); }

// The thumb's highest position: the maximum less the page, plus one.
void Editor::SetScrollRange() { View.SetScrollBar(std::max(ScrollMax - ScrollPage + 1, 0), ScrollPage); }

void Editor::RefreshAll() {
  DrawTables();
  UpdateStatus();
  UpdateScrollPos();
}

void Editor::RefreshDirty() {
  if (TablesDirty)
    DrawTables();
  if (StatusDirty)
    UpdateStatus();
  if (ScrollDirty)
    UpdateScrollPos();
}

void Editor::UpdateScrollPos() {
  View.SetScrollPos(TopLine);
  ScrollDirty = false;
}

void Editor::ApplyLayout() {
  VisibleRows = RowsThatFit();
  const int32_t rows = std::max(VisibleRows, 1);
  ScrollPage = std::max(std::min(rows, ScrollMax + 1), 1);
  SetScrollRange();
  DrawTables();
}

void Editor::ResetView() {
  if (TopLine != 0) {
    TopLine = 0;
    TablesDirty = ScrollDirty = StatusDirty = true;
  }
  if (Cursor != 0) {
    Cursor = 0;
    StatusDirty = true;
  }
}

void Editor::CloseDocument() {
  if (!HoldsDocument())
    return;
  Buffer.Release();
  UpdateDocument();
}
