#pragma once
// Reads a journal: its header, then its records one at a time, as far as
// they can be trusted. A record cut short by a kill, or one that fails its
// check with nothing but zeros after it (a crash can leave the file longer
// than what was written), ends the journal as a torn tail; one that fails
// its check with records after it is damage, and ends it too.

#include "ByteBlock.h"
#include "EditStep.h"
#include "FileHandle.h"
#include "JournalFormat.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class JournalOpen {
  Opened,
  Missing,
  CannotRead,
  NotAJournal, // no whole, intact header of this format: a foreign file, or one killed before its first write ended
};

// DoesNotFit: a record that the check set with CheckFit refused, from its
// head or its places, before the rest of it was read.
enum class JournalEnd { Complete, TornTail, Damaged, ReadFailed, DoesNotFit };

class JournalReader {
public:
  JournalOpen Open(const std::string& journalPath);
  const JournalHeader& Header() const { return Head; }

  // Judges each Range record from what its head declares (Offsets empty),
  // then again with its places, before its bytes are read: a record that
  // cannot fit the document is never read whole, whatever length it claims.
  void CheckFit(std::function<bool(const DeclaredRange&)> fits) { Fits = std::move(fits); }

  // Reads only the heads of Range records from now on, stepping over their
  // payloads unread: for a walk to the journal's end (its last saved
  // record), which must not read a payload of any claimed length. Next
  // then gives a Range step without its change.
  void SkipPayloads() { Skipping = true; }

  // The next step, or false at the end of what can be trusted; End then
  // says why. Saved records are read past, and counted.
  bool Next(HistoryEvent& event);
  // Whether the last step's record left out the bytes it puts in, for the
  // replayed history to give.
  bool BytesFromHistory() const { return FromHistory; }
  JournalEnd End() const { return Ending; }
  // Every record read, saved records included.
  int64_t RecordsRead() const { return Records; }
  // Bytes of the records read, after the header.
  int64_t RecordBytesRead() const { return Offset - FirstRecord; }
  // The hash in a saved record that no step has followed so far: the bytes
  // a save was about to name as the file after the last edit.
  const std::optional<BytesHash>& SavedHashAtEnd() const { return LastSaved; }

private:
  bool NextRecord(HistoryEvent& event);
  // Reads the payload of the Range record whose head is at head, payloadBytes
  // from at on, judging it first; null when it cannot be had (Ending says why).
  const unsigned char* ReadPayload(const unsigned char* head, int64_t at, uint64_t payloadBytes);
  bool ReadAt(int64_t offset, unsigned char* data, size_t length);
  // The n bytes from at on, read ahead in chunks; null when they cannot
  // be read (Ending then says so).
  const unsigned char* Ahead(int64_t at, size_t n);
  JournalEnd Classify(int64_t badRecordEnd);

  FileHandle File;
  JournalHeader Head;
  uint64_t Seed = 0;
  int64_t FileSize = 0;
  int64_t FirstRecord = 0;
  int64_t Offset = 0; // of the next record
  int64_t Records = 0;
  JournalEnd Ending = JournalEnd::Complete;
  bool IsSaved = false; // the last record read was a saved record
  std::optional<BytesHash> LastSaved;
  std::vector<unsigned char> Chunk; // records read ahead
  ByteBlock Payload;                // a Range record's, read on its own when it is larger than a chunk
  std::function<bool(const DeclaredRange&)> Fits;
  bool FromHistory = false;
  bool Skipping = false;
  int64_t ChunkOffset = 0;
};
