#include "EditHistory.h"

void EditHistory::Record(const EditStep& step, std::shared_ptr<const RangeChange> range) {
  const int64_t slot = First + Done;
  if (slot / BlockSteps == int64_t(Blocks.size()))
    Blocks.push_back(std::make_unique<Block>()); // allocations come before anything changes
  decltype(Ranges)::node_type node;
  if (range) {
    decltype(Ranges) one;
    one.emplace(slot, std::move(range));
    node = one.extract(one.begin());
  }
  // The steps that could be redone go, and their changes with them.
  Ranges.erase(Ranges.lower_bound(slot), Ranges.end());
  if (node)
    Ranges.insert(std::move(node)); // no allocation: the node is made
  if (Saved > Done)
    Saved = -1;
  At(Done) = step;
  Count = ++Done;
  FreeBlocksPastTheEnd();
}

void EditHistory::PrependUndone(const EditStep& step, std::shared_ptr<const RangeChange> range) {
  // Everything that can fail comes first: a new first block renumbers every
  // slot, so the changes are rekeyed into a new map, swapped in at the end.
  std::unique_ptr<Block> block;
  decltype(Ranges) rekeyed;
  const int64_t shift = First == 0 ? BlockSteps : 0;
  if (shift) {
    block = std::make_unique<Block>();
    for (const auto& [slot, change] : Ranges)
      rekeyed.emplace_hint(rekeyed.end(), slot + shift, change);
  }
  decltype(Ranges)::node_type node;
  if (range) {
    decltype(Ranges) one;
    one.emplace(First + shift - 1, std::move(range));
    node = one.extract(one.begin());
  }
  if (shift) {
    Blocks.insert(Blocks.begin(), std::move(block)); // may throw; nothing has changed yet
    Ranges.swap(rekeyed);
    First = BlockSteps;
  }
  if (node)
    Ranges.insert(std::move(node));
  --First;
  ++Count;
  At(0) = step;
  if (Saved >= 0)
    ++Saved;
}

const std::shared_ptr<const RangeChange>& EditHistory::RangeAt(int64_t index) const {
  static const std::shared_ptr<const RangeChange> none;
  const auto found = Ranges.find(First + index);
  return found == Ranges.end() ? none : found->second;
}

void EditHistory::Clear() noexcept {
  Blocks.clear();
  Ranges.clear();
  First = Count = Done = Saved = 0;
}

void EditHistory::FreeBlocksPastTheEnd() noexcept {
  const size_t needed = size_t((First + Count + BlockSteps - 1) / BlockSteps);
  while (Blocks.size() > needed)
    Blocks.pop_back();
}

size_t EditHistory::MemoryUsed() const {
  size_t ranges = 0;
  for (const auto& [slot, change] : Ranges)
    ranges += change->MemoryUsed() + 64; // and the map's node
  return sizeof *this + Blocks.capacity() * sizeof(Blocks[0]) + Blocks.size() * sizeof(Block) + ranges;
}
