#pragma once
// Whoever follows the document (the journal, the view, bookmarks, a
// comparison, the inspector, a list of search results) hears of every
// change here, as it happens, and never has to be called by the code that
// edits.

#include "EditHistory.h"

class DocumentListener {
public:
  virtual ~DocumentListener() = default;
  // The bytes are about to change: whoever reads them elsewhere (a hash on
  // another thread) finishes first.
  virtual void BeforeStep() {}
  // A step was made, undone or redone; the bytes, the cursor and the
  // history already hold its result. The event names the step (its place,
  // the bytes it removed and added) and whether it was made, undone or redone.
  virtual void StepTaken(const HistoryEvent& /*event*/) {}
  // The bytes were replaced wholesale: a load, a reload, a restore of left
  // edits, New or Close. Nothing said before about places still holds.
  virtual void DocumentReplaced() {}
  // Modified or insert mode changed without a step: a save, changes
  // dropped, the mode switched.
  virtual void EditStateChanged() {}
  // The cursor, the selection or the bytes at the cursor may have changed:
  // sent once a refresh has shown them, so at most once a key.
  virtual void CursorShown() {}
};
