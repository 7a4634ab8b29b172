// How the view follows the document: each step, whoever made it, is shown
// with as little drawing as it needs, and the cursor moves as a key would
// have moved it.
#include "Editor.h"

#include "Positions.h"

// A digit shows at once in its own cell: the other digit of an appended
// byte waits for the next redraw of the page, as it always has.
void Editor::EnterNibble(int value) {
  const bool anchored = Doc_.HasAnchor();
  struct Typing {
    bool& Flag;
    explicit Typing(bool& flag) : Flag(flag) { Flag = true; }
    ~Typing() { Flag = false; } // also when the digit finds no memory
  } typing(TypingDigit);
  const bool typed = Doc_.EnterNibble(value);
  if (!typed && anchored) { // nothing typed, but the digit ended the selection
    StatusDirty = true;
    RefreshDirty();
  }
}

void Editor::BeforeStep() {
  CursorBeforeStep = Doc_.Cursor();
  LengthBeforeStep = Doc_.Length();
}

void Editor::StepTaken(const HistoryEvent& event) {
  View.EnableHistoryActions(Doc_.CanUndo(), Doc_.CanRedo());
  StatusDirty = true; // the selection is gone and the bytes at the cursor may differ
  const int64_t target = Doc_.Cursor();
  const int32_t length = Doc_.Length();
  // The first byte enables the document actions; a full line adds an
  // append line, and a line can disappear.
  if (LineCountFor(length) != LineCount || LengthBeforeStep == 0 || length == 0)
    UpdateDocument();
  else
    View.EnableDocumentActions(Doc_.Actions());
  // One byte written in place or appended patches its cells instead of
  // redrawing the page; anything that moves bytes, and any undo or redo,
  // redraws the page.
  const StepKind kind = event.Step.Kind;
  const bool inPlace = event.Action == HistoryAction::Edit && (kind == StepKind::Overwrite || kind == StepKind::Append);
  if (!inPlace || !Drawing_.PatchCells(event.Step, TypingDigit, Page()))
    TablesDirty = true;
  FollowCursor(CursorBeforeStep, target);
}

// A new document starts at its first line; a restore of left edits then
// shows the cursor where they left it.
void Editor::DocumentReplaced() {
  View.EnableHistoryActions(Doc_.CanUndo(), Doc_.CanRedo());
  StatusDirty = true;
  SetTopLine(0);
  UpdateDocument(); // keeps the cursor within the lines there now
  FollowCursor(0, Doc_.Cursor());
}

void Editor::EditStateChanged() {
  View.EnableHistoryActions(Doc_.CanUndo(), Doc_.CanRedo());
  View.EnableDocumentActions(Doc_.Actions());
  View.ShowEditState(Doc_.State());
}
