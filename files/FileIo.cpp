#include "FileIo.h"

#include <atomic>
#include <cerrno>
#include <unistd.h>
#include <vector>

namespace {

// Chunks of 16 MiB keep the system-call count low (64 for 1 GiB) while each
// call stays short, so that a signal or a kill never waits on one long call.
constexpr size_t Chunk = size_t{16} << 20;

WriteFunction WriteCall = nullptr;
ReadFunction ReadCall = nullptr;
std::atomic<SyncFunction> SyncCall{nullptr};

size_t ChunkOf(size_t remaining) { return remaining < Chunk ? remaining : Chunk; }

} // namespace

void SetWriteFunction(WriteFunction write) { WriteCall = write; }

void SetReadFunction(ReadFunction read) { ReadCall = read; }

void SetSyncFunction(SyncFunction sync) { SyncCall = sync; }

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
    const ssize_t got = ReadCall ? ReadCall(fd, data + done, want) : read(fd, data + done, want);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false; // an error, or the file shrank since its size was read
    done += size_t(got);
  }
  return true;
}

bool ReadAllAt(int fd, int64_t offset, unsigned char* data, size_t length) {
  size_t done = 0;
  while (done < length) {
    const ssize_t got = pread(fd, data + done, ChunkOf(length - done), off_t(offset) + off_t(done));
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false;
    done += size_t(got);
  }
  return true;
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
