#pragma once
// Undo and redo on the document's bytes: each changes the bytes and the
// history together, or neither.

#include "AutoList.h"
#include "EditHistory.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// Applies new steps to the bytes and records them, discarding the steps
// that could be redone. Throws std::bad_alloc with bytes and history unchanged.
void DoSteps(AutoList& buffer, EditHistory& history, const EditStep* steps, size_t count);
inline void DoStep(AutoList& buffer, EditHistory& history, const EditStep& step) { DoSteps(buffer, history, &step, 1); }

// Reverts the last done user step: the last done step, and before it each
// step that the one after joins. Returns the cursor to show, the one from
// before the user step, or nothing when there is nothing to undo. Throws
// std::bad_alloc with bytes and history unchanged.
std::optional<int64_t> UndoStep(AutoList& buffer, EditHistory& history);

// Applies the next undone user step again: the next step and each after it
// that joins it. Returns the cursor to show, the one from after the user
// step, or nothing when there is nothing to redo. Throws std::bad_alloc
// with bytes and history unchanged.
std::optional<int64_t> RedoStep(AutoList& buffer, EditHistory& history);
