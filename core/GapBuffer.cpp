#include "GapBuffer.h"

#include "FillPattern.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Room a gap is opened with beyond what the edit needs, so that typing on
// at the same place does not move the bytes after it again for a while:
// a 256th of the document, at least 64 KiB.
int64_t SpareRoom(int64_t length) { return std::max<int64_t>(int64_t{64} << 10, length / 256); }

} // namespace

void GapBuffer::Read(int64_t offset, int64_t n, unsigned char* out) const {
  if (n <= 0)
    return;
  const int64_t front = std::clamp<int64_t>(GapStart - offset, 0, n);
  std::memcpy(out, Store.Data + offset, size_t(front));
  std::memcpy(out + front, Store.Data + offset + front + GapLength, size_t(n - front));
}

DocumentPieces GapBuffer::Pieces(int64_t offset, int64_t n) const {
  if (n <= 0)
    return {};
  const int64_t front = std::clamp<int64_t>(GapStart - offset, 0, n);
  return {{Store.Data + offset, front}, {Store.Data + offset + front + GapLength, n - front}};
}

void GapBuffer::Write(int64_t offset, const unsigned char* bytes, int64_t n) {
  if (n <= 0)
    return;
  const int64_t front = std::clamp<int64_t>(GapStart - offset, 0, n);
  std::memcpy(Store.Data + offset, bytes, size_t(front));
  std::memcpy(Store.Data + offset + front + GapLength, bytes + front, size_t(n - front));
}

void GapBuffer::WriteRepeated(int64_t offset, const unsigned char* pattern, int64_t period, int64_t n) {
  if (n <= 0)
    return;
  const int64_t front = std::clamp<int64_t>(GapStart - offset, 0, n);
  RepeatPattern(Store.Data + offset, front, pattern, period);
  // After the gap the pattern goes on where it stopped before it.
  RepeatPattern(Store.Data + offset + front + GapLength, n - front, pattern, period, front % period);
}

const unsigned char* GapBuffer::Contiguous() {
  if (GapLength != 0) {
    MoveGapTo(Length());
    Store.Length -= GapLength;
    GapLength = 0;
  }
  GapStart = Store.Length;
  return Store.Data;
}

ByteArray& GapBuffer::CloseGap() {
  Contiguous();
  return Store;
}

void GapBuffer::Release() {
  Store.Release();
  GapStart = GapLength = 0;
}

void GapBuffer::MoveGapTo(int64_t offset) {
  if (GapLength == 0) {
    GapStart = int32_t(offset);
    return;
  }
  unsigned char* data = Store.Data;
  if (offset < GapStart)
    std::memmove(data + offset + GapLength, data + offset, size_t(GapStart - offset));
  else if (offset > GapStart)
    std::memmove(data + GapStart, data + GapStart + GapLength, size_t(offset - GapStart));
  GapStart = int32_t(offset);
}

void GapBuffer::Reserve(int64_t moreBytes) {
  if (moreBytes <= 0)
    return;
  if (int64_t{Length()} + moreBytes > MaxCapacity)
    throw std::bad_alloc();
  const int64_t room = int64_t{GapLength} + Store.Capacity - Store.Length;
  if (moreBytes <= room)
    return;
  GrowBuffer(Store, std::min(std::max(AppendGrowth(Store.Capacity), moreBytes - room), MaxCapacity - Store.Capacity));
}

void GapBuffer::WidenGap(int64_t n) {
  const int64_t minimum = n - GapLength;
  if (minimum <= 0)
    return;
  // With nothing after the gap (typing at the end) the gap takes the free
  // capacity, which grows by ByteArray's rules; spare room would move nothing.
  const int64_t after = GapStart + GapLength;
  const int64_t wanted = minimum + (after == Store.Length ? 0 : SpareRoom(Length()));
  if (Store.Length + wanted > Store.Capacity) {
    const int64_t grow = std::min(std::max(AppendGrowth(Store.Capacity), Store.Length + wanted - Store.Capacity),
                                  MaxCapacity - Store.Capacity);
    try {
      if (grow > 0)
        GrowBuffer(Store, grow);
    } catch (const std::bad_alloc&) {
      // The spare room is a wish; only the room the edit needs must be had.
    }
    if (Store.Length + minimum > Store.Capacity)
      throw std::bad_alloc();
  }
  const int64_t extra = std::min<int64_t>(wanted, Store.Capacity - Store.Length);
  std::memmove(Store.Data + after + extra, Store.Data + after, size_t(Store.Length - after));
  Store.Length += int32_t(extra);
  GapLength += int32_t(extra);
}

void GapBuffer::Replace(int64_t offset, int64_t removeCount, const unsigned char* bytes, int64_t n) {
  if (n > removeCount)
    Reserve(n - removeCount); // throws with nothing changed; nothing below can then fail
  // The gap goes to whichever end of the removed bytes it reaches with the
  // shorter move, and takes them in.
  const int64_t end = offset + removeCount;
  if (std::abs(GapStart - end) < std::abs(GapStart - offset)) {
    MoveGapTo(end);
    GapStart -= int32_t(removeCount);
  } else {
    MoveGapTo(offset);
  }
  GapLength += int32_t(removeCount);
  if (n == 0)
    return;
  WidenGap(n);
  std::memcpy(Store.Data + GapStart, bytes, size_t(n));
  GapStart += int32_t(n);
  GapLength -= int32_t(n);
}

std::shared_ptr<ByteArray> GapBuffer::ReplaceHandingOver(int64_t offset, int64_t removeCount,
                                                         const unsigned char* bytes, int64_t n, int64_t& at) {
  const int64_t end = offset + removeCount;
  const int64_t after = Length() - end;
  const int64_t length = offset + n + after;
  // Everything that can fail first. Never no memory at all: a document
  // emptied this way is still a document.
  auto handed = std::make_shared<ByteArray>();
  ByteArray fresh;
  GrowBuffer(fresh, std::max<int64_t>(length, 16));
  // The removed bytes in one piece: a gap inside them goes to the nearer end.
  if (GapLength != 0 && GapStart > offset && GapStart < end)
    MoveGapTo(GapStart - offset < end - GapStart ? offset : end);
  at = GapLength != 0 && GapStart <= offset ? offset + GapLength : offset;
  Read(0, offset, fresh.Data);
  if (n > 0)
    std::memcpy(fresh.Data + offset, bytes, size_t(n));
  Read(end, after, fresh.Data + offset + n);
  fresh.Length = int32_t(length);
  *handed = std::move(Store);
  Store = std::move(fresh);
  GapStart = int32_t(offset + n);
  GapLength = 0;
  return handed;
}

const unsigned char* GapBuffer::TakeBack(int64_t offset, int64_t n, ByteArray&& store, int64_t at,
                                         int64_t removeCount) {
  // The store held the document before the handover, the removed bytes at
  // at, after whatever stood before them: the bytes around them fit again.
  const int64_t after = Length() - offset - n;
  Read(0, offset, store.Data);
  Read(offset + n, after, store.Data + at + removeCount);
  store.Length = int32_t(at + removeCount + after);
  Store = std::move(store);
  GapStart = int32_t(offset);
  GapLength = int32_t(at - offset);
  return Store.Data + at;
}
