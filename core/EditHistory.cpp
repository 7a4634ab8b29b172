#include "EditHistory.h"

#include <new>

void EditHistory::Record(const EditStep* steps, size_t count) {
  if (count == 0)
    return;
  const int64_t lastSlot = First + Done + int64_t(count) - 1;
  const size_t blocksBefore = Blocks.size();
  try {
    while (lastSlot / BlockSteps >= int64_t(Blocks.size()))
      Blocks.push_back(std::make_unique<Block>()); // the only allocations, before anything changes
  } catch (const std::bad_alloc&) {
    Blocks.resize(blocksBefore);
    throw;
  }
  if (Saved > Done)
    Saved = -1;
  for (size_t i = 0; i < count; ++i)
    At(Done++) = steps[i];
  Count = Done;
  FreeBlocksPastTheEnd();
}

void EditHistory::PrependUndone(const EditStep& step) {
  if (First == 0) {
    auto block = std::make_unique<Block>();
    Blocks.insert(Blocks.begin(), std::move(block)); // both may throw; nothing has changed yet
    First = BlockSteps;
  }
  --First;
  ++Count;
  At(0) = step;
  if (Saved >= 0)
    ++Saved;
}

void EditHistory::Clear() noexcept {
  Blocks.clear();
  First = Count = Done = Saved = 0;
}

void EditHistory::FreeBlocksPastTheEnd() noexcept {
  const size_t needed = size_t((First + Count + BlockSteps - 1) / BlockSteps);
  while (Blocks.size() > needed)
    Blocks.pop_back();
}

size_t EditHistory::MemoryUsed() const {
  return sizeof *this + Blocks.capacity() * sizeof(Blocks[0]) + Blocks.size() * sizeof(Block);
}
