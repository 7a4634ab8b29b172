#pragma once
// Runs a journal's flushes on a thread of its own, in the order asked, so
// that no write or sync of the journal ever waits on the window's thread: on
// a slow disk or a home folder on the network a sync takes hundreds of
// milliseconds, which a key must never wait for.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class JournalWriter;

class JournalFlusher {
public:
  // onFailure runs on the flusher's thread after a flush of writer failed.
  using FailureHandler = std::function<void(const JournalWriter* writer)>;
  explicit JournalFlusher(FailureHandler onFailure);
  JournalFlusher(const JournalFlusher&) = delete;
  JournalFlusher& operator=(const JournalFlusher&) = delete;
  // Finishes the flush asked for last, then stops.
  ~JournalFlusher();

  // Asks for a flush of writer and returns at once. Asks that come while a
  // flush runs are served together by the next one.
  void Request(std::shared_ptr<JournalWriter> writer);
  // Asks for a flush and waits until one that began after this call has
  // ended: for an end that comes without asking, and for a save. Its result.
  bool FlushAndWait(std::shared_ptr<JournalWriter> writer);

private:
  void Run();
  bool FlushHere(const std::shared_ptr<JournalWriter>& writer);

  FailureHandler OnFailure;
  std::mutex Lock;
  std::condition_variable Wake;
  std::condition_variable Finished;
  std::shared_ptr<JournalWriter> Asked; // what the next flush writes
  uint64_t AskedCount = 0;              // asks so far
  uint64_t DoneCount = 0;               // asks that a finished flush served
  bool LastResult = true;
  bool Stopping = false;
  std::thread Worker; // not running when no thread could be had: flushes then run on the caller's
};
