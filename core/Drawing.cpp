// Drawing the page and placing the cursor highlight.
#include "Editor.h"

#include "Positions.h"
#include "ValueReadings.h"

#include <algorithm>

void Editor::DrawTables() {
  if (!View.IsBuilt())
    return; // TablesDirty stays set: the first draw after showing does the work
  // Only the page's bytes are copied out, so drawing never moves the gap.
  const int64_t first = int64_t{TopLine} * BytesPerLine;
  const int64_t count =
      std::clamp<int64_t>(Buffer_.Length() - first, 0, int64_t{std::max(VisibleRows, 0)} * BytesPerLine);
  PageBytes.resize(size_t(count));
  Buffer_.Read(first, count, PageBytes.data());
  RenderPage(PageBytes.data(), count, TopLine, VisibleRows, Page);
  View.SetPaneText(Pane::Addr, Page.Addr);
  View.SetPaneText(Pane::Data, Page.Data);
  View.SetPaneText(Pane::Char, Page.Char);
  View.RepaintDataTable();
  TablesDirty = false;
}

namespace {

// Selects the single character at position x, leaving the caret before it.
void Highlight(EditorView& view, Pane pane, int x) { view.SelectInPane(pane, x + 1, -1); }

} // namespace

void Editor::UpdateStatus() {
  const int nibble = NibbleInLine(Cursor);
  const int64_t row = LineOfNibble(Cursor) - TopLine;
  const int hexColumn = HexColumnOfNibble(nibble);

  // The ruler marks the column even while the cursor's row is off screen.
  Highlight(View, Pane::Ruler, hexColumn);
  if (row >= 0 && row < VisibleRows) {
    const int r = static_cast<int>(row);
    Highlight(View, Pane::Data, r * HexRowStride + hexColumn);
    // The whole address with its line break, caret at the start of the row.
    View.SelectInPane(Pane::Addr, r * AddrRowStride + AddrRowStride, -AddrRowStride);
    Highlight(View, Pane::Char, r * CharRowStride + CharColumnOfByte(nibble / 2));
  } else {
    View.SelectInPane(Pane::Data, 0, 0);
    View.SelectInPane(Pane::Addr, 0, 0);
    View.SelectInPane(Pane::Char, 0, 0);
  }

  // The panels read at most ten bytes, copied out from either side of the gap.
  unsigned char values[10];
  const int64_t at = Cursor / 2;
  const int64_t available = at < 0 ? 0 : std::clamp<int64_t>(Buffer_.Length() - at, 0, int64_t{sizeof values});
  Buffer_.Read(at, available, values);
  const PanelTexts panels = ReadValues(values, int32_t(available), 0, DecimalSeparator, Order);
  for (int panel = PanelCount - 1; panel >= 0; --panel)
    View.SetPanelText(panel, panels[panel]);
  ShowSelection();
  StatusDirty = false;
}

// The part of the selection on the page, whatever its size, and the state
// line beside the panes.
void Editor::ShowSelection() {
  const std::optional<ByteRange> selection = Selection();
  const int64_t pageFirst = int64_t{TopLine} * BytesPerLine;
  const int64_t pageEnd = pageFirst + int64_t{std::max(VisibleRows, 0)} * BytesPerLine;
  int first = 0, count = 0;
  if (selection && selection->First < pageEnd && selection->Last >= pageFirst) {
    const int64_t from = std::max(selection->First, pageFirst);
    const int64_t to = std::min(selection->Last + 1, pageEnd);
    first = int(from - pageFirst);
    count = int(to - from);
  }
  View.ShowPageSelection(first, count);
  View.ShowEditState({Modified_, InsertMode_, selection});
}
