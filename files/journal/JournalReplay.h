#pragma once
// Bringing back unsaved edits from a journal: whether a journal belongs to
// the document just loaded, and replaying it onto the loaded bytes.

#include "ByteArray.h"
#include "ContentHash.h"
#include "EditHistory.h"
#include "FileIdentity.h"
#include "JournalFormat.h"
#include "JournalReader.h"

#include <cstdint>
#include <string>

// A journal may be replayed onto a document only when it was written for
// that path and the bytes just loaded hash as those it was made on. The
// hash is the proof: a file touched, copied away and back, or replaced by
// the same bytes under another inode still takes its edits.
bool JournalFits(const JournalHeader& header, const std::string& documentPath, const BytesHash& loadedBytes);

enum class ReplayStop {
  Complete,    // every record applied
  TornTail,    // the records before a torn last one applied
  Damaged,     // those before a damaged one
  ReadFailed,  // those before a read error
  DoesNotFit,  // those before a record that does not fit the bytes
  OutOfMemory, // those before a record the memory could not take
};

struct JournalReplayResult {
  ReplayStop Stop = ReplayStop::Complete;
  int64_t Records = 0;     // applied: where a resumed writer goes on
  int64_t RecordBytes = 0; // and the bytes they take after the header
  int64_t Cursor = 0;      // nibbles, to show; 0 when nothing was applied
};

// Replays the records of an opened journal onto buffer, which holds the
// bytes the journal starts from (those just loaded), and rebuilds history
// (cleared first) to match. Stops at the first record it cannot trust or
// apply, with everything before it applied.
JournalReplayResult ReplayJournal(JournalReader& reader, ByteArray& buffer, EditHistory& history);
