#pragma once
// Undo and redo on the document's bytes: each changes the bytes and the
// history together, or neither.

#include "EditHistory.h"
#include "GapBuffer.h"

#include <cstdint>
#include <optional>

// Applies a new step (with its change, for a Range step) to the bytes and
// records it, discarding the steps that could be redone. Throws
// std::bad_alloc with bytes and history unchanged.
void DoStep(GapBuffer& buffer, EditHistory& history, const EditStep& step,
            std::shared_ptr<const RangeChange> range = {});

// Reverts the last done step; returns the cursor to show, the one from
// before that step, or nothing when there is nothing to undo. Throws
// std::bad_alloc with bytes and history unchanged.
std::optional<int64_t> UndoStep(GapBuffer& buffer, EditHistory& history);

// Applies the next undone step again; returns the cursor to show, the one
// from after that step, or nothing when there is nothing to redo. Throws
// std::bad_alloc with bytes and history unchanged.
std::optional<int64_t> RedoStep(GapBuffer& buffer, EditHistory& history);
