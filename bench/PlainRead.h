#pragma once
// The plainest ways to get a file into memory, the yardstick for loading:
// read() into fresh anonymous memory, with ordinary pages or with huge pages
// asked for. The memory is new every time, because touching it the first
// time is most of the cost.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

enum class Pages { Ordinary, Huge };

inline constexpr size_t HugePageBytes = size_t{2} << 20;

// Fresh memory for bytes: a plain mapping, or one on a huge-page boundary
// with huge pages asked for. Null on failure; free with munmap(p, bytes).
inline unsigned char* MapFresh(size_t bytes, Pages pages) {
  const int prot = PROT_READ | PROT_WRITE, flags = MAP_PRIVATE | MAP_ANONYMOUS;
  if (pages == Pages::Ordinary) {
    void* p = mmap(nullptr, bytes, prot, flags, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<unsigned char*>(p);
  }
  void* raw = mmap(nullptr, bytes + HugePageBytes, prot, flags, -1, 0);
  if (raw == MAP_FAILED)
    return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + HugePageBytes - 1) & ~uintptr_t{HugePageBytes - 1};
  if (aligned > start)
    munmap(raw, aligned - start);
  munmap(reinterpret_cast<void*>(aligned + bytes), start + HugePageBytes - aligned);
  madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
  return reinterpret_cast<unsigned char*>(aligned);
}

// Touches bytes of fresh memory and frees it again. A virtual machine that
// hands freed memory back to its host (free page reporting) makes memory
// left unused for a few seconds cost a host fault on its next first touch,
// several times the guest's own fault. Priming just before a timed run gives
// every contender memory the host still backs, as a desktop's would be.
inline void PrimeMemory(size_t bytes) {
  unsigned char* data = MapFresh(bytes, Pages::Huge);
  if (!data)
    return;
  for (size_t at = 0; at < bytes; at += 4096)
    data[at] = 1;
  munmap(data, bytes);
}

inline double NowNs() {
  return double(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// Reads the whole file at path into fresh memory and frees it again. The
// nanoseconds from open to the last byte read, or a negative number when the
// file cannot be read whole.
inline double TimedPlainRead(const std::string& path, Pages pages) {
  const double start = NowNs();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0)
    return -1;
  const size_t size = size_t(info.st_size);
  unsigned char* data = MapFresh(size, pages);
  size_t done = 0;
  while (data && done < size) {
    const ssize_t got = read(fd, data + done, size - done);
    if (got <= 0)
      break;
    done += size_t(got);
  }
  close(fd);
  const double elapsed = NowNs() - start;
  if (data)
    munmap(data, size);
  return done == size ? elapsed : -1;
}

// The process's peak resident memory so far, in bytes.
inline double PeakResidentBytes() {
  FILE* status = std::fopen("/proc/self/status", "r");
  char line[256];
  long kib = 0;
  while (status && std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1)
      break;
  if (status)
    std::fclose(status);
  return double(kib) * 1024;
}
