/*
 * Turns keys, clicks, drags and the wheel into cursor and selection changes on the editor's
 * document. Cursor positions count nibbles, so a byte offset is half of one. Pixels become nibbles
 * through NibbleAtPoint, and keys go through MapKey to either a document edit or a target nibble
 * that the editor's MoveCursor settles. A selection is the document's anchor byte together with
 * the cursor; a move without Shift drops it first.
 */
#include "Navigator.h"

#include "KeyMap.h"
#include "Positions.h"

#include <algorithm>

// The line is not clamped to the document: a click below the last line
// rests there, showing no values and taking no input.
int64_t Navigator::NibbleAtPoint(int xPx, int yPx, Pane pane) const {
  // Before the view has any sizes, no cell can be computed, so -1 tells callers to ignore the
  // point.
  if (Ed.VisibleRows < 1 || Ed.CharWidth < 1 || Ed.CharHeight < 1)
    return -1;
  const int columns = pane == Pane::Char ? CharRowChars : HexRowChars;
  // Points in the margin or past the last cell clamp to the nearest column or row.
  const int column = std::clamp((xPx - TextMarginPx) / Ed.CharWidth, 0, columns - 1);
  const int row = std::clamp((yPx - TextMarginPx) / Ed.CharHeight, 0, Ed.VisibleRows - 1);
  const int nibble = pane == Pane::Char ? 2 * ByteOfCharColumn(column) : NibbleOfHexColumn(column);
  // For example, row 2 with TopLine 10 and nibble 3 gives 12 * NibblesPerLine + 3.
  return (int64_t{row} + Ed.TopLine) * NibblesPerLine + nibble;
}

void Navigator::PointToCursor(int xPx, int yPx, Pane pane) {
  const int64_t nibble = NibbleAtPoint(xPx, yPx, pane);
  if (nibble >= 0) // else no whole row to click on
    Ed.PlaceCursor(nibble);
}

bool Navigator::IsSelectedAt(int xPx, int yPx, Pane pane) const {
  const int64_t nibble = NibbleAtPoint(xPx, yPx, pane);
  const std::optional<ByteRange> selection = Doc.Selection();
  // The clicked nibble counts as selected when its byte lies in First ... Last, both ends
  // included.
  return nibble >= 0 && selection && nibble / 2 >= selection->First && nibble / 2 <= selection->Last;
}

void Navigator::KeyDown(int virtualKey, bool ctrl, bool shift) {
  const KeyAction action = MapKey(virtualKey, ctrl);
  const int64_t cursor = Doc.Cursor();
  const int64_t page = int64_t{NibblesPerLine} * Ed.ScrollPage;
  const int64_t lineStart = cursor - NibbleInLine(cursor);
  int64_t target = 0;
  switch (action.Command) {
  case KeyCommand::None: return;
  case KeyCommand::Backspace: Doc.DeleteByte(true); return;
  case KeyCommand::Delete: Doc.DeleteByte(false); return;
  case KeyCommand::Nibble: return Ed.EnterNibble(action.NibbleValue);
  case KeyCommand::ClearSelection: return ClearSelection();
  case KeyCommand::ToggleInsertMode: return Doc.ToggleInsertMode();
  case KeyCommand::PageUp: target = cursor - page; break;
  case KeyCommand::PageDown: target = cursor + page; break;
  // LineEnd lands on the low nibble of the line's last byte.
  case KeyCommand::LineEnd: target = lineStart + NibblesPerLine - 1; break;
  case KeyCommand::LineStart: target = lineStart; break;
  case KeyCommand::Left: target = cursor - 1; break;
  case KeyCommand::Up: target = cursor - NibblesPerLine; break;
  case KeyCommand::Right: target = cursor + 1; break;
  case KeyCommand::Down: target = cursor + NibblesPerLine; break;
  case KeyCommand::DocumentStart: target = 0; break;
  // One nibble before the append position.
  case KeyCommand::DocumentEnd: target = Doc.AppendPosition() - 1; break;
  }
  // A movement: with Shift it selects from where the first such move began.
  if (!shift) {
    Ed.DropSelection();
  } else if (!Doc.HasAnchor()) {
    // The anchor is the byte the cursor stood on before this first selecting move.
    Doc.SetAnchor(cursor / 2);
    Ed.StatusDirty = true;
  }
  Ed.MoveCursor(target);
}

void Navigator::MousePress(int xPx, int yPx, bool shift) {
  if (shift) {
    // An existing anchor is kept; otherwise the anchor goes on the cursor's byte before the click
    // moves the cursor.
    Doc.SetAnchor(Doc.HasAnchor() ? Doc.AnchorByte() : Doc.Cursor() / 2);
    PointToCursor(xPx, yPx);
    return;
  }
  Ed.DropSelection();
  PointToCursor(xPx, yPx);
  // The anchor is set after the cursor has moved, so it lands on the clicked byte.
  Doc.SetAnchor(Doc.Cursor() / 2, true);
}

void Navigator::MouseDrag(int xPx, int yPx) {
  PointToCursor(xPx, yPx);
  if (Doc.AwaitsDrag() && Doc.Cursor() / 2 != Doc.AnchorByte())
    Doc.StartDrag(); // from now on the drag selects, even back on the anchor's byte
}

void Navigator::MouseWheel(int angleDelta) {
  constexpr int Notch = 120;
  constexpr int NibblesPerNotch = 4 * NibblesPerLine;
  WheelRemainder += angleDelta;
  // For example, deltas of 60 and then 90 add up to 150: one notch moves the cursor, and 30 waits.
  const int notches = WheelRemainder / Notch; // toward zero: a partial notch waits
  if (notches == 0)
    return;
  WheelRemainder -= notches * Notch;
  Ed.DropSelection();
  // Rolling away from the user (positive) moves toward the start.
  Ed.MoveCursor(Doc.Cursor() - int64_t{notches} * NibblesPerNotch);
}

void Navigator::MoveToByte(int64_t byteOffset) {
  Ed.DropSelection();
  // Doubling the byte offset gives its high nibble.
  Ed.MoveCursor(byteOffset * 2);
}

void Navigator::ClearSelection() {
  Ed.DropSelection();
  Ed.RefreshDirty();
}

void Navigator::SelectAll() {
  // An empty document has no byte to anchor on.
  if (Doc.Length() == 0)
    return;
  Doc.SetAnchor(0);
  Ed.StatusDirty = true;
  Ed.MoveCursor(Doc.AppendPosition() - 1);
}

void Navigator::SelectBytes(int64_t first, int64_t last) {
  // MoveToByte drops any selection, so the anchor has to be set after it.
  MoveToByte(first);
  Doc.SetAnchor(last);
  Ed.StatusDirty = true;
  Ed.RefreshDirty();
}
