// Cursor movement, scrolling, clicks, keys and the wheel.
#include "Editor.h"

#include "KeyMap.h"
#include "Positions.h"

#include <algorithm>

void Editor::MoveCursor(int64_t target) { FollowCursor(Cursor, target); }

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
  int64_t top = TopLine;
  if ((d > 1 || d < -1) && TopLine <= oldLine && oldLine < int64_t{TopLine} + VisibleRows)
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

namespace {

// The nibble under a pixel of the hex or the character pane as the view
// stands, or -1 while no whole row can be clicked on. The line is not
// clamped to the document.
int64_t NibbleAtPoint(const Editor& ed, int xPx, int yPx, Pane pane) {
  if (ed.VisibleRows < 1 || ed.CharWidth < 1 || ed.CharHeight < 1)
    return -1;
  const int columns = pane == Pane::Char ? CharRowChars : HexRowChars;
  const int column = std::clamp((xPx - TextMarginPx) / ed.CharWidth, 0, columns - 1);
  const int row = std::clamp((yPx - TextMarginPx) / ed.CharHeight, 0, ed.VisibleRows - 1);
  const int nibble = pane == Pane::Char ? 2 * ByteOfCharColumn(column) : NibbleOfHexColumn(column);
  return (int64_t{row} + ed.TopLine) * NibblesPerLine + nibble;
}

} // namespace

void Editor::PointToCursor(int xPx, int yPx, Pane pane) {
  const int64_t nibble = NibbleAtPoint(*this, xPx, yPx, pane);
  if (nibble < 0)
    return; // no whole row to click on
  // A click below the last line rests there, showing no values and taking no input.
  SetCursor(nibble);
  UpdateStatus();
}

bool Editor::IsSelectedAt(int xPx, int yPx, Pane pane) const {
  const int64_t nibble = NibbleAtPoint(*this, xPx, yPx, pane);
  const std::optional<ByteRange> selection = Selection();
  return nibble >= 0 && selection && nibble / 2 >= selection->First && nibble / 2 <= selection->Last;
}

void Editor::MoveToByte(int64_t byteOffset) {
  DropSelection();
  MoveCursor(byteOffset * 2);
}

void Editor::KeyDown(int virtualKey, bool ctrl, bool shift) {
  const KeyAction action = MapKey(virtualKey, ctrl);
  const int64_t page = int64_t{NibblesPerLine} * ScrollPage;
  const int64_t lineStart = Cursor - NibbleInLine(Cursor);
  int64_t target = 0;
  switch (action.Command) {
  case KeyCommand::None: return;
  case KeyCommand::Backspace: return DeleteByte(VkBack);
  case KeyCommand::Delete: return DeleteByte(VkDelete);
  case KeyCommand::Nibble: return EnterNibble(action.NibbleValue);
  case KeyCommand::ClearSelection: return ClearSelection();
  case KeyCommand::ToggleInsertMode: return Doc_.ToggleInsertMode();
  case KeyCommand::PageUp: target = Cursor - page; break;
  case KeyCommand::PageDown: target = Cursor + page; break;
  case KeyCommand::LineEnd: target = lineStart + NibblesPerLine - 1; break;
  case KeyCommand::LineStart: target = lineStart; break;
  case KeyCommand::Left: target = Cursor - 1; break;
  case KeyCommand::Up: target = Cursor - NibblesPerLine; break;
  case KeyCommand::Right: target = Cursor + 1; break;
  case KeyCommand::Down: target = Cursor + NibblesPerLine; break;
  case KeyCommand::DocumentStart: target = 0; break;
  case KeyCommand::DocumentEnd: target = AppendPosition() - 1; break;
  }
  // A movement: with Shift it selects from where the first such move began.
  if (!shift) {
    DropSelection();
  } else if (!Doc_.HasAnchor()) {
    Doc_.SetAnchor(Cursor / 2);
    StatusDirty = true;
  }
  MoveCursor(target);
}

void Editor::MousePress(int xPx, int yPx, bool shift) {
  if (shift) {
    Doc_.SetAnchor(Doc_.HasAnchor() ? Doc_.AnchorByte() : Cursor / 2);
    PointToCursor(xPx, yPx);
    return;
  }
  DropSelection();
  PointToCursor(xPx, yPx);
  Doc_.SetAnchor(Cursor / 2, true);
}

void Editor::MouseDrag(int xPx, int yPx) {
  PointToCursor(xPx, yPx);
  if (Doc_.AwaitsDrag() && Cursor / 2 != Doc_.AnchorByte())
    Doc_.StartDrag(); // from now on the drag selects, even back on the anchor's byte
}

void Editor::MouseWheel(int angleDelta) {
  constexpr int Notch = 120;
  constexpr int NibblesPerNotch = 4 * NibblesPerLine;
  WheelRemainder += angleDelta;
  const int notches = WheelRemainder / Notch; // toward zero: a partial notch waits
  if (notches == 0)
    return;
  WheelRemainder -= notches * Notch;
  DropSelection();
  // Rolling away from the user (positive) moves toward the start.
  MoveCursor(Cursor - int64_t{notches} * NibblesPerNotch);
}
