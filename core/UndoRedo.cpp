#include "UndoRedo.h"

#include <new>

void DoStep(AutoList& buffer, EditHistory& history, const EditStep& step) {
  ApplyStep(buffer, step);
  try {
    history.Record(step);
  } catch (const std::bad_alloc&) {
    RevertStep(buffer, step); // cannot fail: the step has just been applied
    throw;
  }
}

std::optional<int64_t> UndoStep(AutoList& buffer, EditHistory& history) {
  if (!history.CanUndo())
    return std::nullopt;
  const EditStep& step = history.StepToUndo();
  RevertStep(buffer, step);
  history.StepBack();
  return step.CursorBefore;
}

std::optional<int64_t> RedoStep(AutoList& buffer, EditHistory& history) {
  if (!history.CanRedo())
    return std::nullopt;
  const EditStep& step = history.StepToRedo();
  ApplyStep(buffer, step);
  history.StepForward();
  return step.CursorAfter;
}
