/*
 * Keeps the document's bytes and the edit history in step for do, undo and redo. Each changes the
 * bytes with ApplyStep or RevertStep and then moves the history, reverting the bytes if recording
 * throws.
 */
#include "UndoRedo.h"

#include <new>

void DoStep(GapBuffer& buffer, EditHistory& history, const EditStep& step, std::shared_ptr<const RangeChange> range) {
  const RangeChange* change = range.get();
  ApplyStep(buffer, step, change);
  try {
    history.Record(step, range); // a copy: the change must outlive a failure here
  } catch (const std::bad_alloc&) {
    RevertStep(buffer, step, change); // cannot fail: the step has just been applied
    throw;
  }
}

std::optional<int64_t> UndoStep(GapBuffer& buffer, EditHistory& history) {
  if (!history.CanUndo())
    return std::nullopt;
  const EditStep& step = history.StepToUndo();
  // The step to undo is the last done one, at index DoneSteps() - 1. StepBack comes after, so a
  // throw from RevertStep leaves the history unmoved.
  RevertStep(buffer, step, history.RangeAt(history.DoneSteps() - 1).get());
  history.StepBack();
  return step.CursorBefore;
}

std::optional<int64_t> RedoStep(GapBuffer& buffer, EditHistory& history) {
  if (!history.CanRedo())
    return std::nullopt;
  const EditStep& step = history.StepToRedo();
  // The step to redo sits at index DoneSteps(), just past the done ones.
  ApplyStep(buffer, step, history.RangeAt(history.DoneSteps()).get());
  history.StepForward();
  return step.CursorAfter;
}
