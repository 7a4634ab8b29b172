#pragma once
// The document's bytes: one growable array that owns its memory. The name
// is the one the program's first design gave the document array, kept so
// that Buffer, Data, Length, Capacity and GrowBuffer read as they always
// have; it is no list.
//
// The array lives in an anonymous mapping rather than on the heap so that a
// file of hundreds of megabytes gets huge pages (cheap to touch the first
// time) and growth can move the mapping instead of copying it.

#include <cstddef>
#include <cstdint>

class AutoList {
public:
  AutoList() = default;
  AutoList(const AutoList&) = delete;
  AutoList& operator=(const AutoList&) = delete;
  // Moving hands the array over; the source is left empty.
  AutoList(AutoList&& other) noexcept { Swap(other); }
  AutoList& operator=(AutoList&& other) noexcept {
    if (this != &other) {
      Release();
      Swap(other);
    }
    return *this;
  }
  ~AutoList() { Release(); }

  unsigned char* Data = nullptr; // null until the first growth and again after Release
  int32_t Length = 0;            // bytes in use
  int32_t Capacity = 0;          // bytes the document may grow to without reallocating

  // Frees the array: Data null, Length and Capacity 0.
  void Release();

private:
  friend void GrowBuffer(AutoList& buffer, int64_t n);
  void Swap(AutoList& other) noexcept;
  size_t Mapped = 0; // real size of the mapping, a whole number of pages
};

// The largest capacity a signed 32-bit count can describe.
inline constexpr int64_t MaxCapacity = INT32_MAX;

// Enlarges Capacity by n bytes, keeping the first Length bytes. Throws
// std::bad_alloc when the memory cannot be had or the new capacity would pass
// MaxCapacity; the buffer is then exactly as it was.
void GrowBuffer(AutoList& buffer, int64_t n);

// Memory for large byte arrays kept beside the document (the bytes the
// undo history holds): mapped as the buffer is, with huge pages asked for,
// so that touching it the first time costs what the document's own does.
// Null when it cannot be had. Free with UnmapBytes and the same size.
void* MapBytes(size_t bytes);
void UnmapBytes(void* start, size_t bytes);

// How much an append grows a full buffer: doubling from 16 bytes, but never
// past MaxCapacity, so a document near the limit can still take its last bytes.
int64_t AppendGrowth(int32_t capacity);
