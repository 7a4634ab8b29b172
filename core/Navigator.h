#pragma once
// Where keys, clicks, the wheel and the commands that jump or select put
// the cursor and the selection. The digits and deletes the pane takes go on
// to the document as edits; the view follows through the editor.

#include "Editor.h"

#include <cstdint>

class Navigator {
public:
  explicit Navigator(Editor& editor) : Ed(editor), Doc(editor.Doc()) {}

  // A key of the document: the window's DataTableKeyDown hands every key the
  // hex pane gets here. Shift with a movement key moves the cursor as
  // without it and selects from where the cursor stood before the first
  // such move.
  void KeyDown(int virtualKey, bool ctrl, bool shift = false);
  // The left button: a press puts the cursor on the digit under the
  // pointer and the anchor on its byte (with Shift, the anchor stays);
  // a drag selects once the cursor has left the anchor's byte.
  void MousePress(int xPx, int yPx, bool shift);
  void MouseDrag(int xPx, int yPx);
  // Wheel rotation in eighths of a degree (120 a notch); partial notches from
  // smooth wheels and touchpads add up.
  void MouseWheel(int angleDelta);
  // A click at a pixel of the hex pane, or of the character pane, which puts
  // the cursor on the high nibble of the byte there. It takes pixels and
  // works out cells, so that the core's tests can click without widgets.
  void PointToCursor(int xPx, int yPx, Pane pane = Pane::Data);
  // Whether the byte under a pixel of the hex or the character pane is
  // selected: a right click there keeps the selection for the menu it opens.
  bool IsSelectedAt(int xPx, int yPx, Pane pane) const;

  // To the high nibble of a byte (the append position included), the view
  // following as MoveCursor makes it, with nothing selected: Go to lands here.
  void MoveToByte(int64_t byteOffset);
  // Every byte: the anchor on the first, the cursor where Ctrl+End puts it.
  void SelectAll();
  // Bytes first ... last with the cursor on the high nibble of first, the
  // view following as MoveCursor makes it: a Find hit.
  void SelectBytes(int64_t first, int64_t last);
  void ClearSelection();

private:
  // The nibble under a pixel as the view stands, or -1 while no whole row
  // can be clicked on.
  int64_t NibbleAtPoint(int xPx, int yPx, Pane pane) const;

  Editor& Ed;
  Document& Doc;
  int WheelRemainder = 0;
};
