#include "StepReplayer.h"

#include "Positions.h"

#include <new>

namespace {

// Anywhere on the lines the window shows for a length, the append line
// included. Lengths here are below MaxCapacity: Fits has refused the rest.
bool CursorFits(int64_t cursor, int64_t length) {
  return cursor >= 0 && cursor < int64_t{LineCountFor(int32_t(length))} * NibblesPerLine;
}

} // namespace

StepReplayer::StepReplayer(AutoList& buffer, EditHistory& history) : History(history), Pieces(buffer) {
  History.Clear();
}

// Whether the step can be applied (or reverted) to the bytes as they are,
// and its cursors belong to the lengths before and after it.
bool StepReplayer::Fits(const EditStep& step, bool revert) const {
  const int64_t length = Pieces.Length();
  const int64_t offset = step.ByteOffset;
  int64_t before = length, after = length;
  switch (step.Kind) {
  case StepKind::Overwrite:
    if (offset < 0 || offset >= length || Pieces.ByteAt(offset) != (revert ? step.NewByte : step.OldByte))
      return false;
    break;
  case StepKind::Append:
    if (revert) {
      before = length - 1;
      if (length == 0 || offset != before || Pieces.ByteAt(offset) != step.NewByte)
        return false;
    } else {
      after = length + 1;
      if (offset != length || length >= MaxCapacity)
        return false;
    }
    break;
  case StepKind::Delete:
    if (revert) {
      before = length + 1;
      if (offset < 0 || offset > length || length >= MaxCapacity)
        return false;
    } else {
      after = length - 1;
      if (offset < 0 || offset >= length || Pieces.ByteAt(offset) != step.OldByte)
        return false;
    }
    break;
  default: return false;
  }
  return CursorFits(step.CursorBefore, before) && CursorFits(step.CursorAfter, after);
}

void StepReplayer::Change(const EditStep& step, bool revert) {
  switch (step.Kind) {
  case StepKind::Overwrite: Pieces.SetByteAt(step.ByteOffset, revert ? step.OldByte : step.NewByte); return;
  case StepKind::Append:
    if (revert)
      Pieces.Erase(Pieces.Length() - 1);
    else
      Pieces.Insert(Pieces.Length(), step.NewByte);
    return;
  case StepKind::Delete:
    if (revert)
      Pieces.Insert(step.ByteOffset, step.OldByte);
    else
      Pieces.Erase(step.ByteOffset);
    return;
  }
}

ReplayOutcome StepReplayer::Replay(const HistoryEvent& event) {
  const EditStep& step = event.Step;
  enum class Entry { Record, Back, Forward, Prepend } entry;
  switch (event.Action) {
  case HistoryAction::Edit: entry = Entry::Record; break;
  case HistoryAction::Undo:
    if (History.CanUndo() && History.StepToUndo() != step)
      return ReplayOutcome::DoesNotFit;
    entry = History.CanUndo() ? Entry::Back : Entry::Prepend;
    break;
  case HistoryAction::Redo:
    if (History.CanRedo() && History.StepToRedo() != step)
      return ReplayOutcome::DoesNotFit;
    // A redo of a step the history never held is a step done anew.
    entry = History.CanRedo() ? Entry::Forward : Entry::Record;
    break;
  default: return ReplayOutcome::DoesNotFit;
  }
  const bool revert = event.Action == HistoryAction::Undo;
  if (!Fits(step, revert))
    return ReplayOutcome::DoesNotFit;

  const bool inserts = step.Kind == (revert ? StepKind::Delete : StepKind::Append);
  try {
    Pieces.Reserve(inserts ? 1 : 0);
  } catch (const std::bad_alloc&) {
    return ReplayOutcome::OutOfMemory;
  }
  Change(step, revert); // cannot fail now, nor can its inverse
  try {
    switch (entry) {
    case Entry::Record: History.Record(step); break;
    case Entry::Prepend: History.PrependUndone(step); break;
    case Entry::Back: History.StepBack(); break;
    case Entry::Forward: History.StepForward(); break;
    }
  } catch (const std::bad_alloc&) {
    Change(step, !revert);
    return ReplayOutcome::OutOfMemory;
  }
  CursorNow = revert ? step.CursorBefore : step.CursorAfter;
  return ReplayOutcome::Applied;
}
