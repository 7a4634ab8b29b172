#include "Editor.h"

#include "Positions.h"

#include <algorithm>

Editor::Editor(EditorView& view, Document& document) : View(view), Doc_(document) { Doc_.SetViewer(this); }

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

void Editor::SetByteOrder(ByteOrder order) {
  if (!Drawing_.SetByteOrder(order))
    return;
  StatusDirty = true;
  RefreshDirty();
}

void Editor::SetCharEncoding(CharEncoding encoding) {
  if (!Drawing_.SetCharEncoding(encoding))
    return;
  TablesDirty = StatusDirty = true;
  RefreshDirty();
}

namespace {

int RowsThatFit(const EditorView& view, int charHeight) {
  return RowsInPaneHeight(view.DataTableHeightPx(), std::max(charHeight, 1));
}

} // namespace

void Editor::UpdateDocument() {
  View.EnableDocumentActions(Doc_.Actions());
  VisibleRows = RowsThatFit(View, CharHeight);
  LineCount = LineCountFor(Doc_.Length());
  ScrollMax = LineCount + VisibleRows - 2;
  SetScrollRange();
  SetTopLine(std::clamp(TopLine_, 0, LineCount - 1));
  SetCursor(std::clamp<int64_t>(Doc_.Cursor(), 0, int64_t{LineCount} * NibblesPerLine - 1));
  RefreshAll();
  ApplyLayout();
}

// The thumb's highest position: the maximum less the page, plus one.
// A range that grew lets the thumb reach the view's first line again.
void Editor::SetScrollRange() {
  View.SetScrollBar(std::max(ScrollMax - ScrollPage + 1, 0), ScrollPage);
  View.SetScrollPos(TopLine_);
}

void Editor::RefreshAll() {
  DrawTables();
  UpdateStatus();
  View.SetScrollPos(TopLine_);
  ScrollDirty = false;
}

void Editor::RefreshDirty() {
  if (TablesDirty)
    DrawTables();
  if (StatusDirty)
    UpdateStatus();
  if (ScrollDirty) {
    View.SetScrollPos(TopLine_);
    ScrollDirty = false;
  }
}

void Editor::ApplyLayout() {
  VisibleRows = RowsThatFit(View, CharHeight);
  const int32_t rows = std::max(VisibleRows, 1);
  ScrollPage = std::max(std::min(rows, ScrollMax + 1), 1);
  SetScrollRange();
  DrawTables();
}

void Editor::DrawTables() {
  if (!View.IsBuilt())
    return; // TablesDirty stays set: the first draw after showing does the work
  Drawing_.DrawPage(Page());
  TablesDirty = false;
}

void Editor::UpdateStatus() {
  Drawing_.ShowCursor(Page());
  StatusDirty = false;
  Doc_.AnnounceCursorShown();
}

void Editor::DropSelection() {
  if (Doc_.DropAnchor())
    StatusDirty = true;
}

// --- the cursor and the first line ---------------------------------------------

void Editor::MoveCursor(int64_t target) { FollowCursor(Doc_.Cursor(), target); }

void Editor::FollowCursor(int64_t from, int64_t target) {
  const int64_t lastLine = std::max(LineCount - 1, 0);
  const int64_t oldLine = LineOfNibble(from);
  const int newNibble = NibbleInLine(target);
  const int64_t newLine = LineOfNibble(target);
  const int64_t line = std::clamp<int64_t>(newLine, 0, lastLine);

  // A jump of more than one line moves the view along while the cursor is on
  // screen, so the cursor keeps its screen row; the distance is taken before
  // clamping, so Page Down at the end still scrolls the last line up.
  const int64_t d = newLine - oldLine;
  int64_t top = TopLine_;
  if ((d > 1 || d < -1) && TopLine_ <= oldLine && oldLine < int64_t{TopLine_} + VisibleRows)
    top += d;
  top = std::clamp<int64_t>(top, 0, lastLine);
  top = std::min(std::max(top, line - VisibleRows + 1), line); // keep the cursor's line on screen

  SetTopLine(top);
  SetCursor(line * NibblesPerLine + newNibble);
  RefreshDirty();
}

void Editor::ScrollTo(int64_t line) {
  SetTopLine(std::clamp<int64_t>(line, 0, std::max(LineCount - 1, 0)));
  RefreshDirty();
}

void Editor::PlaceCursor(int64_t nibble) {
  SetCursor(nibble);
  UpdateStatus();
}
