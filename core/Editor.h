#pragma once
// The document and what the window shows of it.
//
// Every operation changes a few integers (Cursor, TopLine, ...), raises the
// dirty flags for what must be redrawn, and asks for a refresh, which redraws
// only what the flags name: panes first, then highlight and value panels,
// then the scroll bar.

#include "ByteBlock.h"
#include "CharDecoding.h"
#include "DocumentListener.h"
#include "EditHistory.h"
#include "EditorView.h"
#include "GapBuffer.h"
#include "RowFormat.h"
#include "ValueReadings.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Editor {
public:
  explicit Editor(EditorView& view) : View(view) {}

  // --- state ---------------------------------------------------------------
  // The document, the cursor and the first line shown are read here and
  // changed only by the operations below, which keep the dirty flags true.
  const GapBuffer& Buffer = Buffer_;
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
  bool HoldsDocument() const { return Buffer_.HoldsMemory(); }
  int64_t AppendPosition() const { return int64_t{Buffer_.Length()} * 2; }
  // The whole document in one piece, for Find, save and hashing: closes
  // the buffer's gap (one memmove) when it is open. Valid until the next edit.
  const unsigned char* ContiguousBytes() { return Buffer_.Contiguous(); }

  // The selected bytes, if any: from the anchor's byte to the cursor's,
  // both included, cut at the last byte.
  std::optional<ByteRange> Selection() const;
  // Typing inserts bytes before high nibbles instead of overwriting them.
  bool InsertMode() const { return InsertMode_; }
  EditState State() const { return {Modified_, InsertMode_, Selection()}; }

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
  // following as MoveCursor makes it, with nothing selected: Go to lands here.
  void MoveToByte(int64_t byteOffset);
  void ScrollTo(int64_t line);
  // A click at a pixel of the hex pane, or of the character pane, which puts
  // the cursor on the high nibble of the byte there. (The routine has had
  // this name from the program's first design; it knows pixels and cells,
  // not widgets.)
  void PointToCursor(int xPx, int yPx, Pane pane = Pane::Data);
  // Whether the byte under a pixel of the hex or the character pane is
  // selected: a right click there keeps the selection for the menu it opens.
  bool IsSelectedAt(int xPx, int yPx, Pane pane) const;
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

  // --- selection and insert mode --------------------------------------------
  // Every byte: the anchor on the first, the cursor where Ctrl+End puts it.
  void SelectAll();
  // Bytes first ... last with the cursor on the high nibble of first, the
  // view following as MoveCursor makes it: a Find hit.
  void SelectBytes(int64_t first, int64_t last);
  void ClearSelection();
  void ToggleInsertMode();

  // --- editing ------------------------------------------------------------
  void EnterNibble(int value);
  void DeleteByte(int virtualKey);
  // Writes count bytes (at most 16: a value) over the document from the
  // cursor's byte on, growing it at the end where needed, as one undo step;
  // the cursor stays and the panels read the new bytes. False, with nothing
  // changed, where no byte can be written (past the append position). Throws
  // std::bad_alloc, with the document unchanged, when growing finds no memory.
  bool WriteBytes(const unsigned char* bytes, int count);
  // Removes the selected bytes, one step; the cursor goes to the high
  // nibble of the byte that then stands at the selection's start. False
  // when nothing is selected. Cut is a copy of the selection and this.
  bool DeleteSelection();
  // Fill: the selected bytes overwritten by the length bytes of pattern,
  // repeated from the selection's first byte and cut at its last, as one
  // step; the length of the document stays and so does the cursor. False
  // when nothing is selected. Throws std::bad_alloc with nothing changed.
  bool FillSelection(const unsigned char* pattern, int64_t length);
  enum class PasteOutcome { Pasted, Nothing, TooLarge };
  // Puts the bytes in, one step: over the selection when there is one, else
  // from the cursor's byte on (overwriting as far as the document goes and
  // growing it after that, or, in insert mode, before that byte). The
  // cursor then stands on the byte after the last pasted. Nothing for no
  // bytes or a cursor past the append position; TooLarge, with nothing
  // changed, when the document would reach 2 GiB. Throws std::bad_alloc
  // with nothing changed when the memory cannot be had. The history keeps
  // the bytes as they are given: borrowed ones (the clipboard's) uncopied.
  PasteOutcome Paste(ByteBlock bytes);
  PasteOutcome Paste(const unsigned char* bytes, int64_t n) {
    return Paste(ByteBlock(bytes, size_t(std::max<int64_t>(n, 0))));
  }
  // Text typed in the character pane: written where Paste writes, with the
  // cursor after it, as one step: for one byte with nothing selected the
  // step a hex digit makes (of the whole byte), else a paste's Range step;
  // the journal keeps either as it keeps those. Redrawn as a typed digit
  // is: a few cells or the page rather than the whole window.
  PasteOutcome TypeBytes(const unsigned char* bytes, int count);
  enum class ReplaceOutcome { Replaced, Nothing, TooLarge };
  // Replace All: removeLength bytes at every offset (ascending, none
  // overlapping the next) replaced by bytes, as one step whose history
  // keeps the places, the removed bytes and bytes once. The cursor stays on
  // its byte, follows it where the bytes before it grew or shrank, goes to
  // the start of a place it stood in, and is clamped to the append
  // position. Nothing for no offsets; TooLarge, with nothing changed, when
  // the document would reach 2 GiB. Throws std::bad_alloc with nothing
  // changed when the memory cannot be had.
  ReplaceOutcome ReplaceAt(std::vector<int32_t> offsets, int64_t removeLength, ByteBlock bytes);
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
  // Any number of followers, told in the order they were added; a
  // follower removes itself before it goes.
  void AddListener(DocumentListener* listener) { Listeners.push_back(listener); }
  void RemoveListener(DocumentListener* listener) { std::erase(Listeners, listener); }

private:
  friend struct EditorTestAccess; // tests and benchmarks set up states directly

  // The one door for each rule: a new first line redraws everything, a new
  // cursor position redraws the highlight and the value panels.
  void SetTopLine(int64_t line);
  void SetCursor(int64_t position);
  int RowsThatFit() const; // whole rows in the hex pane's height
  void SetScrollRange();
  std::pair<int, int> CharColumnsAtCursor();
  void Recorded(const HistoryEvent& event);
  void BeforeEdit() {
    if (OnBeforeEdit)
      OnBeforeEdit();
  }
  void ShowAfterHistoryMove(int64_t cursor);
  void AnnounceReplaced();
  // The one rule for Modified: the history stands away from the point where
  // the bytes were last loaded or saved.
  void FollowSavedPoint();
  void ShowDocumentActions();
  void ForgetHistory();
  // One Range step: removeCount bytes at offset replaced by bytes.
  void ReplaceBytes(int64_t offset, int64_t removeCount, ByteBlock bytes, int64_t cursorAfter);
  // Where a paste of n bytes goes; Pasted when it can.
  PasteOutcome PastePlace(int64_t n, int64_t& offset, int64_t& removeCount) const;
  void MakeRangeStep(std::shared_ptr<const RangeChange> change, int64_t cursorAfter);
  // The anchor goes; the page and the window show it at the next refresh.
  void DropSelection();
  void ShowSelection();

  EditorView& View;
  GapBuffer Buffer_;
  EditHistory History;
  bool Modified_ = false;
  int64_t Cursor_ = 0;
  int32_t TopLine_ = 0;
  ByteOrder Order_ = ByteOrder::LittleEndian;
  PageTexts Page;                       // reused between draws
  std::unique_ptr<LineDecoder> Decoder; // none for ASCII
  int WheelRemainder = 0;
  bool InsertMode_ = false;
  int64_t AnchorByte = -1;              // -1: no anchor
  bool AwaitingDrag = false;            // a press set the anchor; nothing is selected until the cursor leaves its byte
  std::vector<unsigned char> PageBytes; // the page's bytes, copied out for drawing
  std::vector<DocumentListener*> Listeners;
};
