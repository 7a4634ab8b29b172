#pragma once
// The undo history: every step since the document was loaded, created or
// last cleared, and how many of them are done. Steps after that count can
// be redone until a new step discards them.
//
// Steps live in blocks of a fixed size, so the history grows by one block
// at a time and never copies itself: a million steps take about 23 MiB, and
// no more while the next block is being added. The change of a Range step
// (its places and bytes) is held beside the blocks, by the step's slot.

#include "EditStep.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class EditHistory {
public:
  static constexpr int64_t BlockSteps = 4096;

  // A new step, done: the steps that could be redone are discarded, and
  // with them the saved state when it was among them. Throws std::bad_alloc
  // with the history unchanged.
  // range: the change of a Range step, nothing for the others.
  void Record(const EditStep& step, std::shared_ptr<const RangeChange> range = {});

  bool CanUndo() const { return Done > 0; }
  bool CanRedo() const { return Done < Count; }
  // The step an undo reverts and the one a redo applies; only when there is one.
  const EditStep& StepToUndo() const { return At(Done - 1); }
  const EditStep& StepToRedo() const { return At(Done); }
  // The change of the Range step at index; null for the other kinds.
  const std::shared_ptr<const RangeChange>& RangeAt(int64_t index) const;
  HistoryEvent EventAt(HistoryAction action, int64_t index) const { return {action, At(index), RangeAt(index)}; }
  // After the caller has reverted StepToUndo, or applied StepToRedo.
  void StepBack() noexcept { --Done; }
  void StepForward() noexcept { ++Done; }

  // With nothing left to undo: a step that was done before the first one
  // this history holds has just been reverted. It becomes the first step, to
  // be redone; the saved state, if any, is one step further on. This is how a
  // replayed journal takes an undo of a step it never recorded. Throws
  // std::bad_alloc with the history unchanged.
  void PrependUndone(const EditStep& step, std::shared_ptr<const RangeChange> range = {});

  // Load, New and Close: no steps, and the bytes as they are are the saved ones.
  void Clear() noexcept;
  // The bytes as they are now have been saved.
  void MarkSaved() noexcept { Saved = Done; }
  // Whether the bytes are those last loaded or saved; false for good once
  // a new step has discarded the saved state.
  bool IsAtSavedState() const { return Saved == Done; }

  int64_t StepCount() const { return Count; }
  int64_t DoneSteps() const { return Done; }
  const EditStep& StepAt(int64_t index) const { return At(index); }
  // How many steps are done in the saved state; nothing once it cannot be reached.
  std::optional<int64_t> SavedPosition() const { return Saved < 0 ? std::nullopt : std::optional<int64_t>(Saved); }
  // Bytes of memory the history holds, itself included.
  size_t MemoryUsed() const;

private:
  using Block = std::array<EditStep, BlockSteps>;

  const EditStep& At(int64_t index) const {
    const int64_t slot = First + index;
    return (*Blocks[size_t(slot / BlockSteps)])[size_t(slot % BlockSteps)];
  }
  EditStep& At(int64_t index) { return const_cast<EditStep&>(std::as_const(*this).At(index)); }
  void FreeBlocksPastTheEnd() noexcept;

  std::vector<std::unique_ptr<Block>> Blocks;
  std::map<int64_t, std::shared_ptr<const RangeChange>> Ranges; // by slot
  int64_t First = 0;                                            // slot of step 0 in the first block
  int64_t Count = 0;
  int64_t Done = 0;
  int64_t Saved = 0; // -1 once the saved state has been discarded
};
