/*
 * Runs the flushes of a journal writer on one worker thread. Request stores the writer asked for
 * last and raises AskedCount. Run serves the newest ask and then sets DoneCount to the count it
 * took, so all the asks made while a flush runs are answered by one later flush. FlushAndWait
 * sleeps on Finished until DoneCount reaches its own number. When no thread could be made, each
 * flush runs on the caller's thread.
 */
#include "JournalFlusher.h"

#include "JournalWriter.h"

#include <system_error>

JournalFlusher::JournalFlusher(FailureHandler onFailure) : OnFailure(std::move(onFailure)) {
  try {
    // When this throws, Worker stays unjoinable, and Request and FlushAndWait test that to flush
    // in place.
    Worker = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    // No thread to be had: the flushes run where they are asked for.
  }
}

JournalFlusher::~JournalFlusher() {
  {
    std::lock_guard guard(Lock);
    // Set under the lock, so Run's wait cannot miss it between its check and its sleep.
    Stopping = true;
  }
  Wake.notify_all();
  if (Worker.joinable())
    Worker.join();
}

bool JournalFlusher::FlushHere(const std::shared_ptr<JournalWriter>& writer) {
  // A null writer counts as flushed.
  const bool flushed = !writer || writer->Flush();
  if (!flushed && OnFailure)
    OnFailure(writer.get());
  return flushed;
}

void JournalFlusher::Request(std::shared_ptr<JournalWriter> writer) {
  if (!Worker.joinable()) {
    FlushHere(writer);
    return;
  }
  {
    std::lock_guard guard(Lock);
    Asked = std::move(writer);
    ++AskedCount;
  }
  Wake.notify_one();
}

bool JournalFlusher::FlushAndWait(std::shared_ptr<JournalWriter> writer) {
  if (!Worker.joinable())
    return FlushHere(writer);
  std::unique_lock guard(Lock);
  Asked = std::move(writer);
  const uint64_t mine = ++AskedCount;
  Wake.notify_one();
  // Waiting for DoneCount ≥ mine, and not just for the next finish: if a flush serving ask 2 is
  // running when this takes 3, its end leaves DoneCount at 2, so the wait goes on.
  Finished.wait(guard, [&] { return DoneCount >= mine; });
  return LastResult;
}

void JournalFlusher::Run() {
  std::unique_lock guard(Lock);
  for (;;) {
    Wake.wait(guard, [&] { return Stopping || AskedCount > DoneCount; });
    // A stop with asks pending still flushes them first.
    if (AskedCount == DoneCount)
      return; // stopping, with nothing left to write
    const uint64_t serving = AskedCount;
    const std::shared_ptr<JournalWriter> writer = Asked;
    // The lock is not held during the disk work, so Request never waits on it.
    guard.unlock();
    const bool flushed = FlushHere(writer);
    guard.lock();
    DoneCount = serving;
    LastResult = flushed;
    Finished.notify_all();
  }
}
