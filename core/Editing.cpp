// Overwriting nibbles, appending and deleting bytes.
#include "Editor.h"

#include "KeyMap.h"
#include "Positions.h"

#include <cstring>

void Editor::EnterNibble(int value) {
  if (Cursor < 0 || Cursor > AppendPosition())
    return; // past the append position nothing can be typed
  if (Cursor == AppendPosition()) {
    if (Buffer_.Length == Buffer_.Capacity)
      GrowBuffer(Buffer_, AppendGrowth(Buffer_.Capacity)); // throws with the document unchanged
    Buffer_.Data[Buffer_.Length] = 0;
    ++Buffer_.Length;
    Modified_ = true; // before any redraw, which could fail with the byte already there
    // The first byte enables the document actions; a full line adds an append line.
    if (Buffer_.Length == 1 || Buffer_.Length % BytesPerLine == 0)
      UpdateDocument();
  }
  Modified_ = true;

  const int64_t offset = Cursor / 2;
  unsigned char& byte = Buffer_.Data[offset];
  const bool lowNibble = Cursor % 2 != 0;
  byte = lowNibble ? (byte & 0xF0) | value : (byte & 0x0F) | (value << 4);

  // Patch the two affected cells instead of redrawing the page.
  const int64_t row = LineOfNibble(Cursor) - TopLine;
  if (row >= 0 && row < VisibleRows) {
    View.ReplacePaneChar(Pane::Data, int(row), HexColumnOfNibble(NibbleInLine(Cursor)), HexDigits[value]);
    View.ReplacePaneChar(Pane::Char, int(row), CharColumnOfByte(int(offset % BytesPerLine)), ShownChar(byte));
  }
  MoveCursor(Cursor + 1);
}

void Editor::DeleteByte(int virtualKey) {
  const int64_t end = AppendPosition();
  int64_t index;
  if (virtualKey == VkDelete && Cursor >= 0 && Cursor < end)
    index = Cursor / 2;
  else if (virtualKey == VkBack && Cursor >= 2 && Cursor < end + 2)
    index = Cursor / 2 - 1;
  else
    return;

  std::memmove(Buffer_.Data + index, Buffer_.Data + index + 1, size_t(Buffer_.Length - index - 1));
  --Buffer_.Length;
  Modified_ = true; // before any redraw, which could fail with the byte already gone
  if (virtualKey == VkBack)
    MoveCursor(Cursor - 2); // same nibble of the same byte value
  if (Buffer_.Length % BytesPerLine == 15)
    UpdateDocument(); // a line has just disappeared
  RefreshAll();
}
