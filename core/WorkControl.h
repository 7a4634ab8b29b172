#pragma once
// What a worker thread and the window that waits for it share: how far the
// work has come, and whether the user asked it to stop.

#include <atomic>
#include <cstdint>

struct WorkControl {
  std::atomic<bool> Cancel{false};
  std::atomic<int64_t> BytesDone{0};
};
