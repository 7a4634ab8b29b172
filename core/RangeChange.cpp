#include "RangeChange.h"

#include <algorithm>
#include <cstring>

size_t RangeChange::MemoryUsed() const {
  return sizeof *this + Offsets.capacity() * sizeof(int32_t) + Removed.size() + Inserted.size();
}

bool RangeChange::operator==(const RangeChange& other) const {
  return Offsets == other.Offsets && RemovedLength == other.RemovedLength && Removed == other.Removed &&
         Inserted == other.Inserted;
}

std::shared_ptr<RangeChange> OnePlaceChange(const GapBuffer& document, int64_t offset, int64_t removeCount,
                                            ByteBlock bytes) {
  auto change = std::make_shared<RangeChange>();
  change->Offsets = {int32_t(offset)};
  change->RemovedLength = int32_t(removeCount);
  change->Removed.resize(size_t(removeCount));
  document.Read(offset, removeCount, change->Removed.data());
  change->Inserted = std::move(bytes);
  return change;
}

void ApplyRange(GapBuffer& document, const RangeChange& change) {
  const int64_t inserted = change.InsertedLength();
  if (inserted == change.RemovedLength) {
    // Same length: written where they stand, nothing moves.
    for (int32_t offset : change.Offsets)
      document.Write(offset, change.Inserted.data(), inserted);
    return;
  }
  document.Reserve(change.Growth()); // the only step that can fail
  // All the room the growth needs, opened once after the last place: the
  // places then fill it leftward, and the bytes after each move only once.
  if (change.Growth() > 0)
    document.OpenGap(change.Offsets.back() + int64_t{change.RemovedLength}, change.Growth());
  for (int64_t i = change.Places() - 1; i >= 0; --i)
    document.Replace(change.Offsets[size_t(i)], change.RemovedLength, change.Inserted.data(), inserted);
}

void RevertRange(GapBuffer& document, const RangeChange& change) {
  const int64_t inserted = change.InsertedLength();
  const int64_t removed = change.RemovedLength;
  if (inserted == removed) {
    for (int64_t i = 0; i < change.Places(); ++i)
      document.Write(change.Offsets[size_t(i)], change.Removed.data() + i * removed, removed);
    return;
  }
  document.Reserve(-change.Growth());
  if (change.Growth() < 0)
    document.OpenGap(change.OffsetAfter(change.Places() - 1) + inserted, -change.Growth());
  for (int64_t i = change.Places() - 1; i >= 0; --i)
    document.Replace(change.OffsetAfter(i), inserted, change.Removed.data() + i * removed, removed);
}
