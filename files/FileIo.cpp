#include "FileIo.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/uio.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Chunks of 16 MiB keep the system-call count low (64 for 1 GiB) while each
// call stays short, so that a signal or a kill never waits on one long call.
constexpr size_t Chunk = size_t{16} << 20;

WriteFunction WriteCall = nullptr;
std::atomic<ReadFunction> ReadCall{nullptr};
std::atomic<SyncFunction> SyncCall{nullptr};
WritebackFunction WritebackCall = nullptr;

size_t ChunkOf(size_t remaining) { return remaining < Chunk ? remaining : Chunk; }

// Sending a file's bytes on to the disk while the next chunk is written.
// Without it every byte waits in the page cache until the sync at the end,
// which then writes the whole file while nothing else happens; and the page
// cache takes memory for a second copy of the document, which on a machine
// short of free memory (or a virtual machine whose host took it back) costs
// more than the copy itself.
class DiskStream {
public:
  // Streams what is written from start on.
  DiskStream(int fd, off_t start, bool on) : Fd(fd), On(on && start >= 0), Start(start), Sent(start), Landed(start) {}

  // written more bytes are written since the stream began: they go on to
  // the disk, and those sent before them are waited for and leave the page
  // cache. False on an error the kernel reported for the file's bytes.
  bool Advance(off_t written) {
    const off_t end = Start + written;
    if (!On || end <= Sent)
      return true;
    if (!Call(Sent, end - Sent, SYNC_FILE_RANGE_WRITE))
      return false;
    const off_t before = Sent;
    Sent = end;
    if (!On || before == Landed)
      return true;
    // The wait reports (and so takes from the sync that follows) any write
    // error since the file was opened: it must fail the write here.
    if (!Call(Landed, before - Landed,
              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER))
      return false;
    posix_fadvise(Fd, Landed, before - Landed, POSIX_FADV_DONTNEED); // advice: clean pages go, others stay
    Landed = before;
    return true;
  }

private:
  // False on a real error; where the file system cannot do it, streaming
  // stops and the sync at the end does the work.
  bool Call(off_t offset, off_t length, unsigned flags) {
    const WritebackFunction call = WritebackCall;
    int result;
    do
      result = call ? call(Fd, offset, length, flags) : sync_file_range(Fd, offset, length, flags);
    while (result != 0 && errno == EINTR);
    if (result == 0)
      return true;
    if (errno == EINVAL || errno == ESPIPE || errno == ENOSYS || errno == EOPNOTSUPP) {
      On = false;
      return true;
    }
    return false;
  }

  int Fd;
  bool On;
  off_t Start = 0;
  off_t Sent = 0;   // on its way to the disk up to here
  off_t Landed = 0; // on the disk up to here
};

// Writes the runs one after the other from start in the file through write,
// which takes the pieces of one chunk of the file (at most IOV_MAX) and
// their offset and returns how many bytes it wrote, or 0 or less on an
// error. Writes end where the file's chunks end, wherever a run ends, and a
// finished chunk is sent on to the disk: a chunk ending inside a page would
// have the next write wait for that page's writeback.
template <typename Write> bool StreamRuns(int fd, off_t start, ByteRuns runs, bool toDisk, Write write) {
  DiskStream stream(fd, start, toDisk);
  std::vector<iovec> call;
  size_t run = 0, within = 0, written = 0; // the next byte to write, and how many are
  for (;;) {
    while (run < runs.size() && within == runs[run].size()) {
      ++run;
      within = 0;
    }
    if (run == runs.size())
      break;
    call.clear();
    size_t room = Chunk - size_t(start + off_t(written)) % Chunk;
    for (size_t r = run, from = within; r < runs.size() && room > 0 && call.size() < IOV_MAX; ++r, from = 0) {
      const size_t take = std::min(runs[r].size() - from, room);
      if (take > 0)
        call.push_back({const_cast<unsigned char*>(runs[r].data() + from), take});
      room -= take;
    }
    const ssize_t put = write(call.data(), int(call.size()), start + off_t(written));
    if (put <= 0)
      return false;
    written += size_t(put);
    for (size_t left = size_t(put); left > 0;) {
      const size_t take = std::min(left, runs[run].size() - within);
      within += take;
      left -= take;
      if (left > 0) {
        ++run;
        within = 0;
      }
    }
    if (size_t(start + off_t(written)) % Chunk == 0 && !stream.Advance(off_t(written)))
      return false;
  }
  return stream.Advance(off_t(written));
}

} // namespace

void SetWriteFunction(WriteFunction write) { WriteCall = write; }

void SetReadFunction(ReadFunction read) { ReadCall = read; }

void SetSyncFunction(SyncFunction sync) { SyncCall = sync; }

void SetWritebackFunction(WritebackFunction writeback) { WritebackCall = writeback; }

bool SyncData(int fd) {
  const SyncFunction sync = SyncCall;
  return (sync ? sync(fd, true) : fdatasync(fd)) == 0;
}

bool SyncFile(int fd) {
  const SyncFunction sync = SyncCall;
  return (sync ? sync(fd, false) : fsync(fd)) == 0;
}

bool ReadAll(int fd, unsigned char* data, size_t length) {
  size_t done = 0;
  while (done < length) {
    const size_t want = ChunkOf(length - done);
    const ssize_t got = read(fd, data + done, want);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false; // an error, or the file shrank since its size was read
    done += size_t(got);
  }
  return true;
}

bool ReadAllAt(int fd, int64_t offset, unsigned char* data, size_t length) {
  const ReadFunction call = ReadCall;
  size_t done = 0;
  while (done < length) {
    const size_t want = ChunkOf(length - done);
    const off_t at = off_t(offset) + off_t(done);
    const ssize_t got = call ? call(fd, data + done, want, at) : pread(fd, data + done, want, at);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false; // an error, or the file shrank since its size was read
    done += size_t(got);
  }
  return true;
}

ReadParts SplitForReading(size_t length, unsigned cores) {
  // Parts of whole huge pages, so that no two readers fault in the same
  // one, and of at least WholePart bytes, so that a thread's start is small
  // beside its part.
  constexpr size_t HugePage = size_t{2} << 20, WholePart = size_t{32} << 20;
  const size_t parts = std::clamp<size_t>(length / WholePart, 1, std::clamp<size_t>(cores, 1, ReadParts::Most));
  // Rounded up twice, so that the parts reach the end; the last one ends there.
  const size_t each = ((length + parts - 1) / parts + HugePage - 1) / HugePage * HugePage;
  ReadParts split;
  for (size_t start = 0; start < length && split.Count < parts; start += each) {
    const bool last = split.Count + 1 == parts;
    split.Bounds[split.Count++] = {start, last ? length : std::min(length, start + each)};
  }
  return split;
}

bool ReadWhole(int fd, unsigned char* data, size_t length) {
  const auto readPart = [fd, data](ReadParts::Part bounds) {
    return ReadAllAt(fd, int64_t(bounds.Start), data + bounds.Start, bounds.End - bounds.Start);
  };
  const ReadParts split = SplitForReading(length, std::thread::hardware_concurrency());
  // Fixed room, nothing to allocate once a thread runs: an exception here
  // would end the program with threads still joinable.
  std::array<std::thread, ReadParts::Most> others;
  std::array<bool, ReadParts::Most> read{};
  size_t started = 1; // parts [1, started) have threads; the rest are read here
  for (; started < split.Count; ++started) {
    try {
      others[started] =
          std::thread([&read, &readPart, &split, started] { read[started] = readPart(split.Bounds[started]); });
    } catch (...) {
      break; // no thread to be had
    }
  }
  read[0] = readPart(split.Bounds[0]);
  for (size_t i = started; i < split.Count; ++i)
    read[i] = readPart(split.Bounds[i]);
  for (size_t i = 1; i < started; ++i)
    others[i].join();
  return std::all_of(read.begin(), read.begin() + split.Count, [](bool b) { return b; });
}

bool WriteAllAt(int fd, int64_t offset, const unsigned char* data, size_t length) {
  size_t done = 0;
  while (done < length) {
    const ssize_t put = pwrite(fd, data + done, ChunkOf(length - done), off_t(offset) + off_t(done));
    if (put < 0 && errno == EINTR)
      continue;
    if (put <= 0)
      return false;
    done += size_t(put);
  }
  return true;
}

bool WriteAll(int fd, const unsigned char* data, size_t length) {
  size_t done = 0;
  while (done < length) {
    const size_t want = ChunkOf(length - done);
    const ssize_t put = WriteCall ? WriteCall(fd, data + done, want) : write(fd, data + done, want);
    if (put < 0 && errno == EINTR)
      continue;
    if (put <= 0)
      return false;
    done += size_t(put);
  }
  return true;
}

bool WriteRuns(int fd, ByteRuns runs, bool toDisk) {
  // Through WriteAll, where tests make writes fail; a pipe or a device has
  // no position and is not streamed.
  const off_t at = lseek(fd, 0, SEEK_CUR);
  return StreamRuns(fd, at < 0 ? 0 : at, runs, toDisk && at >= 0, [fd](const iovec* pieces, int count, off_t) {
    ssize_t put = 0;
    for (int i = 0; i < count; ++i) {
      if (!WriteAll(fd, static_cast<const unsigned char*>(pieces[i].iov_base), pieces[i].iov_len))
        return ssize_t{-1};
      put += ssize_t(pieces[i].iov_len);
    }
    return put;
  });
}

bool WriteRunsAt(int fd, int64_t offset, ByteRuns runs, bool toDisk) {
  return StreamRuns(fd, off_t(offset), runs, toDisk, [fd](const iovec* pieces, int count, off_t at) {
    ssize_t put;
    do
      put = pwritev(fd, pieces, count, at);
    while (put < 0 && errno == EINTR);
    return put;
  });
}

bool CopyContents(int from, int to, size_t length) {
  // The kernel copies without bringing the bytes to us, and may share the
  // blocks on file systems that can.
  loff_t in = 0, out = 0;
  while (size_t(in) < length) {
    const ssize_t copied = copy_file_range(from, &in, to, &out, length - size_t(in), 0);
    if (copied < 0 && errno == EINTR)
      continue;
    if (copied > 0)
      continue;
    if (copied == 0)
      return false; // the source is shorter than it was said to be
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
      return false;
    break; // not across these file systems: copy by hand from where it stopped
  }
  return lseek(to, out, SEEK_SET) == out && WriteFrom(from, in, to, length - size_t(in));
}

bool WriteFrom(int from, off_t offset, int to, size_t length) {
  std::vector<unsigned char> buffer(size_t{4} << 20);
  size_t done = 0;
  while (done < length) {
    const size_t want = length - done < buffer.size() ? length - done : buffer.size();
    const ssize_t got = pread(from, buffer.data(), want, offset + off_t(done));
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0 || !WriteAll(to, buffer.data(), size_t(got)))
      return false;
    done += size_t(got);
  }
  return true;
}
