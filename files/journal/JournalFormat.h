#pragma once
// The journal's bytes on disk, all integers little-endian:
//
//   header   8  magic "KELVJRNL"
//            4  format version, 3 (1 and 2 are read too: 1's records never
//               leave bytes to the history, 2's never hold a pattern; a
//               journal of 1 or 2 resumed after a replay goes on in its
//               format, which the version that began it still reads)
//            4  length N of the document's path
//            8  device       the file's identity when it was loaded:
//            8  inode
//            8  size
//            8  mtime (ns)
//           16  hash of the loaded bytes: XXH3-128, low half first
//            N  the document's full path, as bytes
//            8  XXH3-64 of all the above
//   records of one-byte steps, 32 bytes each:
//            1  action: 1 edit, 2 undo, 3 redo
//            1  step kind: 1 overwrite, 2 append, 3 delete, 4 insert
//            1  old byte (the byte removed, for a delete)
//            1  new byte (the byte added, for an append or an insert)
//            4  byte offset
//            8  cursor before, in nibbles
//            8  cursor after
//            8  XXH3-64 of the 24 bytes above, seeded with the header's
//               checksum plus the record's number from 0
//   records of Range steps, a 48-byte head and its payload:
//            1  action
//            1  step kind: 5 range
//            1  1 when the payload leaves out the bytes the event puts in,
//               which the replayed history holds (see ReplayedHistory), else 0
//            1  1 when the bytes the event puts in are a fill's pattern,
//               repeated from each place's start and cut at I (= R): the
//               payload then holds one period of Q bytes, 1 <= Q <= I, in
//               place of the I bytes; else 0. Never for an undo, nor
//               when the bytes are left out.
//            4  places P, at least 1
//            4  bytes each place removes, R
//            4  bytes each place inserts, I
//            8  cursor before
//            8  cursor after
//            8  payload bytes: 4 P + (I, or Q for a pattern, or P R for an
//               undo, or 0 when left out) + 8
//            8  XXH3-64 of the 40 bytes above, seeded as a one-byte record's
//      payload  P offsets (4 bytes each), where the places start before the
//               step; then the bytes the event puts in: the I inserted
//               bytes for an edit or a redo, the P R removed bytes for an
//               undo; then the XXH3-64 of those, seeded with the head's
//   or, written just before a save names its file, a 32-byte record:
//            1  action: 4 saved
//            7  zero
//           16  hash of the bytes being saved: XXH3-128, low half first
//            8  the same check as a one-byte record's
//
// A saved record lets the next start tell a journal whose edits reached the
// file (the program ended between the save and the journal's removal) from
// one whose edits did not.
// The seed ties each record to its place in its own journal, so a record
// left over from elsewhere or out of order fails its check like a damaged one.
// A Range record never holds the bytes its event takes out of the document:
// a replay reads them from the document as it stands. Nor does it hold the
// bytes an undo or a redo puts back when the replayed history has the step:
// a delete, a cut, and every undo and redo of a step the journal holds,
// cost a few bytes whatever their size. The head's length lets a reader
// check the head, and the places, before it reads a payload of any size.

#include "ContentHash.h"
#include "EditStep.h"
#include "FileIdentity.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The format version a journal is written in; a reader takes 1 up to it.
inline constexpr uint32_t JournalFormatVersion = 3;

struct JournalHeader {
  std::string DocumentPath;
  FileIdentity Identity;
  BytesHash LoadedHash;
  // A journal an earlier version began is resumed in its own format, which
  // that version still reads (see JournalWriter::Resume).
  uint32_t Version = JournalFormatVersion;
  bool operator==(const JournalHeader&) const = default;
};

inline constexpr size_t JournalRecordBytes = 32;      // a one-byte step's record, and the least any record takes
inline constexpr size_t JournalRangeHeadBytes = 48;   // a Range record's head, before its payload
inline constexpr size_t JournalFixedHeaderBytes = 64; // before the path
inline constexpr size_t MaxJournalPathBytes = 65536;
// The most a journal's writer puts out between two syncs, and so the longest
// run of zeros a crash can leave at the end of a journal.
inline constexpr size_t TornTailLimit = size_t{1} << 20;

inline size_t JournalHeaderBytes(size_t pathBytes) { return JournalFixedHeaderBytes + pathBytes + 8; }

// The header's bytes, checksum included.
std::vector<unsigned char> EncodeJournalHeader(const JournalHeader& header);
// The checksum at the end of encoded header bytes, which seeds the records.
uint64_t JournalSeed(const std::vector<unsigned char>& encodedHeader);

// Reads a header from the start of bytes: false when they do not hold a
// whole, intact header of this format.
bool DecodeJournalHeader(const unsigned char* bytes, size_t length, JournalHeader& header, uint64_t& seed);

// Which undos and redos a replay can take from the history it rebuilds: it
// follows the count of steps that history holds and how many are done, as
// the replay changes them, from a journal's first record (or from where a
// replayed journal goes on).
class ReplayedHistory {
public:
  explicit ReplayedHistory(int64_t done = 0, int64_t count = 0) : Done(done), Count(count) {}
  // Notes one event; true when it undoes or redoes a step that history
  // holds, whose bytes its record leaves out.
  bool Follow(HistoryAction action);

private:
  int64_t Done;
  int64_t Count;
};

// Adds the event's record to out: 32 bytes, or a Range record's head and
// payload. bytesFromHistory: the bytes the event puts in are left out.
void EncodeJournalRecord(const HistoryEvent& event, uint64_t seed, uint64_t index, std::vector<unsigned char>& out,
                         bool bytesFromHistory = false);
// The same, with the bytes the event puts in left where they are (in the
// event's change, which must outlive their writing): the record is out's
// new bytes with the returned bytes, spliceBytes of them, put in at
// spliceAt. Null when nothing is to be put in.
const unsigned char* EncodeJournalRecordAround(const HistoryEvent& event, uint64_t seed, uint64_t index,
                                               std::vector<unsigned char>& out, bool bytesFromHistory, size_t& spliceAt,
                                               size_t& spliceBytes);
// How many bytes the head of the record starting at in takes, known from its
// first two bytes (at least JournalRecordBytes of them).
size_t JournalRecordHeadBytes(const unsigned char* in);
// Decodes a record's head. False when it fails its check or names no known
// action or kind. payloadBytes is what follows the head: 0 for a one-byte
// step, which is then whole; for a Range step the event waits for
// DecodeJournalPayload.
bool DecodeJournalRecord(const unsigned char* in, uint64_t seed, uint64_t index, HistoryEvent& event,
                         uint64_t& payloadBytes);

// What the checked head of a Range record declares, to be judged before its
// payload is read; Offsets once the places have been read.
struct DeclaredRange {
  HistoryAction Action = HistoryAction::Edit;
  int64_t Places = 0;
  int64_t RemovedLength = 0;  // at each place
  int64_t InsertedLength = 0; // at each place
  bool BytesFromHistory = false;
  std::vector<int32_t> Offsets;
};
DeclaredRange DeclaredRangeOf(const unsigned char* head);

// Completes a Range event from the payload after its head; false when the
// payload fails its check or its places are out of order. The bytes the
// event takes out are sized but left unset: a replay reads them. When the
// record leaves out the bytes the event puts in, neither side is set: the
// replay takes the change from its history.
bool DecodeJournalPayload(const unsigned char* head, const unsigned char* payload, size_t payloadBytes,
                          HistoryEvent& event);
void EncodeSavedRecord(const BytesHash& saved, uint64_t seed, uint64_t index, std::vector<unsigned char>& out);
// True, with saved set, when the record at in is an intact saved record.
bool DecodeSavedRecord(const unsigned char* in, uint64_t seed, uint64_t index, BytesHash& saved);
