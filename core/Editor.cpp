#include "Editor.h"

#include "Positions.h"

#include <algorithm>

Editor::Editor(EditorView& view, Document& document)
    : Buffer(document.Buffer_), Modified(document.Modified_), Cursor(document.Cursor_), View(view), Doc_(document) {
  Doc_.SetViewer(this);
}

Editor::~Editor() { Doc_.SetViewer(nullptr); }

void Editor::SetTopLine(int64_t line) {
  if (line == TopLine_)
    return;
  TopLine_ = static_cast<int32_t>(line);
  TablesDirty = ScrollDirty = StatusDirty = true;
}

void Editor::SetCursor(int64_t position) {
  if (position == Doc_.Cursor())
    return;
  Doc_.SetCursor(position);
  StatusDirty = true;
}

void Editor::ShowDocumentActions() { View.EnableDocumentActions(Doc_.Actions()); }

void Editor::SetByteOrder(ByteOrder order) {
  if (order == Order_)
    return;
  Order_ = order;
  StatusDirty = true;
  RefreshDirty();
}

void Editor::SetCharEncoding(CharEncoding encoding) {
  if (encoding == CharPaneEncoding())
    return;
  Decoder = encoding == CharEncoding::Ascii ? nullptr : std::make_unique<LineDecoder>(encoding);
  TablesDirty = StatusDirty = true;
  RefreshDirty();
}

void Editor::UpdateDocument() {
  ShowDocumentActions();
  VisibleRows = RowsThatFit();
  LineCount = LineCountFor(Buffer.Length());
  ScrollMax = LineCount + VisibleRows - 2;
  SetScrollRange();
  SetTopLine(std::clamp(TopLine_, 0, LineCount - 1));
  SetCursor(std::clamp<int64_t>(Cursor, 0, int64_t{LineCount} * NibblesPerLine - 1));
  RefreshAll();
  ApplyLayout();
}

int Editor::RowsThatFit() const { return RowsInPaneHeight(View.DataTableHeightPx(), std::max(CharHeight, 1)); }

// The thumb's highest position: the maximum less the page, plus one.
// A range that grew lets the thumb reach the view's first line again.
void Editor::SetScrollRange() {
  View.SetScrollBar(std::max(ScrollMax - ScrollPage + 1, 0), ScrollPage);
  View.SetScrollPos(TopLine_);
}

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
  View.SetScrollPos(TopLine_);
  ScrollDirty = false;
}

void Editor::ApplyLayout() {
  VisibleRows = RowsThatFit();
  const int32_t rows = std::max(VisibleRows, 1);
  ScrollPage = std::max(std::min(rows, ScrollMax + 1), 1);
  SetScrollRange();
  DrawTables();
}
