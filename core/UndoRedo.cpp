#include "UndoRedo.h"

#include <new>

void DoSteps(AutoList& buffer, EditHistory& history, const EditStep* steps, size_t count) {
  size_t applied = 0;
  try {
    for (; applied < count; ++applied)
      ApplyStep(buffer, steps[applied]);
    history.Record(steps, count);
  } catch (const std::bad_alloc&) {
    while (applied > 0)
      RevertStep(buffer, steps[--applied]); // cannot fail: each has just been applied
    throw;
  }
}

// Both walk one step at a time; when a step finds no memory, the steps
// already taken are taken back, which cannot fail.
std::optional<int64_t> UndoStep(AutoList& buffer, EditHistory& history) {
  if (!history.CanUndo())
    return std::nullopt;
  const int64_t doneBefore = history.DoneSteps();
  try {
    for (;;) {
      const EditStep& step = history.StepToUndo();
      RevertStep(buffer, step);
      history.StepBack();
      if (!step.JoinsPrevious || !history.CanUndo())
        return step.CursorBefore;
    }
  } catch (const std::bad_alloc&) {
    for (; history.DoneSteps() < doneBefore; history.StepForward())
      ApplyStep(buffer, history.StepToRedo());
    throw;
  }
}

std::optional<int64_t> RedoStep(AutoList& buffer, EditHistory& history) {
  if (!history.CanRedo())
    return std::nullopt;
  const int64_t doneBefore = history.DoneSteps();
  try {
    for (;;) {
      const EditStep& step = history.StepToRedo();
      ApplyStep(buffer, step);
      history.StepForward();
      if (!history.CanRedo() || !history.StepToRedo().JoinsPrevious)
        return step.CursorAfter;
    }
  } catch (const std::bad_alloc&) {
    for (; history.DoneSteps() > doneBefore; history.StepBack())
      RevertStep(buffer, history.StepToUndo());
    throw;
  }
}
