#pragma once
// The document and what the window shows of it.
//
// Every operation changes a few integers (Cursor, TopLine, ...), raises the
// dirty flags for what must be redrawn, and asks for a refresh, which redraws
// only what the flags name: panes first, then highlight and value panels,
// then the scroll bar.

#include "AutoList.h"
#include "CharDecoding.h"
#include "EditHistory.h"
#include "EditorView.h"
#include "RowFormat.h"
#include "ValueReadings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class Editor {
public:
  explicit Editor(EditorView& view) : View(view) {}

  // --- state ---------------------------------------------------------------
  // The document, the cursor and the first line shown are read here and
  // changed only by the operations below, which keep the dirty flags true.
  const AutoList& Buffer = Buffer_;
  const bool& Modified = Modified_; // the bytes differ from the file last loaded or saved
  const int64_t& Cursor = Cursor_;  // nibbles: line * 32 + nibble-in-line
  const int32_t& TopLine = TopLine_;

  int CharHeight = 0; // pixel height of a text row
  int CharWidth = 0;  // pixel width of a character cell
  int VisibleRows = 0;
  int32_t LineCount = 0;
  bool TablesDirty = false;
  bool ScrollDirty = false;
  bool StatusDirty = false;
  // The scroll bar as last set: its maximum (the highest position it can
  // reach is ScrollMax - ScrollPage + 1) and its page, which is also the
  // Page Up / Page Down step.
  int32_t ScrollMax = 0;
  int32_t ScrollPage = 0;
  char DecimalSeparator = '.';
  // How the value panels read the bytes at the cursor.
  const ByteOrder& Order = Order_;

  // A window holds a document once its buffer has been allocated; an empty
  // file loads without allocating, so the window stays free.
  bool HoldsDocument() const { return Buffer_.Data != nullptr; }
  int64_t AppendPosition() const { return int64_t{Buffer_.Length} * 2; }

  // --- the document as a whole -----------------------------------------------
  // A freshly loaded document, or the empty one a window starts with: the
  // bytes replace the buffer, the view and the cursor go back to the start,
  // everything is redrawn, and nothing is modified.
  void TakeDocument(AutoList&& bytes);
  // Close: releases the buffer and redraws the empty document.
  void CloseDocument();
  // The bytes are now what the file holds.
  void MarkSaved();
  // The user chose to drop the changes.
  void DiscardChanges();
  // Brings back edits that were never saved: replay changes the loaded bytes
  // and rebuilds the history, and gives the cursor to show, if any. The
  // document is then shown afresh, modified unless the replay ended where
  // it began.
  void Restore(const std::function<std::optional<int64_t>(AutoList&, EditHistory&)>& replay);

  // --- refresh -----------------------------------------------------------------
  // After the length changed: actions, line count, scroll range, clamps, full redraw.
  void UpdateDocument();
  void RefreshAll();
  void RefreshDirty();
  void UpdateScrollPos();
  // After every resize: rows that fit, page step, panes.
  void ApplyLayout();

  // Reads the value panels in the other byte order from now on.
  void SetByteOrder(ByteOrder order);
  // Shows the character pane in an encoding from now on (see RenderPage).
  void SetCharEncoding(CharEncoding encoding);
  CharEncoding CharPaneEncoding() const { return Decoder ? Decoder->Encoding() : CharEncoding::Ascii; }

  // --- rendering ------------------------------------------------------------
  void DrawTables();
  void UpdateStatus();

  // --- movement and input -----------------------------------------------------
  void MoveCursor(int64_t target);
  // To the high nibble of a byte (the append position included), the view
  // following as MoveCursor makes it: Go to and Find land here.
  void MoveToByte(int64_t byteOffset) { MoveCursor(byteOffset * 2); }
  void ScrollTo(int64_t line);
  // A click at a pixel of the hex pane, or of the character pane, which puts
  // the cursor on the high nibble of the byte there.
  void PointToCursor(int xPx, int yPx, Pane pane = Pane::Data);
  void DataTableKeyDown(int virtualKey, bool ctrl);
  // Wheel rotation in eighths of a degree (120 a notch); partial notches from
  // smooth wheels and touchpads add up.
  void MouseWheel(int angleDelta);

  // --- editing ------------------------------------------------------------
  void EnterNibble(int value);
  void DeleteByte(int virtualKey);
  // Writes count bytes (at most 16: a value) over the document from the
  // cursor's byte on, growing it at the end where needed, as one undo step;
  // the cursor stays and the panels read the new bytes. False, with nothing
  // changed, where no byte can be written (past the append position). Throws
  // std::bad_alloc, with the document unchanged, when growing finds no memory.
  bool WriteBytes(const unsigned char* bytes, int count);
  // One step back or forward along the history: the bytes change, the
  // cursor goes where it was before (undo) or after (redo) that step, and the
  // page is redrawn. Nothing when there is nothing to undo or redo. Throws
  // std::bad_alloc, with everything as it was, when a byte to put back finds
  // no memory.
  void Undo();
  void Redo();
  // Every step made, undone or redone, as it happens: the journal of
  // unsaved edits keeps them.
  std::function<void(const HistoryEvent&)> OnHistoryEvent;
  // Just before the bytes change: whoever reads them elsewhere finishes first.
  std::function<void()> OnBeforeEdit;

private:
  friend struct EditorTestAccess; // tests and benchmarks set up states directly

  // The one door for each rule: a new first line redraws everything, a new
  // cursor position redraws the highlight and the value panels.
  void SetTopLine(int64_t line);
  void SetCursor(int64_t position);
  int RowsThatFit() const; // whole rows in the hex pane's height
  void SetScrollRange();
  std::pair<int, int> CharColumnsAtCursor();
  void Recorded(HistoryAction action, const EditStep& step);
  void BeforeEdit() {
    if (OnBeforeEdit)
      OnBeforeEdit();
  }
  void ShowAfterHistoryMove(int64_t cursor);
  // The one rule for Modified: the history stands away from the point where
  // the bytes were last loaded or saved.
  void FollowSavedPoint();
  void ForgetHistory();

  EditorView& View;
  AutoList Buffer_;
  EditHistory History;
  bool Modified_ = false;
  int64_t Cursor_ = 0;
  int32_t TopLine_ = 0;
  ByteOrder Order_ = ByteOrder::LittleEndian;
  PageTexts Page;                       // reused between draws
  std::unique_ptr<LineDecoder> Decoder; // none for ASCII
  int WheelRemainder = 0;
};
