/*
 * Reads a journal's header, then walks its records in order, checking each against a seed from the
 * header's checksum plus the record's number. Open decodes the header and resets every position
 * field, so it must come before any call to Next. NextRecord takes record bytes through Ahead's
 * read-ahead chunk and fetches Range payloads through ReadPayload, but only after the fit check
 * passes. Any failure sets Ending and closes the file, so later calls return false at once.
 */
#include "JournalReader.h"

#include "FileIo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 2048 one-byte records, 65536 bytes, are read ahead at a time.
constexpr size_t ChunkBytes = 2048 * JournalRecordBytes;

} // namespace

bool JournalReader::ReadAt(int64_t offset, unsigned char* data, size_t length) {
  return ReadAllAt(File.Get(), offset, data, length);
}

JournalOpen JournalReader::Open(const std::string& journalPath) {
  // O_NONBLOCK keeps a FIFO from holding the open; the S_ISREG test below then refuses it.
  File = FileHandle(open(journalPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!File.IsOpen())
    return errno == ENOENT ? JournalOpen::Missing : JournalOpen::CannotRead;
  struct stat info {};
  if (fstat(File.Get(), &info) != 0)
    return JournalOpen::CannotRead;
  if (!S_ISREG(info.st_mode))
    return JournalOpen::NotAJournal;
  FileSize = info.st_size;
  // At most the header with the longest allowed path is read: 64 + 65536 + 8 = 65608 bytes, or the
  // whole file when it is shorter.
  std::vector<unsigned char> start(size_t(std::min<int64_t>(FileSize, JournalHeaderBytes(MaxJournalPathBytes))));
  if (!ReadAt(0, start.data(), start.size()))
    return JournalOpen::CannotRead;
  if (!DecodeJournalHeader(start.data(), start.size(), Head, Seed))
    return JournalOpen::NotAJournal;
  // Records start after the header. For example, a 20-byte path puts the first record at 92.
  Offset = FirstRecord = int64_t(JournalHeaderBytes(Head.DocumentPath.size()));
  Records = 0;
  LastSaved.reset();
  Ending = JournalEnd::Complete;
  Chunk.clear();
  ChunkOffset = Offset;
  return JournalOpen::Opened;
}

const unsigned char* JournalReader::Ahead(int64_t at, size_t n) {
  // The chunk is refilled from at whenever the asked range is not wholly inside it. Callers have
  // already checked that at + n is within the file, so the clipped size still covers n.
  if (at + int64_t(n) > ChunkOffset + int64_t(Chunk.size()) || at < ChunkOffset) {
    Chunk.resize(size_t(std::min<int64_t>(FileSize - at, int64_t(std::max(n, ChunkBytes)))));
    ChunkOffset = at;
    if (!ReadAt(at, Chunk.data(), Chunk.size())) {
      Ending = JournalEnd::ReadFailed;
      File.Close();
      return nullptr;
    }
  }
  return Chunk.data() + (at - ChunkOffset);
}

bool JournalReader::Next(HistoryEvent& event) {
  while (NextRecord(event)) {
    if (!IsSaved)
      return true;
  }
  return false;
}

bool JournalReader::NextRecord(HistoryEvent& event) {
  IsSaved = false;
  if (!File.IsOpen())
    return false;
  int64_t end = Offset + int64_t(JournalRecordBytes);
  // Fewer than 32 bytes left: ending exactly at the file's end is a complete journal, anything
  // else is a cut record.
  if (end > FileSize) {
    Ending = Offset == FileSize ? JournalEnd::Complete : JournalEnd::TornTail;
    return false;
  }
  const unsigned char* record = Ahead(Offset, JournalRecordBytes);
  if (!record)
    return false;
  BytesHash saved;
  // A saved record is tried first. Its hash stays in LastSaved until a later step resets it.
  if (DecodeSavedRecord(record, Seed, uint64_t(Records), saved)) {
    IsSaved = true;
    LastSaved = saved;
    Offset = end;
    ++Records;
    return true;
  }
  // The head is 32 bytes for a one-byte step and 48 for a Range step.
  const size_t headBytes = JournalRecordHeadBytes(record);
  end = Offset + int64_t(headBytes);
  if (end > FileSize) {
    Ending = Classify(end);
    File.Close();
    return false;
  }
  uint64_t payloadBytes = 0;
  if (!(record = Ahead(Offset, headBytes)) ||
      !DecodeJournalRecord(record, Seed, uint64_t(Records), event, payloadBytes)) {
    // A null record means Ahead already set ReadFailed and closed the file, so only a failed check
    // is classified.
    if (record) {
      Ending = Classify(end);
      File.Close();
    }
    return false;
  }
  FromHistory = false;
  if (payloadBytes > 0) {
    // A checked head tells how long the payload is before any of it is read.
    if (payloadBytes > uint64_t(FileSize - end)) {
      Ending = JournalEnd::TornTail;
      File.Close();
      return false;
    }
    // The step still counts as following the save, but the event carries no change.
    if (Skipping) {
      LastSaved.reset();
      Offset = end + int64_t(payloadBytes);
      ++Records;
      return true;
    }
    // The head is copied because reading the payload can refill Chunk, which would leave record
    // pointing at stale bytes.
    const std::vector<unsigned char> head(record, record + headBytes);
    const unsigned char* payload = ReadPayload(head.data(), end, payloadBytes);
    if (!payload) {
      File.Close();
      return false;
    }
    end += int64_t(payloadBytes);
    const bool whole = DecodeJournalPayload(head.data(), payload, size_t(payloadBytes), event);
    // The separate block for a large payload is released once decoded.
    Payload = {};
    if (!whole) {
      Ending = Classify(end);
      File.Close();
      return false;
    }
    FromHistory = DeclaredRangeOf(head.data()).BytesFromHistory;
  }
  LastSaved.reset(); // a step after the save: the file does not hold it
  Offset = end;
  ++Records;
  return true;
}

const unsigned char* JournalReader::ReadPayload(const unsigned char* head, int64_t at, uint64_t payloadBytes) {
  DeclaredRange declared = DeclaredRangeOf(head);
  // Decodes the P little-endian offsets and asks the check again. With no check set, every record
  // fits.
  const auto placesFit = [&](const unsigned char* places) {
    if (!Fits)
      return true;
    declared.Offsets.resize(size_t(declared.Places));
    for (size_t i = 0; i < declared.Offsets.size(); ++i)
      declared.Offsets[i] = int32_t(uint32_t(places[4 * i]) | uint32_t(places[4 * i + 1]) << 8 |
                                    uint32_t(places[4 * i + 2]) << 16 | uint32_t(places[4 * i + 3]) << 24);
    return Fits(declared);
  };
  // The first judgement uses the head alone, with Offsets empty, before any payload byte is read.
  if (Fits && !Fits(declared)) {
    Ending = JournalEnd::DoesNotFit;
    return nullptr;
  }
  const size_t placeBytes = 4 * size_t(declared.Places);
  // A payload up to one chunk comes through Ahead. A larger one is read in two steps, so its whole
  // size is allocated only after its places pass.
  if (payloadBytes <= ChunkBytes) {
    const unsigned char* payload = Ahead(at, size_t(payloadBytes));
    if (payload && !placesFit(payload)) {
      Ending = JournalEnd::DoesNotFit;
      return nullptr;
    }
    return payload;
  }
  // The places first, judged, and only then the bytes, read where they go.
  std::vector<unsigned char> places(placeBytes);
  if (!ReadAt(at, places.data(), placeBytes)) {
    Ending = JournalEnd::ReadFailed;
    return nullptr;
  }
  if (!placesFit(places.data())) {
    Ending = JournalEnd::DoesNotFit;
    return nullptr;
  }
  Payload = ByteBlock(size_t(payloadBytes));
  std::memcpy(Payload.data(), places.data(), placeBytes);
  if (!ReadAt(at + int64_t(placeBytes), Payload.data() + placeBytes, size_t(payloadBytes) - placeBytes)) {
    Ending = JournalEnd::ReadFailed;
    return nullptr;
  }
  return Payload.data();
}

// A bad record is the torn end of the journal when no record could follow
// it: nothing after it but zeros, or less than a record. A crash leaves
// zeros only where the last flush was writing, and no flush writes more
// than TornTailLimit between syncs, so only that much is looked at: the
// decision never reads gigabytes, whatever the file's length.
JournalEnd JournalReader::Classify(int64_t badRecordEnd) {
  // Less than one record after the bad one cannot hold another record.
  if (FileSize - badRecordEnd < int64_t(JournalRecordBytes))
    return JournalEnd::TornTail;
  // At most TornTailLimit bytes are scanned, 64 KiB at a time; any nonzero byte makes the bad
  // record damage.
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
