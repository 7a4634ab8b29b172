#pragma once
// What a paste, a cut, a range delete or a Replace All did to the bytes:
// one or more places, each of which lost the same number of bytes and got
// the same bytes instead. The history keeps exactly this: the places, the
// bytes removed and the bytes inserted, never a copy of the document.

#include "ByteBlock.h"
#include "GapBuffer.h"

#include <cstdint>
#include <memory>
#include <vector>

struct RangeChange {
  // Where each place starts in the bytes before the change: ascending, and
  // no place overlaps the next.
  std::vector<int32_t> Offsets;
  int32_t RemovedLength = 0; // bytes each place lost
  ByteBlock Removed;         // what they were, place after place
  ByteBlock Inserted;        // what each place got instead

  int64_t Places() const { return int64_t(Offsets.size()); }
  int64_t InsertedLength() const { return int64_t(Inserted.size()); }
  // How much longer the document is after the change (negative: shorter).
  int64_t Growth() const { return Places() * (InsertedLength() - RemovedLength); }
  // Where place i starts in the bytes after the change.
  int64_t OffsetAfter(int64_t i) const { return Offsets[size_t(i)] + i * (InsertedLength() - RemovedLength); }
  // Bytes of memory it holds, itself included.
  size_t MemoryUsed() const;
  bool operator==(const RangeChange& other) const;
};

// A change at one place: removeCount bytes at offset (read from the
// document) replaced by bytes. Throws std::bad_alloc when the copy of the
// removed bytes finds no memory.
std::shared_ptr<RangeChange> OnePlaceChange(const GapBuffer& document, int64_t offset, int64_t removeCount,
                                            ByteBlock bytes);

// Changes the bytes as the change did, or back, going from the last place
// to the first so that the gap sweeps the document at most once. Throws
// std::bad_alloc with the bytes unchanged when the document must grow and
// cannot; reverting a change just applied, or applying one just reverted,
// never throws.
void ApplyRange(GapBuffer& document, const RangeChange& change);
void RevertRange(GapBuffer& document, const RangeChange& change);
