#pragma once
// What the window shows of the document, and the view state it keeps:
// the first line shown, the rows that fit, the pane geometry and the dirty
// flags. The bytes, the cursor and every edit are the Document's; the view
// follows it as one of its listeners, whoever made the change. How a page
// looks is PageDrawing's, where keys and clicks go the Navigator's.
//
// Every operation changes a few integers (the cursor, TopLine, ...), raises
// the dirty flags for what must be redrawn, and asks for a refresh, which
// redraws only what the flags name: panes first, then highlight and value
// panels, then the scroll bar.

#include "Document.h"
#include "EditorView.h"
#include "PageDrawing.h"

#include <cstdint>

class Editor : public DocumentListener {
public:
  Editor(EditorView& view, Document& document);
  ~Editor() override;
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  Document& Doc() { return Doc_; }
  const Document& Doc() const { return Doc_; }

  // --- state ---------------------------------------------------------------
  const int32_t& TopLine = TopLine_;
  // The lines on screen as the view stands.
  PageSpan Page() const { return {TopLine_, VisibleRows}; }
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
  // The byte order, the encoding and the decimal separator the page is
  // drawn with; they change through SetByteOrder and SetCharEncoding.
  const PageDrawing& Drawing = Drawing_;

  // --- refresh -----------------------------------------------------------------
  // After the length changed: actions, line count, scroll range, clamps, full redraw.
  void UpdateDocument();
  void RefreshAll();
  void RefreshDirty();
  // After every resize: rows that fit, page step, panes.
  void ApplyLayout();
  void DrawTables();
  void UpdateStatus();

  // Reads the value panels in the other byte order from now on.
  void SetByteOrder(ByteOrder order);
  // Shows the character pane in an encoding from now on (see RenderPage).
  void SetCharEncoding(CharEncoding encoding);
  void SetDecimalSeparator(char separator) { Drawing_.DecimalSeparator = separator; }

  // --- the cursor and the first line ------------------------------------------
  void MoveCursor(int64_t target);
  void ScrollTo(int64_t line);
  // The cursor on a nibble the user pointed at, the view not scrolled.
  void PlaceCursor(int64_t nibble);
  // The selection's end; the page and the window show it at the next refresh.
  void DropSelection();
  // A digit typed in the pane: it shows at once in its own cell.
  void EnterNibble(int value);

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
  void SetScrollRange();

  EditorView& View;
  Document& Doc_;
  PageDrawing Drawing_{View, Doc_};
  int32_t TopLine_ = 0;
  int64_t CursorBeforeStep = 0; // where the view's cursor stood when the last step began
  int32_t LengthBeforeStep = 0;
  bool TypingDigit = false; // the step under way is a hex digit typed in the pane
};
