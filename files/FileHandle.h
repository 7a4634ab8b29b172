#pragma once
// An open file descriptor, closed when the holder goes out of scope.

#include <unistd.h>

class FileHandle {
public:
  explicit FileHandle(int fd = -1) : Fd(fd) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  FileHandle(FileHandle&& other) noexcept : Fd(other.Release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) {
      Close();
      Fd = other.Release();
    }
    return *this;
  }
  ~FileHandle() { Close(); }

  int Get() const { return Fd; }
  bool IsOpen() const { return Fd >= 0; }
  // Gives the descriptor up without closing it.
  int Release() {
    const int fd = Fd;
    Fd = -1;
    return fd;
  }
  // Closing can report a failed delayed write, so writers ask for its result.
  bool Close() {
    if (Fd < 0)
      return true;
    const bool ok = close(Fd) == 0;
    Fd = -1;
    return ok;
  }

private:
  int Fd;
};
