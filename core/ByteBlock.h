#pragma once
// Bytes the undo history keeps: its own copy, or bytes another owner holds
// (a paste's bytes as the clipboard gave them), kept alive by that owner and
// never copied. Own bytes are left uninitialised when sized, and large ones
// are mapped as the document is, with huge pages: the history copies
// gigabytes, and zeroing or faulting them in small pages would cost more
// than the copy.

#include <cstddef>
#include <memory>

class ByteBlock {
public:
  ByteBlock() = default;
  // n bytes of its own, not yet set. Throws std::bad_alloc.
  explicit ByteBlock(size_t n) { Allocate(n); }
  // A copy of n bytes. Throws std::bad_alloc.
  ByteBlock(const unsigned char* bytes, size_t n) { assign(bytes, bytes + n); }
  // The n bytes at bytes, which owner keeps; nothing is copied.
  static ByteBlock Borrowed(const unsigned char* bytes, size_t n, std::shared_ptr<const void> owner);

  ByteBlock(const ByteBlock& other) : ByteBlock(other.data(), other.size()) {}
  ByteBlock& operator=(const ByteBlock& other);
  ByteBlock(ByteBlock&& other) noexcept { Swap(other); }
  ByteBlock& operator=(ByteBlock&& other) noexcept {
    ByteBlock gone(std::move(*this));
    Swap(other);
    return *this;
  }
  ~ByteBlock() { Free(); }

  const unsigned char* data() const { return View; }
  // Only for bytes of its own.
  unsigned char* data() { return Own; }
  size_t size() const { return Size; }
  bool empty() const { return Size == 0; }
  const unsigned char* begin() const { return View; }
  const unsigned char* end() const { return View + Size; }
  // n bytes of its own in place of what it held, not yet set.
  void resize(size_t n);
  // A copy of first ... last in place of what it held.
  void assign(const unsigned char* first, const unsigned char* last);
  bool operator==(const ByteBlock& other) const;

private:
  void Allocate(size_t n);
  void Free() noexcept;
  void Swap(ByteBlock& other) noexcept;

  unsigned char* Own = nullptr;
  const unsigned char* View = nullptr; // Own, or the borrowed bytes
  size_t Size = 0;
  std::shared_ptr<const void> Owner;
};
