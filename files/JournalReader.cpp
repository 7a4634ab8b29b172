#include "JournalReader.h"

#include "FileIo.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t ChunkRecords = 2048;

} // namespace

bool JournalReader::ReadAt(int64_t offset, unsigned char* data, size_t length) {
  return ReadAllAt(File.Get(), offset, data, length);
}

JournalOpen JournalReader::Open(const std::string& journalPath) {
  File = FileHandle(open(journalPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!File.IsOpen())
    return errno == ENOENT ? JournalOpen::Missing : JournalOpen::CannotRead;
  struct stat info {};
  if (fstat(File.Get(), &info) != 0)
    return JournalOpen::CannotRead;
  if (!S_ISREG(info.st_mode))
    return JournalOpen::NotAJournal;
  FileSize = info.st_size;
  std::vector<unsigned char> start(size_t(std::min<int64_t>(FileSize, JournalHeaderBytes(MaxJournalPathBytes))));
  if (!ReadAt(0, start.data(), start.size()))
    return JournalOpen::CannotRead;
  if (!DecodeJournalHeader(start.data(), start.size(), Head, Seed))
    return JournalOpen::NotAJournal;
  Offset = int64_t(JournalHeaderBytes(Head.DocumentPath.size()));
  Records = 0;
  LastSaved.reset();
  Ending = JournalEnd::Complete;
  Chunk.clear();
  ChunkOffset = Offset;
  return JournalOpen::Opened;
}

bool JournalReader::Next(HistoryEvent& event) {
  while (NextRecord(event)) {
    if (!IsSaved)
      return true;
  }
  return false;
}

bool JournalReader::NextRecord(HistoryEvent& event) {
  if (!File.IsOpen())
    return false;
  const int64_t end = Offset + int64_t(JournalRecordBytes);
  if (end > FileSize) {
    Ending = Offset == FileSize ? JournalEnd::Complete : JournalEnd::TornTail;
    return false;
  }
  if (end > ChunkOffset + int64_t(Chunk.size())) {
    const int64_t whole = (FileSize - Offset) / int64_t(JournalRecordBytes);
    Chunk.resize(size_t(std::min<int64_t>(whole, ChunkRecords)) * JournalRecordBytes);
    ChunkOffset = Offset;
    if (!ReadAt(Offset, Chunk.data(), Chunk.size())) {
      Ending = JournalEnd::ReadFailed;
      File.Close();
      return false;
    }
  }
  const unsigned char* record = Chunk.data() + (Offset - ChunkOffset);
  BytesHash saved;
  IsSaved = DecodeSavedRecord(record, Seed, uint64_t(Records), saved);
  if (IsSaved)
    LastSaved = saved;
  else if (DecodeJournalRecord(record, Seed, uint64_t(Records), event))
    LastSaved.reset(); // a step after the save: the file does not hold it
  else {
    Ending = Classify(end);
    File.Close();
    return false;
  }
  Offset = end;
  ++Records;
  return true;
}

// A bad record is the torn end of the journal when no record could follow
// it: nothing after it but zeros, or less than a record. A crash leaves
// zeros only where the last flush was writing, and no flush writes more
// than TornTailLimit between syncs, so only that much is looked at: the
// decision never reads gigabytes, whatever the file's length.
JournalEnd JournalReader::Classify(int64_t badRecordEnd) {
  if (FileSize - badRecordEnd < int64_t(JournalRecordBytes))
    return JournalEnd::TornTail;
  const int64_t end = std::min<int64_t>(FileSize, badRecordEnd + int64_t(TornTailLimit));
  std::vector<unsigned char> rest(size_t(64) << 10);
  for (int64_t at = badRecordEnd; at < end;) {
    const size_t length = size_t(std::min<int64_t>(end - at, int64_t(rest.size())));
    if (!ReadAt(at, rest.data(), length))
      return JournalEnd::ReadFailed;
    if (std::any_of(rest.begin(), rest.begin() + ptrdiff_t(length), [](unsigned char b) { return b != 0; }))
      return JournalEnd::Damaged;
    at += int64_t(length);
  }
  return JournalEnd::TornTail;
}
