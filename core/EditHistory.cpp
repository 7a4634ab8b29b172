#include "EditHistory.h"

void EditHistory::Record(const EditStep& step) {
  const int64_t slot = First + Done;
  if (slot / BlockSteps == int64_t(Blocks.size()))
    Blocks.push_back(std::make_unique<Block>()); // the only allocation, before anything changes
  if (Saved > Done)
    Saved = -1;
  At(Done) = step;
  Count = ++Done;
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
