#pragma once
// Undo and redo on the document's bytes: each changes the bytes and the
// history together, or neither.

#include "AutoList.h"
#include "EditHistory.h"

#include <cstdint>
#include <optional>

// Applies a new step to the bytes and records it, discarding the steps that
// could be redone. Throws std::bad_alloc with bytes and history unchanged.
void DoStep(AutoList& buffer, EditHistory& history, const EditStep& step);

// Reverts the last done step; returns the cursor to show, the one from
// before that step, or nothing when there is nothing to undo. Throws
// std::bad_alloc with bytes and history unchanged.
std::optional<int64_t> UndoStep(AutoList& buffer, EditHistory& history);

// Applies the next undone step again; returns the cursor to show, the one
// from after that step, or nothing when there is nothing to redo. Throws
// std::bad_alloc with bytes and history unchanged.
std::optional<int64_t> RedoStep(AutoList& buffer, EditHistory& history);
