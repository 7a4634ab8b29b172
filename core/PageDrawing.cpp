#include "PageDrawing.h"

#include "Positions.h"

#include <algorithm>

bool PageDrawing::SetByteOrder(ByteOrder order) {
  if (order == Order_)
    return false;
  Order_ = order;
  return true;
}

bool PageDrawing::SetCharEncoding(CharEncoding encoding) {
  if (encoding == Encoding())
    return false;
  Decoder = encoding == CharEncoding::Ascii ? nullptr : std::make_unique<LineDecoder>(encoding);
  return true;
}

void PageDrawing::DrawPage(PageSpan page) {
  // Only the page's bytes are copied out, so drawing never moves the gap.
  const GapBuffer& bytes = Doc.Bytes();
  const int64_t first = page.FirstByte();
  const int64_t count = page.ByteCount(bytes.Length());
  PageBytes.resize(size_t(count));
  bytes.Read(first, count, PageBytes.data());
  RenderPage(PageBytes.data(), count, page.TopLine, page.Rows, Texts, Decoder.get());
  View.SetPaneText(Pane::Addr, Texts.Addr);
  View.SetPaneText(Pane::Data, Texts.Data);
  View.SetPaneText(Pane::Char, Texts.Char);
  View.RepaintDataTable();
}

namespace {

// Selects the single character at position x, leaving the caret before it.
void Highlight(EditorView& view, Pane pane, int x) { view.SelectInPane(pane, x + 1, -1); }

} // namespace

// The cells of the character the cursor's byte belongs to: its own cell in
// ASCII, and all of a character's cells in another encoding.
std::pair<int, int> PageDrawing::CharColumnsAtCursor() const {
  const int64_t cursor = Doc.Cursor();
  const int byteInLine = NibbleInLine(cursor) / 2;
  const int64_t lineStart = LineOfNibble(cursor) * BytesPerLine;
  const int count = int(std::clamp<int64_t>(int64_t{Doc.Length()} - lineStart, 0, BytesPerLine));
  if (!Decoder || byteInLine >= count)
    return {CharColumnOfByte(byteInLine), CharColumnOfByte(byteInLine)};
  unsigned char line[BytesPerLine];
  Doc.Bytes().Read(lineStart, count, line); // without moving the gap
  const LineChar c = Decoder->CharAt(line, count, byteInLine);
  return {CharColumnOfByte(c.FirstByte), CharColumnOfByte(c.FirstByte + c.ByteCount - 1)};
}

void PageDrawing::ShowCursor(PageSpan page) {
  const int64_t cursor = Doc.Cursor();
  const int nibble = NibbleInLine(cursor);
  const int64_t row = LineOfNibble(cursor) - page.TopLine;
  const int hexColumn = HexColumnOfNibble(nibble);

  // The ruler marks the column even while the cursor's row is off screen.
  Highlight(View, Pane::Ruler, hexColumn);
  if (row >= 0 && row < page.Rows) {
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
  const int64_t at = cursor / 2;
  const int64_t available = at < 0 ? 0 : std::clamp<int64_t>(Doc.Length() - at, 0, int64_t{sizeof values});
  Doc.Bytes().Read(at, available, values);
  const PanelTexts panels = ReadValues(values, int32_t(available), 0, DecimalSeparator, Order_);
  for (int panel = PanelCount - 1; panel >= 0; --panel)
    View.SetPanelText(panel, panels[panel]);
  ShowSelection(page);
}

// The part of the selection on the page, whatever its size, and the state
// line beside the panes.
void PageDrawing::ShowSelection(PageSpan page) {
  const std::optional<ByteRange> selection = Doc.Selection();
  const int64_t pageFirst = page.FirstByte();
  const int64_t pageEnd = page.EndByte();
  int first = 0, count = 0;
  if (selection && selection->First < pageEnd && selection->Last >= pageFirst) {
    const int64_t from = std::max(selection->First, pageFirst);
    const int64_t to = std::min(selection->Last + 1, pageEnd);
    first = int(from - pageFirst);
    count = int(to - from);
  }
  View.ShowPageSelection(first, count);
  View.ShowEditState(Doc.State());
}

bool PageDrawing::PatchCells(const EditStep& step, bool typedDigit, PageSpan page) {
  if (Decoder)
    return false; // one byte may change how its neighbours decode: the page is drawn anew
  if (!typedDigit && step.Kind == StepKind::Append)
    return false; // a whole byte appended shows both its digits at once
  const int64_t row = step.ByteOffset / BytesPerLine - page.TopLine;
  if (row < 0 || row >= page.Rows)
    return true; // off the page: nothing shown to patch
  const int byteInLine = int(step.ByteOffset % BytesPerLine);
  const unsigned char value = step.NewByte;
  if (typedDigit) {
    const int nibble = NibbleInLine(step.CursorBefore);
    View.ReplacePaneChar(Pane::Data, int(row), HexColumnOfNibble(nibble),
                         HexDigits[nibble % 2 == 0 ? value >> 4 : value & 15]);
  } else {
    View.ReplacePaneChar(Pane::Data, int(row), HexColumnOfByte(byteInLine), HexDigits[value >> 4]);
    View.ReplacePaneChar(Pane::Data, int(row), HexColumnOfByte(byteInLine) + 1, HexDigits[value & 15]);
  }
  View.ReplacePaneChar(Pane::Char, int(row), CharColumnOfByte(byteInLine), ShownChar(value));
  return true;
}
