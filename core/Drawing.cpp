// Drawing the page and placing the cursor highlight.
#include "Editor.h"

#include "Positions.h"
#include "ValueReadings.h"

#include <algorithm>

void Editor::DrawTables() {
  if (!View.IsBuilt())
    return; // TablesDirty stays set: the first draw after showing does the work
  RenderPage(Buffer.Data, Buffer.Length, TopLine, VisibleRows, Page, Decoder.get());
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
  const int count = int(std::clamp<int64_t>(int64_t{Buffer.Length} - lineStart, 0, BytesPerLine));
  if (!Decoder || byteInLine >= count)
    return {CharColumnOfByte(byteInLine), CharColumnOfByte(byteInLine)};
  const LineChar c = Decoder->CharAt(Buffer.Data + lineStart, count, byteInLine);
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

  const PanelTexts panels = ReadValues(Buffer.Data, Buffer.Length, Cursor / 2, DecimalSeparator, Order);
  for (int panel = PanelCount - 1; panel >= 0; --panel)
    View.SetPanelText(panel, panels[panel]);
  StatusDirty = false;
}
