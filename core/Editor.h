#pragma once
// The document and what the window shows of it.
//
// Every operation changes a few integers (Cursor, TopLine, ...), raises the
// dirty flags for what must be redrawn, and asks for a refresh, which redraws
// only what the flags name: panes first, then highlight and value panels,
// then the scroll bar.

#include "AutoList.h"
#include "EditorView.h"
#include "RowFormat.h"

#include <cstdint>

class Editor {
public:
  explicit Editor(EditorView& view) : View(view) {}

  // --- state -----------------------------------------------------------
  AutoList Buffer;
  int CharHeight = 0; // pixel height of a text row
  int CharWidth = 0;  // pixel width of a character cell
  int VisibleRows = 0;
  int32_t LineCount = 0;
  bool TablesDirty = false;
  bool ScrollDirty = false;
  bool StatusDirty = false;
  bool Modified = false;
  int64_t Cursor = 0; // nibbles: line * 32 + nibble-in-line
  int32_t TopLine = 0;
  // The scroll bar as last set: its maximum (the highest position it can
  // reach is ScrollMax - ScrollPage + 1) and its page, which is also the
  // Page Up / Page Down step.
  int32_t ScrollMax = 0;
  int32_t ScrollPage = 0;
  char DecimalSeparator = '.';

  // A window holds a document once its buffer has been allocated; an empty
  // file loads without allocating, so the window stays free.
  bool HoldsDocument() const { return Buffer.Data != nullptr; }
  int64_t AppendPosition() const { return int64_t{Buffer.Length} * 2; }

  // --- document and refresh ----------------------------------------------
  // After the length changed: actions, line count, scroll range, clamps, full redraw.
  void UpdateDocument();
  void RefreshAll();
  void RefreshDirty();
  void UpdateScrollPos();
  // After every resize: rows that fit, page step, panes.
  void ApplyLayout();
  // A freshly loaded document: view and cursor back to the start.
  void ResetView();
  // Close: releases the buffer and redraws the empty document.
  void CloseDocument();

  // --- rendering ------------------------------------------------------------
  void DrawTables();
  void UpdateStatus();

  // --- movement and input -----------------------------------------------------
  void MoveCursor(int64_t target);
  void ScrollTo(int64_t line);
  void PointToCursor(int xPx, int yPx);
  void DataTableKeyDown(int virtualKey, bool ctrl);
  // Wheel rotation in eighths of a degree (120 a notch); partial notches from
  // smooth wheels and touchpads add up.
  void MouseWheel(int angleDelta);

  // --- editing ------------------------------------------------------------
  void EnterNibble(int value);
  void DeleteByte(int virtualKey);

private:
  int RowsThatFit() const; // whole rows in the hex pane's height
  void SetScrollRange();

  EditorView& View;
  PageTexts Page; // reused between draws
  int WheelRemainder = 0;
};
