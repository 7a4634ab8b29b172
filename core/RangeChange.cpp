#include "RangeChange.h"

#include <algorithm>
#include <cstring>

size_t RangeChange::MemoryUsed() const {
  // Lent bytes are the document's; handed-over memory counts whole.
  const size_t removed = Lent ? 0 : Store ? size_t(Store->Capacity) : Removed.size();
  return sizeof *this + Offsets.capacity() * sizeof(int32_t) + removed + Inserted.size();
}

bool RangeChange::operator==(const RangeChange& other) const {
  if (Offsets != other.Offsets || RemovedLength != other.RemovedLength || !(Removed == other.Removed))
    return false;
  if (RepeatedTo == other.RepeatedTo)
    return Inserted == other.Inserted;
  if (InsertedLength() != other.InsertedLength())
    return false;
  // A fill's pattern, and its bytes written out (as a journal's undo of it
  // gives them): the same change when the bytes repeat the pattern.
  const ByteBlock& pattern = RepeatedTo ? Inserted : other.Inserted;
  const ByteBlock& whole = RepeatedTo ? other.Inserted : Inserted;
  for (size_t at = 0; at < whole.size(); at += pattern.size()) {
    if (std::memcmp(whole.data() + at, pattern.data(), std::min(pattern.size(), whole.size() - at)) != 0)
      return false;
  }
  return true;
}

std::shared_ptr<RangeChange> OnePlaceChange(const GapBuffer& document, int64_t offset, int64_t removeCount,
                                            ByteBlock bytes) {
  auto change = std::make_shared<RangeChange>();
  change->Offsets = {int32_t(offset)};
  change->RemovedLength = int32_t(removeCount);
  change->Inserted = std::move(bytes);
  if (document.WorthHandingOver(removeCount)) {
    change->HandsOver = change->Lent = true;
    return change;
  }
  change->Removed.resize(size_t(removeCount));
  document.Read(offset, removeCount, change->Removed.data());
  return change;
}

std::shared_ptr<RangeChange> FillChange(const GapBuffer& document, int64_t offset, int64_t length,
                                        const unsigned char* pattern, int64_t patternLength) {
  auto change = std::make_shared<RangeChange>();
  change->Offsets = {int32_t(offset)};
  change->RemovedLength = change->RepeatedTo = int32_t(length);
  change->Inserted.assign(pattern, pattern + std::min(patternLength, length));
  change->Removed.resize(size_t(length));
  document.Read(offset, length, change->Removed.data());
  return change;
}

std::shared_ptr<const RangeChange> Lasting(const std::shared_ptr<const RangeChange>& change) {
  if (!change || !change->HandsOver)
    return change;
  auto kept = std::make_shared<RangeChange>();
  kept->Offsets = change->Offsets;
  kept->RemovedLength = change->RemovedLength;
  if (change->Lent)
    kept->Removed = change->Removed; // a copy
  else
    kept->Removed = ByteBlock::Borrowed(change->Removed.data(), change->Removed.size(), change->Store);
  kept->Inserted = ByteBlock::Borrowed(change->Inserted.data(), change->Inserted.size(), change);
  kept->RepeatedTo = change->RepeatedTo;
  return kept;
}

namespace {

// See RangeChange::HandsOver: the change was not made const.
RangeChange& Moving(const RangeChange& change) { return const_cast<RangeChange&>(change); }

} // namespace

void ApplyRange(GapBuffer& document, const RangeChange& change) {
  const int64_t inserted = change.InsertedLength();
  if (change.Lent) {
    // The removed bytes go to the change with the memory they lie in.
    const int64_t offset = change.Offsets.front();
    int64_t at = 0;
    std::shared_ptr<ByteArray> store =
        document.ReplaceHandingOver(offset, change.RemovedLength, change.Inserted.data(), inserted, at);
    RangeChange& moving = Moving(change);
    moving.Removed = ByteBlock::Borrowed(store->Data + at, size_t(change.RemovedLength), nullptr);
    moving.Store = std::move(store);
    moving.StoreAt = at;
    moving.Lent = false;
    return;
  }
  if (inserted == change.RemovedLength) {
    // Same length: written where they stand, nothing moves.
    for (int32_t offset : change.Offsets) {
      if (change.RepeatedTo)
        document.WriteRepeated(offset, change.Inserted.data(), change.Inserted.size(), inserted);
      else
        document.Write(offset, change.Inserted.data(), inserted);
    }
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
  // The memory goes back unless a reader still shares it (see Lasting):
  // the removed bytes are then copied back as any change's are.
  if (change.Store && change.Store.use_count() == 1) {
    RangeChange& moving = Moving(change);
    const unsigned char* restored =
        document.TakeBack(change.Offsets.front(), inserted, std::move(*moving.Store), change.StoreAt, removed);
    moving.Store.reset();
    moving.Removed = ByteBlock::Borrowed(restored, size_t(removed), nullptr);
    moving.Lent = true;
    return;
  }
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
