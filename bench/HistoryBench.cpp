// kelvane_history_bench [FOLDER]: the undo history and the journal at the
// sizes that matter, each beside a baseline measured in the same run:
// journals of 100,000 steps replayed onto 1 GiB, undo and redo of a Delete
// at the start of 1 GiB, hashing 1 GiB, one flush of the journal, a
// 256 MiB paste's record against writing and syncing 256 MiB, and the
// memory a million steps take. Times are medians of alternating rounds. The
// journal and the 1 GiB file live in a new folder under FOLDER (default
// /tmp), deleted at the end.
#include "Compare.h"
#include "ContentHash.h"
#include "JournalReplay.h"
#include "JournalWriter.h"
#include "MixedSession.h"
#include "PlainRead.h"
#include "UndoRedo.h"

#include "DocumentFile.h"
#include "KeyMap.h"
#include "NullView.h"

#include "EditJournal.h"
#include "FileHandle.h"
#include "FileIo.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <mutex>
#include <optional>
#include <random>
#include <sys/stat.h>

// Every heap allocation is counted, so that a peak includes any transient
// copy made while the history grows.
namespace {
std::atomic<size_t> HeapNow{0}, HeapPeak{0};
}

void* operator new(size_t bytes) {
  void* p = std::malloc(bytes ? bytes : 1);
  if (!p)
    throw std::bad_alloc();
  const size_t now = HeapNow += malloc_usable_size(p);
  for (size_t peak = HeapPeak; now > peak && !HeapPeak.compare_exchange_weak(peak, now);) {}
  return p;
}
void operator delete(void* p) noexcept {
  if (!p)
    return;
  HeapNow -= malloc_usable_size(p);
  std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

constexpr int64_t MiB = int64_t{1} << 20;
constexpr int64_t GiB = int64_t{1} << 30;
constexpr int Steps = 100000;

bool WriteJournal(const std::string& path, const std::vector<HistoryEvent>& events) {
  JournalWriter writer;
  if (!writer.Create(path, "/bench/doc.bin", {1, 2, GiB, 3}))
    return false;
  writer.SetLoadedHash({4, 5});
  for (const HistoryEvent& event : events)
    writer.Append(event);
  return writer.Flush();
}

double TimedMemmove(unsigned char* data, int64_t length, bool up) {
  const double start = NowNs();
  if (up)
    std::memmove(data + 1, data, size_t(length - 1));
  else
    std::memmove(data, data + 1, size_t(length - 1));
  return NowNs() - start;
}

// Replays the journal at path onto a fresh 1 GiB, checks the result against
// expected, and returns the time of the replay alone (or -1).
double TimedReplay(const std::string& path, int64_t records, const std::function<bool(const ByteArray&)>& expected) {
  ByteArray buffer;
  LoadPattern(buffer, GiB);
  EditHistory history;
  const double start = NowNs();
  JournalReader reader;
  const bool opened = reader.Open(path) == JournalOpen::Opened;
  const JournalReplayResult result = opened ? ReplayJournal(reader, buffer, history) : JournalReplayResult{};
  const double elapsed = NowNs() - start;
  const bool right = opened && result.Stop == ReplayStop::Complete && result.Records == records && expected(buffer);
  return right ? elapsed : -1;
}

void ReplayRows(const std::string& folder) {
  MixedSession maker(GiB, Steps);
  maker.Make();
  maker.PrintMix();
  maker.Replayer->Finish(); // the maker's bytes are now what every replay must give
  const std::string mixed = folder + "/mixed.journal", deletes = folder + "/deletes.journal";
  std::vector<HistoryEvent> run;
  for (int i = 0; i < Steps; ++i)
    run.push_back({HistoryAction::Edit, {0, 0, 0, StepKind::Delete, PatternByte(i), 0}});
  if (!WriteJournal(mixed, maker.Events) || !WriteJournal(deletes, run)) {
    std::fprintf(stderr, "cannot write the journals in %s\n", folder.c_str());
    return;
  }
  auto sameAsMaker = [&](const ByteArray& b) {
    return b.Length == maker.Buffer.Length && std::memcmp(b.Data, maker.Buffer.Data, size_t(b.Length)) == 0;
  };
  auto shiftedByTheRun = [&](const ByteArray& b) {
    for (int64_t i = 0; i < b.Length; ++i)
      if (b.Data[i] != PatternByte(i + Steps))
        return false;
    return b.Length == GiB - Steps;
  };
  std::vector<double> mixedTimes, runTimes, moves;
  for (int round = 0; round < 3; ++round) {
    mixedTimes.push_back(TimedReplay(mixed, int64_t(maker.Events.size()), sameAsMaker));
    runTimes.push_back(TimedReplay(deletes, Steps, shiftedByTheRun));
    ByteArray buffer;
    LoadPattern(buffer, GiB);
    moves.push_back(TimedMemmove(buffer.Data, GiB, false));
  }
  const double move = Median(moves);
  for (const auto& [name, times] : {std::pair{"Replay 100,000 mixed steps onto 1 GiB", mixedTimes},
                                    std::pair{"Replay 100,000 Deletes at offset 0 of 1 GiB", runTimes}}) {
    const bool failed = std::find(times.begin(), times.end(), -1.0) != times.end();
    const double t = Median(times);
    PrintRow(name, failed ? "WRONG BYTES" : Duration(t), "memmove 1 GiB " + Duration(move), Ratio(t / move), "< 1 s",
             !failed && t < 1e9);
  }
}

void UndoRedoRows() {
  ByteArray loaded, plain;
  LoadPattern(loaded, GiB);
  LoadPattern(plain, GiB); // the baseline's own bytes, moved as a flat array would be
  GapBuffer buffer(std::move(loaded));
  EditHistory history;
  DoStep(buffer, history, *DeleteStep(buffer, 0, false));
  std::vector<double> undo, redo, up, down;
  for (int round = 0; round < 7; ++round) {
    double start = NowNs();
    UndoStep(buffer, history);
    undo.push_back(NowNs() - start);
    up.push_back(TimedMemmove(plain.Data, plain.Length, true));
    down.push_back(TimedMemmove(plain.Data, plain.Length, false));
    start = NowNs();
    RedoStep(buffer, history);
    redo.push_back(NowNs() - start);
  }
  PrintTimeRow("Undo of a Delete at offset 0 of 1 GiB", Median(undo), "memmove 1 GiB", Median(up), 1.5);
  PrintTimeRow("Redo of a Delete at offset 0 of 1 GiB", Median(redo), "memmove 1 GiB", Median(down), 1.5);
}

// Ctrl+Z and Ctrl+Y through the editor, redraw included, at the start of
// 1 GiB: the bytes move once each way.
void EditorUndoRedoRows() {
  BenchEditor b;
  b.Fill(int32_t(GiB - 1));
  b.Nav.KeyDown(VkDelete, false);
  ByteArray plain;
  LoadPattern(plain, GiB - 1);
  std::vector<double> undo, redo, up, down;
  for (int round = 0; round < 7; ++round) {
    double start = NowNs();
    b.Ed.Doc().Undo();
    undo.push_back(NowNs() - start);
    up.push_back(TimedMemmove(plain.Data, plain.Length, true));
    down.push_back(TimedMemmove(plain.Data, plain.Length, false));
    start = NowNs();
    b.Ed.Doc().Redo();
    redo.push_back(NowNs() - start);
  }
  PrintTimeRow("Ctrl+Z of a Delete at offset 0 of 1 GiB, redraw included", Median(undo), "memmove 1 GiB", Median(up),
               1.5);
  PrintTimeRow("Ctrl+Y of it", Median(redo), "memmove 1 GiB", Median(down), 1.5);
}

// 200 Page Downs and 200 digits at 1 GiB, with each step going to a journal
// as the window sends it (the steps flushed at the end), against the same
// keys with no journal.
void JournalSessionRow(const std::string& folder) {
  const std::string path = folder + "/session.bin";
  {
    BenchEditor source;
    source.Fill(int32_t(GiB - 1));
    FILE* file = std::fopen(path.c_str(), "wb");
    const bool written =
        file && std::fwrite(source.Ed.Doc().ContiguousBytes(), 1, size_t(GiB - 1), file) == size_t(GiB - 1);
    if (!file || std::fclose(file) != 0 || !written)
      return;
  }
  auto session = [&](bool journaled) {
    BenchEditor b;
    ByteArray bytes;
    FileIdentity identity;
    if (LoadDocument(path, bytes, &identity) != LoadResult::Loaded)
      return -1.0;
    b.Ed.Doc().TakeBytes(std::move(bytes));
    JournalWriter writer;
    StepHook hook(b.Doc);
    if (journaled) {
      // As the window does it: the loaded bytes hashed in memory, finished
      // before the first edit (the window takes it on a thread beside the
      // first paint).
      if (!writer.Create(folder + "/session.journal", path, identity))
        return -1.0;
      writer.SetLoadedHash(HashBytes(b.Ed.Doc().ContiguousBytes(), size_t(b.Ed.Doc().Bytes().Length())));
      hook.OnStep = [&](const HistoryEvent& event) { writer.Append(event); };
    }
    const double start = NowNs();
    for (int i = 0; i < 200; ++i) {
      b.Nav.KeyDown(VkNext, false);
      b.Nav.KeyDown(Vk0 + i % 10, false);
    }
    const double elapsed = NowNs() - start;
    if (journaled && !writer.Flush())
      return -1.0;
    writer.Remove();
    return elapsed;
  };
  std::vector<double> on, off;
  for (int round = 0; round < 5; ++round) {
    const bool onFirst = round % 2 == 0;
    if (onFirst)
      on.push_back(session(true));
    off.push_back(session(false));
    if (!onFirst)
      on.push_back(session(true));
  }
  unlink(path.c_str());
  PrintTimeRow("200 Page Downs + 200 digits at 1 GiB, journal on", Median(on), "journal off", Median(off), 1.2);
}

// A plain pass reading every byte, the least any hash must cost.
uint64_t ReadPass(const unsigned char* data, size_t length) {
  uint64_t sum = 0;
  for (size_t at = 0; at + 8 <= length; at += 8) {
    uint64_t word;
    std::memcpy(&word, data + at, 8);
    sum += word;
  }
  return sum;
}

std::string Speed(double bytes, double ns) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f GB/s", bytes / ns);
  return text;
}

void HashRows() {
  ByteArray buffer;
  LoadPattern(buffer, GiB);
  std::vector<double> hash, scan;
  size_t seen = 0;
  for (int round = 0; round < 5; ++round) {
    double start = NowNs();
    const BytesHash h = HashBytes(buffer.Data, size_t(buffer.Length));
    hash.push_back(NowNs() - start);
    seen += h.Low & 1;
    start = NowNs();
    seen += ReadPass(buffer.Data, size_t(buffer.Length)) & 1;
    scan.push_back(NowNs() - start);
  }
  PrintInfoRow("Hash 1 GiB in memory (XXH3-128)", Duration(Median(hash)) + ", " + Speed(double(GiB), Median(hash)),
               "a read pass over it " + Duration(Median(scan)), Ratio(Median(hash) / Median(scan)));
  std::printf("(checksum of the hash rounds: %zu)\n", seen);
}

// One timer tick's flush of a second of fast typing (16 records) against
// writing and syncing the same bytes by hand.
void FlushRow(const std::string& folder) {
  JournalWriter writer;
  if (!writer.Create(folder + "/flush.journal", "/bench/doc.bin", {1, 2, 3, 4}))
    return;
  writer.SetLoadedHash({4, 5});
  writer.Flush();
  FileHandle plain(open((folder + "/plain.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  std::vector<unsigned char> bytes(16 * JournalRecordBytes, 0x5A);
  std::vector<double> flush, sync;
  for (int round = 0; round < 30; ++round) {
    for (int i = 0; i < 16; ++i)
      writer.Append({HistoryAction::Edit, {i, i + 1, i, StepKind::Append, 0, 0x50}});
    double start = NowNs();
    const bool ok = writer.Flush();
    flush.push_back(ok ? NowNs() - start : -1);
    start = NowNs();
    const bool plainOk =
        write(plain.Get(), bytes.data(), bytes.size()) == ssize_t(bytes.size()) && fdatasync(plain.Get()) == 0;
    sync.push_back(plainOk ? NowNs() - start : -1);
  }
  PrintTimeRow("Journal flush of 16 records", Median(flush), "write()+fdatasync", Median(sync), 1.5);
}

// The journal's host for a benchmark: no timer (a large step must not need
// one), nothing posted, no warning.
struct QuietHost : JournalHost {
  void ScheduleFlush() override {}
  void CancelFlush() override {}
  void Post(std::function<void()>) override {}
  void JournalOff(const std::string&) override {}
};

// What the data syncs saw, from the flusher's thread: when the journal
// first held at least Awaited bytes at a sync's end.
struct DurableAt {
  std::mutex Lock;
  std::condition_variable Reached;
  int64_t Awaited = 0;
  double At = 0;
};
DurableAt Durable;

int NotingSync(int fd, bool dataOnly) {
  const int result = dataOnly ? fdatasync(fd) : fsync(fd);
  struct stat info {};
  fstat(fd, &info);
  std::lock_guard guard(Durable.Lock);
  if (result == 0 && dataOnly && Durable.At == 0 && info.st_size >= Durable.Awaited) {
    Durable.At = NowNs();
    Durable.Reached.notify_all();
  }
  return result;
}

// A 256 MiB paste's record against write()+fdatasync of 256 MiB to the same
// folder: the flush alone (the step's own bytes written with one sync), and
// the time from the step's being recorded to its record being on the disk,
// through the journal's own thread with no timer.
void LargeStepRows(const std::string& folder) {
  constexpr size_t Pasted = size_t{256} << 20;
  ByteBlock bytes(Pasted);
  for (size_t i = 0; i < Pasted; ++i)
    bytes.data()[i] = static_cast<unsigned char>((uint64_t(i) * 2654435761u) >> 24);
  auto change = std::make_shared<RangeChange>();
  change->Offsets = {16};
  change->Inserted = ByteBlock::Borrowed(bytes.data(), Pasted, nullptr);
  const HistoryEvent paste{HistoryAction::Edit, RangeStep(*change, 32, 32 + 2 * int64_t(Pasted)), change};
  const HistoryEvent digit{HistoryAction::Edit, {0, 1, 0, StepKind::Overwrite, 0x10, 0x20}};
  const std::string plainPath = folder + "/plain-256.bin";
  setenv("XDG_STATE_HOME", folder.c_str(), 1);
  BenchEditor b;
  b.Fill(16);
  QuietHost host;
  std::vector<double> flushes, plains, durable;
  for (int round = 0; round < 3; ++round) {
    {
      JournalWriter writer;
      if (!writer.Create(folder + "/large.journal", "/bench/doc.bin", {1, 2, 3, 4})) {
        flushes.push_back(-1);
        continue;
      }
      writer.SetLoadedHash({4, 5});
      writer.Append(digit);
      writer.Flush();
      writer.Append(paste);
      const double start = NowNs();
      flushes.push_back(writer.Flush() ? NowNs() - start : -1);
      writer.Remove();
    }
    {
      FileHandle plain(open(plainPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
      const double start = NowNs();
      const bool ok = WriteAllAt(plain.Get(), 0, bytes.data(), Pasted) && fdatasync(plain.Get()) == 0;
      plains.push_back(ok ? NowNs() - start : -1);
      unlink(plainPath.c_str());
    }
    {
      EditJournal journal(b.Doc, host);
      journal.Follow(folder + "/doc.bin", FileIdentity{1, 2, 16, 4});
      journal.BeforeEdit();
      journal.Record(digit);
      journal.FlushNow();
      struct stat info {};
      stat(journal.JournalPath().c_str(), &info);
      {
        std::lock_guard guard(Durable.Lock);
        Durable.Awaited = int64_t(info.st_size) + int64_t(JournalRangeHeadBytes + 4 + Pasted + 8);
        Durable.At = 0;
      }
      SetSyncFunction(NotingSync);
      const double start = NowNs();
      journal.Record(paste);
      {
        std::unique_lock guard(Durable.Lock);
        const bool reached = Durable.Reached.wait_for(guard, std::chrono::minutes(2), [] { return Durable.At != 0; });
        durable.push_back(reached ? Durable.At - start : -1);
      }
      SetSyncFunction(nullptr);
      journal.Forget();
    }
  }
  // The least round of each: the same bytes go to the same disk every
  // round, and a write of 256 MiB meets whatever else the host's disk does
  // meanwhile (the 1 GiB write()+fsync of the save's row took 0.57 s to
  // 2.32 s within one run).
  if (AnyFailed(flushes) || AnyFailed(plains) || AnyFailed(durable)) {
    PrintRow("Journal flush of a 256 MiB step", "FAILED", "-", "-", "<= 1.25x", false);
    PrintRow("A 256 MiB paste durable in the journal, from the step", "FAILED", "-", "-", "<= +100.0 ms", false);
    return;
  }
  const double plain = Least(plains);
  PrintTimeRow("Journal flush of a 256 MiB step", Least(flushes), "write()+fdatasync 256 MiB", plain, 1.25);
  const double latency = Least(durable);
  PrintRow("A 256 MiB paste durable in the journal, from the step", Duration(latency),
           "write()+fdatasync 256 MiB " + Duration(plain),
           (latency < plain ? "-" : "+") + Duration(std::abs(latency - plain)), "<= +100.0 ms",
           latency > 0 && latency <= plain + 100e6);
}

void MemoryRows() {
  const EditStep step{10, 11, 5, StepKind::Overwrite, 1, 2};
  for (const bool prepend : {false, true}) {
    const size_t before = HeapNow;
    HeapPeak = before;
    size_t used = 0;
    {
      EditHistory history;
      for (int i = 0; i < 1000000; ++i)
        prepend ? history.PrependUndone(step) : history.Record(step);
      used = history.MemoryUsed();
    }
    const double peak = double(HeapPeak - before);
    const char* name = prepend ? "Memory of a million undone steps replayed" : "Memory of a million steps";
    PrintRow(name, Bytes(double(used)), "heap peak while growing " + Bytes(peak), "-", "<= 32 MiB",
             used <= size_t(32 * MiB) && peak <= double(32 * MiB));
  }
}

} // namespace

int main(int argc, char** argv) {
  std::string folder = std::string(argc > 1 ? argv[1] : "/tmp") + "/kelvane-history-XXXXXX";
  if (!mkdtemp(folder.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  MemoryRows();
  UndoRedoRows();
  EditorUndoRedoRows();
  JournalSessionRow(folder);
  FlushRow(folder);
  LargeStepRows(folder);
  HashRows();
  ReplayRows(folder);
  std::filesystem::remove_all(folder);
  return 0;
}
