#pragma once
// What the window shows of the document, and the view state it keeps:
// the first line shown, the rows that fit, the pane geometry and the dirty
// flags. The bytes, the cursor and every edit are the Document's; the view
// follows it as one of its listeners, whoever made the change.
//
// Every operation changes a few integers (Cursor, TopLine, ...), raises the
// dirty flags for what must be redrawn, and asks for a refresh, which redraws
// only what the flags name: panes first, then highlight and value panels,
// then the scroll bar.

#include "CharDecoding.h"
#include "Document.h"
#include "EditorView.h"
#include "RowFormat.h"
#include "ValueReadings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Editor : public DocumentListener {
public:
  Editor(EditorView& view, Document& document);
  ~Editor() override;
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  Document& Doc() { return Doc_; }
  const Document& Doc() const { return Doc_; }

  // --- state ---------------------------------------------------------------
  // The document's bytes, modified state and cursor, read here as the view
  // draws them; the first line shown is the view's own.
  const GapBuffer& Buffer;
  const bool& Modified;
  const int64_t& Cursor; // nibbles: line * 32 + nibble-in-line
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
  // the cursor on the high nibble of the byte there. It takes pixels and
  // works out cells, so that the core's tests can click without widgets.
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

  // --- selection ---------------------------------------------------------------
  // Every byte: the anchor on the first, the cursor where Ctrl+End puts it.
  void SelectAll();
  // Bytes first ... last with the cursor on the high nibble of first, the
  // view following as MoveCursor makes it: a Find hit.
  void SelectBytes(int64_t first, int64_t last);
  void ClearSelection();

  // --- the document's operations, reached through the view by the window's
  // commands until each has a controller of its own ---------------------------
  std::optional<ByteRange> Selection() const { return Doc_.Selection(); }
  bool InsertMode() const { return Doc_.InsertMode(); }
  EditState State() const { return Doc_.State(); }
  bool HoldsDocument() const { return Doc_.HoldsMemory(); }
  int64_t AppendPosition() const { return Doc_.AppendPosition(); }
  const unsigned char* ContiguousBytes() { return Doc_.ContiguousBytes(); }
  void TakeDocument(ByteArray&& bytes) { Doc_.TakeBytes(std::move(bytes)); }
  void CloseDocument() { Doc_.Release(); }
  void MarkSaved() { Doc_.MarkSaved(); }
  void DiscardChanges() { Doc_.DiscardChanges(); }
  void ToggleInsertMode() { Doc_.ToggleInsertMode(); }
  void EnterNibble(int value);
  void DeleteByte(int virtualKey);
  bool WriteBytes(const unsigned char* bytes, int count) { return Doc_.WriteBytes(bytes, count); }
  bool DeleteSelection() { return Doc_.DeleteSelection(); }
  bool FillSelection(const unsigned char* pattern, int64_t length) { return Doc_.FillSelection(pattern, length); }
  using PasteOutcome = Document::PasteOutcome;
  PasteOutcome Paste(ByteBlock bytes) { return Doc_.Paste(std::move(bytes)); }
  PasteOutcome Paste(const unsigned char* bytes, int64_t n) { return Doc_.Paste(bytes, n); }
  PasteOutcome TypeBytes(const unsigned char* bytes, int count) { return Doc_.TypeBytes(bytes, count); }
  using ReplaceOutcome = Document::ReplaceOutcome;
  ReplaceOutcome ReplaceAt(std::vector<int32_t> offsets, int64_t removeLength, ByteBlock bytes) {
    return Doc_.ReplaceAt(std::move(offsets), removeLength, std::move(bytes));
  }
  void Undo() { Doc_.Undo(); }
  void Redo() { Doc_.Redo(); }
  void AddListener(DocumentListener* listener) { Doc_.AddListener(listener); }
  void RemoveListener(DocumentListener* listener) { Doc_.RemoveListener(listener); }

  // --- following the document ----------------------------------------------------
  void BeforeStep() override;
  void StepTaken(const HistoryEvent& event) override;
  void DocumentReplaced() override;
  void EditStateChanged() override;

private:
  friend struct EditorTestAccess; // tests and benchmarks set up states directly

  // The one door for each rule: a new first line redraws everything, a new
  // cursor position redraws the highlight and the value panels.
  void SetTopLine(int64_t line);
  void SetCursor(int64_t position);
  // MoveCursor's rule, from where the cursor stood before an edit moved it.
  void FollowCursor(int64_t from, int64_t target);
  int RowsThatFit() const; // whole rows in the hex pane's height
  void SetScrollRange();
  std::pair<int, int> CharColumnsAtCursor();
  void ShowDocumentActions();
  // The selection's end; the page and the window show it at the next refresh.
  void DropSelection();
  void ShowSelection();
  // A byte written in place or appended on the page: its cells written in
  // place, only the typed digit's for a digit. False when the page must be
  // drawn anew instead.
  bool PatchCells(const EditStep& step);

  EditorView& View;
  Document& Doc_;
  int32_t TopLine_ = 0;
  ByteOrder Order_ = ByteOrder::LittleEndian;
  PageTexts Page;                       // reused between draws
  std::unique_ptr<LineDecoder> Decoder; // none for ASCII
  int WheelRemainder = 0;
  std::vector<unsigned char> PageBytes; // the page's bytes, copied out for drawing
  int64_t CursorBeforeStep = 0;         // where the view's cursor stood when the last step began
  int32_t LengthBeforeStep = 0;
  bool TypingDigit = false; // the step under way is a hex digit typed in the pane
};
