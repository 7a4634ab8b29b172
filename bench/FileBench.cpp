// kelvane_file_bench [FOLDER]: loading and saving 64 MiB and 1 GiB, and the
// first append after loading 256 MiB, each against the plain system calls
// that do the same work, timed in the same run. Rounds alternate between the
// routine and its baseline so that a busy machine slows both alike; the
// figures are medians, the loads' each side's least round. The test files
// live in a new folder under FOLDER (default /tmp) and are deleted at the end.
//
// kelvane_file_bench --peak load|read FILE: run as a child, loads FILE with
// LoadDocument or a plain read and prints the peak resident bytes.
#include "Compare.h"
#include "DocumentFile.h"
#include "KeyMap.h"
#include "NullView.h"
#include "PlainRead.h"

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace {

constexpr size_t MiB = size_t{1} << 20;

bool MakeFile(const std::string& path, size_t size) {
  std::vector<unsigned char> chunk(8 * MiB);
  for (size_t i = 0; i < chunk.size(); ++i)
    chunk[i] = static_cast<unsigned char>((i * 2654435761u) >> 24);
  FILE* file = std::fopen(path.c_str(), "wb");
  for (size_t done = 0; file && done < size; done += chunk.size())
    if (std::fwrite(chunk.data(), 1, std::min(chunk.size(), size - done), file) == 0)
      break;
  return file && std::fclose(file) == 0 && std::filesystem::file_size(path) == size;
}

double TimedLoad(const std::string& path) {
  ByteArray buffer;
  const double start = NowNs();
  const bool loaded = LoadDocument(path, buffer) == LoadResult::Loaded;
  const double elapsed = NowNs() - start;
  return loaded ? elapsed : -1; // the buffer is freed outside the clock
}

double TimedSave(const std::string& path, const unsigned char* data, size_t length) {
  const double start = NowNs();
  const bool saved = SaveDocument(path, data, length).Result == SaveResult::Saved;
  const double elapsed = NowNs() - start;
  unlink(path.c_str());
  return saved ? elapsed : -1;
}

// A file with a second hard link is written in place, after a copy of its
// old bytes has reached the disk: the copy is the price of never losing them.
double TimedInPlaceSave(const std::string& path, const unsigned char* data, size_t length) {
  const double start = NowNs();
  const bool saved = SaveDocument(path, data, length).Result == SaveResult::Saved;
  const double elapsed = NowNs() - start;
  unlink(path.c_str());
  unlink((path + ".link").c_str());
  return saved ? elapsed : -1;
}

// write() until every byte is out; the baselines' own loop.
bool PlainWrite(int fd, const unsigned char* data, size_t length) {
  size_t done = 0;
  while (done < length) {
    const ssize_t put = write(fd, data + done, length - done);
    if (put <= 0)
      return false;
    done += size_t(put);
  }
  return true;
}

// The same safe work as a save in place, with plain calls: the old bytes
// copied to a new file with read() and write(), synced with its folder (a
// copy a crash could lose is no copy), the document written over the file
// and synced, the copy removed.
double TimedPlainCopyThenOverwrite(const std::string& path, const unsigned char* data, size_t length) {
  const std::string copy = path + ".copy";
  std::vector<unsigned char> chunk(4 * MiB);
  const double start = NowNs();
  const int from = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const int to = open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = from >= 0 && to >= 0;
  for (ssize_t got = 1; ok && got > 0;) {
    got = read(from, chunk.data(), chunk.size());
    ok = got >= 0 && write(to, chunk.data(), size_t(got)) == got;
  }
  ok = ok && fsync(to) == 0;
  const int folder = open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ok = ok && folder >= 0 && fsync(folder) == 0;
  if (folder >= 0)
    close(folder);
  if (from >= 0)
    close(from);
  if (to >= 0)
    close(to);
  const int fd = ok ? open(path.c_str(), O_WRONLY | O_CLOEXEC) : -1;
  ok = fd >= 0 && PlainWrite(fd, data, length) && fsync(fd) == 0;
  if (fd >= 0)
    close(fd);
  unlink(copy.c_str());
  const double elapsed = NowNs() - start;
  unlink(path.c_str());
  return ok ? elapsed : -1;
}

// Writes the document with plain calls and fsync: into a new file, or over
// an existing file's bytes where they are, with nothing kept.
double TimedPlainWrite(const std::string& path, const unsigned char* data, size_t length, bool over = false) {
  const double start = NowNs();
  const int fd = over ? open(path.c_str(), O_WRONLY | O_CLOEXEC)
                      : open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const bool ok = fd >= 0 && PlainWrite(fd, data, length) && fsync(fd) == 0 && close(fd) == 0;
  const double elapsed = NowNs() - start;
  unlink(path.c_str());
  return ok ? elapsed : -1;
}

// Runs this program again as --peak MODE FILE and returns what it prints.
double PeakOfChild(const char* mode, const std::string& path) {
  int out[2];
  if (pipe(out) != 0)
    return -1;
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    execl("/proc/self/exe", "kelvane_file_bench", "--peak", mode, path.c_str(), nullptr);
    _exit(127);
  }
  close(out[1]);
  char text[64] = {};
  const ssize_t got = read(out[0], text, sizeof text - 1);
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return got > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::atof(text) : -1;
}

int PeakMain(const std::string& mode, const std::string& path) {
  ByteArray buffer;
  if (mode == "load" ? LoadDocument(path, buffer) != LoadResult::Loaded : TimedPlainRead(path, Pages::Huge) < 0)
    return 1;
  std::printf("%.0f\n", PeakResidentBytes());
  return 0;
}

// Bytes of the mapping holding address that huge pages back, from smaps.
double HugeBytesAt(const void* address) {
  FILE* smaps = std::fopen("/proc/self/smaps", "r");
  char line[512];
  bool inside = false;
  long kib = -1;
  while (smaps && std::fgets(line, sizeof line, smaps)) {
    unsigned long from = 0, to = 0;
    if (std::sscanf(line, "%lx-%lx ", &from, &to) == 2 && std::strchr(line, '-') < std::strchr(line, ' '))
      inside = from <= uintptr_t(address) && uintptr_t(address) < to;
    else if (inside && std::sscanf(line, "AnonHugePages: %ld kB", &kib) == 1)
      break;
  }
  if (smaps)
    std::fclose(smaps);
  return double(kib) * 1024;
}

// Writes back what the folder's file system still holds, so that no run pays
// for the one before (a deleted file's blocks are discarded at the next
// journal commit), and primes the memory the next run will touch.
void Settle(const std::string& folder, size_t bytes) {
  WaitForReplacedFiles();
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    syncfs(fd);
    close(fd);
  }
  PrimeMemory(bytes);
}

void LoadRows(const std::string& folder, const std::string& path, size_t size, int rounds) {
  TimedPlainRead(path, Pages::Ordinary); // the page cache is warm from here on
  std::vector<double> times[3];          // LoadDocument, ordinary pages, huge pages
  for (int round = 0; round < rounds; ++round)
    for (int k = 0; k < 3; ++k) {
      const int which = (round + k) % 3; // each goes first, second and third in turn
      Settle(folder, size);
      times[which].push_back(which == 0   ? TimedLoad(path)
                             : which == 1 ? TimedPlainRead(path, Pages::Ordinary)
                                          : TimedPlainRead(path, Pages::Huge));
    }
  // Every round, for a row that misses: which side swung, and how.
  const char* names[3] = {"LoadDocument", "ordinary pages", "huge pages"};
  for (int k = 0; k < 3; ++k) {
    std::printf("load %s rounds, %s:", Bytes(double(size)).c_str(), names[k]);
    for (double t : times[k])
      std::printf(" %s", Duration(t).c_str());
    std::printf("\n");
  }
  // Each side's least round: from a warm page cache into fresh memory the
  // rounds do the same work, yet on a shared host both sides swung from 18
  // to 48 ms at 64 MiB within one run and a median of eleven still landed
  // wherever the host's busy spells fell. The least is what the load costs
  // when nothing gets in its way, on both sides alike.
  const double load = Least(times[0]), o = Least(times[1]), h = Least(times[2]);
  std::printf("load %s, least: LoadDocument %s, plain read ordinary pages %s, huge pages %s\n",
              Bytes(double(size)).c_str(), Duration(load).c_str(), Duration(o).c_str(), Duration(h).c_str());
  PrintTimeRow("LoadDocument " + Bytes(double(size)), load, h < o ? "read() huge pages" : "read() ordinary pages",
               std::min(o, h), 1.2);

  const double peak = PeakOfChild("load", path), plainPeak = PeakOfChild("read", path);
  PrintRow("Load peak memory " + Bytes(double(size)), Bytes(peak),
           "file " + Bytes(double(size)) + " (plain read peak " + Bytes(plainPeak) + ")",
           std::string("+").append(Bytes(peak - double(size))), "<= file + 16 MiB",
           peak > 0 && peak <= double(size + 16 * MiB));
}

void SaveRows(const std::string& folder, const std::string& source, size_t size, int rounds) {
  ByteArray buffer;
  if (LoadDocument(source, buffer) != LoadResult::Loaded)
    return;
  std::vector<double> save, plain;
  for (int round = 0; round < rounds; ++round) {
    const bool plainFirst = round % 2 != 0;
    if (plainFirst) {
      Settle(folder, size);
      plain.push_back(TimedPlainWrite(folder + "/plain.bin", buffer.Data, size));
    }
    Settle(folder, size);
    save.push_back(TimedSave(folder + "/saved.bin", buffer.Data, size));
    if (!plainFirst) {
      Settle(folder, size);
      plain.push_back(TimedPlainWrite(folder + "/plain.bin", buffer.Data, size));
    }
  }
  PrintTimeRow("SaveDocument " + Bytes(double(size)), Median(save), "write()+fsync", Median(plain), 1.2);

  std::vector<double> inPlace, copyThenOverwrite, overwrite;
  const std::string linked = folder + "/linked.bin", plainFile = folder + "/plain.bin";
  for (int round = 0; round < rounds; ++round) {
    if (!MakeFile(linked, size) || link(linked.c_str(), (linked + ".link").c_str()) != 0)
      return;
    Settle(folder, size);
    inPlace.push_back(TimedInPlaceSave(linked, buffer.Data, size));
    if (!MakeFile(plainFile, size))
      return;
    Settle(folder, size);
    copyThenOverwrite.push_back(TimedPlainCopyThenOverwrite(plainFile, buffer.Data, size));
    if (!MakeFile(plainFile, size))
      return;
    Settle(folder, size);
    overwrite.push_back(TimedPlainWrite(plainFile, buffer.Data, size, true));
  }
  const std::string figure = "SaveDocument in place (hard-linked) " + Bytes(double(size));
  PrintTimeRow(figure, Median(inPlace), "copy+fsync (file, folder), write()+fsync over, remove",
               Median(copyThenOverwrite), 1.2);
  // What keeping the old bytes costs over writing without a way back.
  PrintInfoRow(figure + " against no copy", Duration(Median(inPlace)),
               "write()+fsync over the old bytes " + Duration(Median(overwrite)),
               Ratio(Median(inPlace) / Median(overwrite)));
}

// The first byte typed at the end of a freshly loaded document doubles the
// buffer. Against it: what growing by copying would cost at the least.
void FirstAppendRow(const std::string& path, size_t size, int rounds) {
  std::vector<double> append, copy;
  double hugeBefore = 0, hugeAfter = 0;
  for (int round = 0; round < rounds; ++round) {
    BenchEditor b;
    ByteArray bytes;
    if (LoadDocument(path, bytes) != LoadResult::Loaded)
      return;
    b.Ed.Doc().TakeBytes(std::move(bytes));
    b.Ed.MoveCursor(b.Ed.Doc().AppendPosition());
    hugeBefore = HugeBytesAt(b.Ed.Doc().ContiguousBytes());
    PrimeMemory(16 * MiB);
    const double start = NowNs();
    b.Ed.EnterNibble(0xA);
    append.push_back(NowNs() - start);
    hugeAfter = HugeBytesAt(b.Ed.Doc().ContiguousBytes());

    PrimeMemory(2 * size);
    const double copyStart = NowNs();
    unsigned char* bigger = MapFresh(2 * size, Pages::Huge);
    std::memcpy(bigger, b.Ed.Doc().ContiguousBytes(), size);
    copy.push_back(NowNs() - copyStart);
    munmap(bigger, 2 * size);
  }
  std::printf("first append %s: huge pages backing the document %s before, %s after\n", Bytes(double(size)).c_str(),
              Bytes(hugeBefore).c_str(), Bytes(hugeAfter).c_str());
  PrintTimeRow("First append after loading " + Bytes(double(size)), Median(append), "new buffer + memcpy", Median(copy),
               0.1);
  PrintRow("Huge pages kept by that growth", Bytes(hugeAfter), "before " + Bytes(hugeBefore),
           Ratio(hugeAfter / hugeBefore), ">= 0.90x", hugeAfter >= 0.9 * hugeBefore);
}

} // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--peak")
    return PeakMain(argv[2], argv[3]);
  std::string folder = std::string(argc > 1 ? argv[1] : "/tmp") + "/kelvane-files-XXXXXX";
  if (!mkdtemp(folder.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  struct Case {
    size_t Size;
    int LoadRounds, SaveRounds;
  };
  bool ok = true;
  for (const Case c : {Case{64 * MiB, 11, 5}, Case{1024 * MiB, 5, 3}}) {
    const std::string path = folder + "/doc-" + std::to_string(c.Size / MiB) + ".bin";
    ok = ok && MakeFile(path, c.Size);
    if (!ok)
      break;
    LoadRows(folder, path, c.Size, c.LoadRounds);
    SaveRows(folder, path, c.Size, c.SaveRounds);
    unlink(path.c_str());
  }
  const std::string path = folder + "/doc-256.bin";
  ok = ok && MakeFile(path, 256 * MiB);
  if (ok)
    FirstAppendRow(path, 256 * MiB, 5);
  std::filesystem::remove_all(folder);
  if (!ok)
    std::fprintf(stderr, "cannot write the test files in %s\n", folder.c_str());
  return ok ? 0 : 1;
}
