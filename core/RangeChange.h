#pragma once
// What a paste, a cut, a range delete, a Replace All or a fill did to the
// bytes: one or more places, each of which lost the same number of bytes
// and got the same bytes instead. The history keeps exactly this: the
// places, the bytes removed and the bytes inserted, never a copy of the
// document. A fill keeps its pattern, not the bytes it wrote: filling a
// gigabyte then costs the history (and the journal) one copy, the old
// bytes, and the fill writes the pattern straight into the document.
//
// A change at one place that removes most of a large document does not
// copy what it removes: it takes the memory those bytes lie in from the
// document (GapBuffer::ReplaceHandingOver) and keeps it, Removed a view
// into it. Its undo gives that memory back to the document, unless someone
// else shares it, and its redo takes it again; in between the change is
// Lent: the removed bytes are the document's, at its place.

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
  // What they were, place after place. While Lent, a view of the
  // document's bytes, valid only until the document next changes (or
  // empty, before the change is first applied).
  ByteBlock Removed;
  ByteBlock Inserted; // what each place got instead, or one period of it:
  // When not 0, each place got Inserted repeated from its first byte and cut
  // at this many bytes, as many as it lost (a fill never changes the length).
  int32_t RepeatedTo = 0;
  // For a change that hands memory over: the memory taken from the
  // document, Removed's bytes from StoreAt on, while the change is done.
  // Such a change is made by OnePlaceChange, never const itself, and its
  // apply and revert change these (and Removed) although its holders see it
  // const: only on the editor's thread, and see Lasting for other readers.
  std::shared_ptr<ByteArray> Store;
  int64_t StoreAt = 0;
  bool Lent = false;
  bool HandsOver = false;

  int64_t Places() const { return int64_t(Offsets.size()); }
  int64_t InsertedLength() const { return RepeatedTo ? RepeatedTo : int64_t(Inserted.size()); }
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
// removed bytes finds no memory. A change that removes most of a large
// document copies nothing: it takes the bytes when it is applied.
std::shared_ptr<RangeChange> OnePlaceChange(const GapBuffer& document, int64_t offset, int64_t removeCount,
                                            ByteBlock bytes);

// The change a fill of length bytes at offset with pattern[0, patternLength)
// makes: the old bytes copied, the pattern kept once (cut at length).
// Throws std::bad_alloc when the copy finds no memory.
std::shared_ptr<RangeChange> FillChange(const GapBuffer& document, int64_t offset, int64_t length,
                                        const unsigned char* pattern, int64_t patternLength);

// Changes the bytes as the change did, or back, going from the last place
// to the first so that the gap sweeps the document at most once. Throws
// std::bad_alloc with the bytes unchanged when the document must grow and
// cannot; reverting a change just applied never throws, nor does applying
// one just reverted, except a change that hands memory over: applied, it
// takes fresh memory for the rest of the document; reverted, it gives its
// memory back (never failing) unless a reader shares it.
void ApplyRange(GapBuffer& document, const RangeChange& change);
void RevertRange(GapBuffer& document, const RangeChange& change);

// The change as it stands, for a reader that reads its removed bytes later,
// maybe on another thread: the change itself when they never move; else a
// change of its own whose removed bytes are a copy when they are the
// document's, or share the memory they lie in, which the document then
// does not take back while it is held. Throws std::bad_alloc.
std::shared_ptr<const RangeChange> Lasting(const std::shared_ptr<const RangeChange>& change);
