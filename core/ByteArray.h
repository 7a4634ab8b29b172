#pragma once
// The document's bytes: one growable array that owns its memory. Its
// fields are plain (Data, Length, Capacity) because the gap buffer, the
// loader and the journal's replay work on the array directly, and only
// GrowBuffer and Release change its memory.
//
// The array lives in an anonymous mapping rather than on the heap so that a
// file of hundreds of megabytes gets huge pages (cheap to touch the first
// time) and growth can move the mapping instead of copying it.

#include <cstddef>
#include <cstdint>

class ByteArray {
public:
  ByteArray() = default;
  ByteArray(const ByteArray&) = delete;
  ByteArray& operator=(const ByteArray&) = delete;
  // Moving hands the array over; the source is left empty.
  ByteArray(ByteArray&& other) noexcept { Swap(other); }
  ByteArray& operator=(ByteArray&& other) noexcept {
    if (this != &other) {
      Release();
      Swap(other);
    }
    return *this;
  }
  ~ByteArray() { Release(); }

  unsigned char* Data = nullptr; // null until the first growth and again after Release
  int32_t Length = 0;            // bytes in use
  int32_t Capacity = 0;          // bytes the document may grow to without reallocating

  // Frees the array: Data null, Length and Capacity 0.
  void Release();

private:
  friend void GrowBuffer(ByteArray& buffer, int64_t n);
  void Swap(ByteArray& other) noexcept;
  size_t Mapped = 0; // real size of the mapping, a whole number of pages
};

// The largest capacity a signed 32-bit count can describe.
inline constexpr int64_t MaxCapacity = INT32_MAX;

// Enlarges Capacity by n bytes, keeping the first Length bytes. Throws
// std::bad_alloc when the memory cannot be had or the new capacity would pass
// MaxCapacity; the buffer is then exactly as it was.
void GrowBuffer(ByteArray& buffer, int64_t n);

// Memory for large byte arrays kept beside the document (the bytes the
// undo history holds): mapped as the buffer is, with huge pages asked for,
// so that touching it the first time costs what the document's own does.
// Null when it cannot be had. Free with UnmapBytes and the same size.
void* MapBytes(size_t bytes);
void UnmapBytes(void* start, size_t bytes);

// How much an append grows a full buffer: doubling from 16 bytes, but never
// past MaxCapacity, so a document near the limit can still take its last bytes.
int64_t AppendGrowth(int32_t capacity);
