/*
 * Holds the bytes either in memory of its own or as a view of bytes a shared owner keeps alive.
 * Own memory under 2 MiB comes from operator new and larger memory from MapBytes, and Free picks
 * the matching release from Size alone, so Size must stay the allocated size. resize, assign and
 * copy assignment build a fresh block before swapping, so a failed allocation leaves the old block
 * as it was.
 */
#include "ByteBlock.h"

#include "ByteArray.h"

#include <cstring>
#include <new>
#include <utility>

namespace {

// Own blocks of this size or more are mapped; Allocate and Free must compare against the same
// bound.
constexpr size_t MappedFrom = size_t{2} << 20;

} // namespace

// Own stays null, so Free releases nothing but the owner's reference.
ByteBlock ByteBlock::Borrowed(const unsigned char* bytes, size_t n, std::shared_ptr<const void> owner) {
  ByteBlock block;
  block.View = bytes;
  block.Size = n;
  block.Owner = std::move(owner);
  return block;
}

ByteBlock& ByteBlock::operator=(const ByteBlock& other) {
  // The copy is made before the move, so a throwing allocation leaves this block unchanged.
  if (this != &other)
    *this = ByteBlock(other);
  return *this;
}

void ByteBlock::Allocate(size_t n) {
  if (n == 0)
    return;
  void* p = n < MappedFrom ? ::operator new(n) : MapBytes(n);
  // operator new throws on its own; MapBytes returns null instead.
  if (!p)
    throw std::bad_alloc();
  Own = static_cast<unsigned char*>(p);
  View = Own;
  Size = n;
}

void ByteBlock::Free() noexcept {
  if (Own) {
    if (Size < MappedFrom)
      ::operator delete(Own);
    else
      UnmapBytes(Own, Size);
  }
  Own = nullptr;
  View = nullptr;
  Size = 0;
  Owner.reset();
}

void ByteBlock::Swap(ByteBlock& other) noexcept {
  std::swap(Own, other.Own);
  std::swap(View, other.View);
  std::swap(Size, other.Size);
  std::swap(Owner, other.Owner);
}

void ByteBlock::resize(size_t n) {
  ByteBlock fresh(n); // throws with this one unchanged
  Swap(fresh);
}

void ByteBlock::assign(const unsigned char* first, const unsigned char* last) {
  ByteBlock fresh(size_t(last - first));
  if (fresh.Size)
    std::memcpy(fresh.Own, first, fresh.Size);
  Swap(fresh);
}

bool ByteBlock::operator==(const ByteBlock& other) const {
  // Compares content only, so a borrowed block and an own copy of the same bytes are equal.
  return Size == other.Size && (Size == 0 || std::memcmp(View, other.View, Size) == 0);
}
