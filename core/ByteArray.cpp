#include "ByteArray.h"

#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr size_t HugePage = size_t{2} << 20;

size_t PageSize() {
  static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

// Large arrays are rounded to whole huge pages so that the kernel can back
// them with 2 MiB pages; small ones to ordinary pages.
size_t MappingSizeFor(int64_t bytes) {
  const size_t unit = static_cast<size_t>(bytes) >= HugePage ? HugePage : PageSize();
  return (static_cast<size_t>(bytes) + unit - 1) / unit * unit;
}

// A fresh mapping starting on a huge-page boundary, so that every 2 MiB of
// it can be a huge page.
void* MapAligned(size_t bytes) {
  if (bytes < HugePage)
    return mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  void* raw = mmap(nullptr, bytes + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED)
    return raw;
  const auto start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + HugePage - 1) & ~(uintptr_t{HugePage} - 1);
  if (aligned > start)
    munmap(raw, aligned - start);
  const uintptr_t end = start + bytes + HugePage;
  if (end > aligned + bytes)
    munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
  return reinterpret_cast<void*>(aligned);
}

void AskForHugePages(void* start, size_t bytes) {
  if (bytes >= HugePage)
    madvise(start, bytes, MADV_HUGEPAGE); // advice only: ordinary pages also work
}

} // namespace

void* MapBytes(size_t bytes) {
  const size_t mapped = MappingSizeFor(int64_t(bytes));
  void* start = MapAligned(mapped);
  if (start == MAP_FAILED)
    return nullptr;
  AskForHugePages(start, mapped);
  return start;
}

void UnmapBytes(void* start, size_t bytes) { munmap(start, MappingSizeFor(int64_t(bytes))); }

void ByteArray::Release() {
  if (Data)
    munmap(Data, Mapped);
  Data = nullptr;
  Length = 0;
  Capacity = 0;
  Mapped = 0;
}

void ByteArray::Swap(ByteArray& other) noexcept {
  std::swap(Data, other.Data);
  std::swap(Length, other.Length);
  std::swap(Capacity, other.Capacity);
  std::swap(Mapped, other.Mapped);
}

int64_t AppendGrowth(int32_t capacity) {
  const int64_t wanted = capacity >= 16 ? capacity : 16;
  const int64_t room = MaxCapacity - capacity;
  // At the limit, ask for one byte more than fits, which fails as it should.
  return room <= 0 ? 1 : (wanted < room ? wanted : room);
}

void GrowBuffer(ByteArray& buffer, int64_t n) {
  if (n <= 0)
    return;
  const int64_t capacity = int64_t{buffer.Capacity} + n;
  if (capacity > MaxCapacity)
    throw std::bad_alloc();
  if (static_cast<size_t>(capacity) <= buffer.Mapped) {
    buffer.Capacity = static_cast<int32_t>(capacity);
    return;
  }
  const size_t bytes = MappingSizeFor(capacity);
  void* mapped;
  if (buffer.Data) {
    // The kernel moves the pages instead of copying them.
    mapped = mremap(buffer.Data, buffer.Mapped, bytes, MREMAP_MAYMOVE);
  } else {
    mapped = MapAligned(bytes);
  }
  if (mapped == MAP_FAILED)
    throw std::bad_alloc();
  AskForHugePages(mapped, bytes);
  buffer.Data = static_cast<unsigned char*>(mapped);
  buffer.Mapped = bytes;
  buffer.Capacity = static_cast<int32_t>(capacity);
}
