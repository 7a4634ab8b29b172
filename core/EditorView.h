#pragma once
// What the editing core needs of the window: three data panes and the ruler,
// the scroll bar, the status panels and the document actions. The main
// window implements it with Qt; the core's tests with a recording fake.

#include <cstdint>
#include <optional>
#include <string_view>

enum class Pane { Ruler, Addr, Data, Char };

// A run of whole bytes, first and last included.
struct ByteRange {
  int64_t First = 0;
  int64_t Last = 0;
  int64_t Length() const { return Last - First + 1; }
  bool operator==(const ByteRange&) const = default;
};

// What the window shows beside the panes at all times.
struct EditState {
  bool Modified = false;
  bool InsertMode = false;
  std::optional<ByteRange> Selection;
  bool operator==(const EditState&) const = default;
};

// Which document commands can act. Find, Go to and Write value need bytes
// to act on. Save, Save As and Close also act on an emptied document: the
// user may want to keep the empty file, and whatever holds unsaved edits
// must be saveable, however the edits came (typing, deletes, undo, redo,
// restore).
struct DocumentActions {
  bool HasBytes = false;
  bool Savable = false;
  bool operator==(const DocumentActions&) const = default;
};

// The one rule: a window that never held a byte and holds no edits (new, or
// an empty file loaded) leaves them off.
inline DocumentActions DocumentActionsFor(int64_t length, bool modified, bool holdsDocument) {
  return {length != 0, length != 0 || modified || holdsDocument};
}

class EditorView {
public:
  virtual ~EditorView() = default;

  // False until the window's components exist; drawing waits until then.
  virtual bool IsBuilt() const = 0;

  // Replaces a pane's whole text; a text equal to the current one is ignored,
  // which keeps the pane's selection. A new text leaves no selection.
  virtual void SetPaneText(Pane pane, std::string_view text) = 0;
  // Selects from start over a signed length: start 5, length -1 selects the
  // single character at 4. Length 0 removes the selection.
  virtual void SelectInPane(Pane pane, int start, int length) = 0;
  // Overwrites one character of one row in place, keeping the selection.
  virtual void ReplacePaneChar(Pane pane, int row, int column, char c) = 0;
  virtual void RepaintDataTable() = 0;
  // The selected bytes on the page shown, counted from the page's first
  // byte (count 0: none there), drawn in the hex and character panes under
  // the cursor's highlight. Only what the page shows is ever passed.
  virtual void ShowPageSelection(int firstByte, int count) = 0;
  // Modified, the mode and the selection, each time one may have changed.
  virtual void ShowEditState(const EditState& state) = 0;

  virtual int DataTableHeightPx() const = 0;

  // The scroll bar: positions 0 ... highest, stepping pageStep at a time.
  // Only the user's changes come back to the core, as ScrollTo; the core's
  // own settings do not, so a position the thumb cannot reach (after the
  // window grew taller) leaves the view where it is.
  virtual void SetScrollBar(int highest, int pageStep) = 0;
  virtual void SetScrollPos(int position) = 0;

  virtual void SetPanelText(int panel, std::string_view text) = 0;

  // The commands that act on the document, switched whenever its length or
  // modified state may have changed (see DocumentActionsFor).
  virtual void EnableDocumentActions(const DocumentActions& actions) = 0;
  // Undo and Redo, each on while there is a step to take back or take again.
  virtual void EnableHistoryActions(bool canUndo, bool canRedo) = 0;
};
