#pragma once
// Whole reads, whole writes and copies between descriptors, each going on
// after EINTR and reporting anything short as a failure.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <sys/types.h>

// Bytes that lie in memory in more than one piece, in order: a document in
// a gap buffer is written from where its bytes are, not gathered first.
using ByteRun = std::span<const unsigned char>;
using ByteRuns = std::span<const ByteRun>;

// Reads exactly length bytes; false on an error or an early end of file.
bool ReadAll(int fd, unsigned char* data, size_t length);
// The same from offset, leaving the descriptor's own position alone.
bool ReadAllAt(int fd, int64_t offset, unsigned char* data, size_t length);
// The first length bytes of a regular file, as ReadAllAt reads them, a large
// file in parts side by side on threads of their own, one a core up to
// four: the kernel's copy into fresh memory (and its zeroing of that
// memory first) is work for a processor, not a wait for the disk, and one
// reader left the other cores idle while a gigabyte took a third of a
// second. False when any part fails.
bool ReadWhole(int fd, unsigned char* data, size_t length);
// The parts ReadWhole reads length bytes in with so many cores: in order,
// each [Start, End) beginning on a 2 MiB boundary, none empty, together
// exactly [0, length). One part below 64 MiB or with one core; none for 0.
struct ReadParts {
  static constexpr size_t Most = 4;
  struct Part {
    size_t Start = 0, End = 0;
  };
  std::array<Part, Most> Bounds{};
  size_t Count = 0;
};
ReadParts SplitForReading(size_t length, unsigned cores);

// Writes exactly length bytes from the descriptor's current position.
bool WriteAll(int fd, const unsigned char* data, size_t length);
// Writes the runs one after the other from the descriptor's current
// position, through WriteAll. With toDisk (a regular file that is synced
// next), each chunk is sent on to the disk while the next one is copied, and
// leaves the page cache once it is there: the sync at the end then finds
// little left to do, and the file never holds a second copy of the document
// in memory. A write error the kernel reports on the way fails the write,
// since the sync after it would no longer see that error.
bool WriteRuns(int fd, ByteRuns runs, bool toDisk);
// The same at offset with gathered writes, leaving the descriptor's own
// position alone: many small runs cost few system calls.
bool WriteRunsAt(int fd, int64_t offset, ByteRuns runs, bool toDisk);
// The same at offset, leaving the descriptor's own position alone.
bool WriteAllAt(int fd, int64_t offset, const unsigned char* data, size_t length);

// Copies the first length bytes of from to the start of to, which must be
// positioned at its start.
bool CopyContents(int from, int to, size_t length);

// Writes length bytes read from from at offset, with WriteAll, at to's
// current position.
bool WriteFrom(int from, off_t offset, int to, size_t length);

// Tests replace write(2), which every write of document bytes goes through,
// to fail part-way; nullptr restores it.
using WriteFunction = ssize_t (*)(int fd, const void* data, size_t count);
void SetWriteFunction(WriteFunction write);

// Tests replace pread(2), which ReadAllAt and ReadWhole read through, to
// load a file of any size without reading it or to fail one part; nullptr
// restores it. Called from several threads at once.
using ReadFunction = ssize_t (*)(int fd, void* data, size_t count, off_t offset);
void SetReadFunction(ReadFunction read);

// Tests replace sync_file_range(2), through which WriteRuns sends bytes on
// to the disk, to fail or to note the calls; nullptr restores it.
using WritebackFunction = int (*)(int fd, off_t offset, off_t length, unsigned flags);
void SetWritebackFunction(WritebackFunction writeback);

// Waits until a file's bytes and what is needed to read them back are on
// the disk (fdatasync), or a whole file or folder with its metadata
// (fsync). True on success. Every sync the program makes goes through these.
bool SyncData(int fd);
bool SyncFile(int fd);

// Tests replace the two system calls above, to make them slow, fail, or
// note their order; nullptr restores them. dataOnly says which was asked.
using SyncFunction = int (*)(int fd, bool dataOnly);
void SetSyncFunction(SyncFunction sync);
