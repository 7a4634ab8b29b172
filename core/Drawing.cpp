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
      std::clamp<int64_t>(Buffer.Length() - first, 0, int64_t{std::max(VisibleRows, 0)} * BytesPerLine);
  PageBytes.resize(size_t(count));
  Buffer.Read(first, count, PageBytes.data());
  RenderPage(PageBytes.data(), count, TopLine, VisibleRows, Page, Decoder.get());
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

// The cells of the character the cursor's byte belongs to: its own cell in
// ASCII, and all of a character's cells in another encoding.
std::pair<int, int> Editor::CharColumnsAtCursor() {
  const int byteInLine = NibbleInLine(Cursor) / 2;
  const int64_t lineStart = LineOfNibble(Cursor) * BytesPerLine;
  const int count = int(std::clamp<int64_t>(int64_t{Buffer.Length()} - lineStart, 0, BytesPerLine));
  if (!Decoder || byteInLine >= count)
    return {CharColumnOfByte(byteInLine), CharColumnOfByte(byteInLine)};
  unsigned char line[BytesPerLine];
  Buffer.Read(lineStart, count, line); // without moving the gap
  const LineChar c = Decoder->CharAt(line, count, byteInLine);
  return {CharColumnOfByte(c.FirstByte), CharColumnOfByte(c.FirstByte + c.ByteCount - 1)};
}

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
    const auto [firstColumn, lastColumn] = CharColumnsAtCursor();
    View.SelectInPane(Pane::Char, r * CharRowStride + lastColumn + 1, firstColumn - lastColumn - 1);
  } else {
    View.SelectInPane(Pane::Data, 0, 0);
    View.SelectInPane(Pane::Addr, 0, 0);
    View.SelectInPane(Pane::Char, 0, 0);
  }

  // The panels read at most ten bytes, copied out from either side of the gap.
  unsigned char values[10];
  const int64_t at = Cursor / 2;
  const int64_t available = at < 0 ? 0 : std::clamp<int64_t>(Buffer.Length() - at, 0, int64_t{sizeof values});
  Buffer.Read(at, available, values);
  const PanelTexts panels = ReadValues(values, int32_t(available), 0, DecimalSeparator, Order);
  for (int panel = PanelCount - 1; panel >= 0; --panel)
    View.SetPanelText(panel, panels[panel]);
  ShowSelection();
  StatusDirty = false;
  Doc_.AnnounceCursorShown();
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
  View.ShowEditState({Modified, Doc_.InsertMode(), selection});
}
