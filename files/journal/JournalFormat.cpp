/*
 * Turns the journal into bytes and back. The header holds a magic, a version, the file's identity,
 * the hash of the loaded bytes and the path, followed by an XXH3 of all of them; that checksum is
 * also the seed of every record's check. Single-byte steps and saved marks are fixed-size records.
 * A range step is a head plus a payload of offsets, incoming bytes and a check. Each record is
 * checked with seed + index, so a record read at another place or under another header does not
 * match. Every integer is stored least-significant byte first.
 */
#include "JournalFormat.h"

#include <cstring>
#include <new>
#include <type_traits>
#include <xxhash.h>

namespace {

constexpr char Magic[8] = {'K', 'E', 'L', 'V', 'J', 'R', 'N', 'L'};
constexpr uint32_t Version = JournalFormatVersion;
// 1's records are those of 3 that keep all their bytes; 2's never keep a pattern.
constexpr uint32_t FirstVersion = 1;
constexpr size_t RecordBody = 24; // the bytes the record's checksum covers
// One past the step actions that DecodeJournalRecord accepts (1 to 3), so a saved record is told
// apart by its first byte.
constexpr unsigned char SavedAction = 4;

// Stores through the unsigned type so a negative value keeps its two's-complement bits;
// Put<uint32_t>(out, 0x01020304) writes 04 03 02 01.
template <class T> void Put(unsigned char* out, T value) {
  const auto bits = static_cast<std::make_unsigned_t<T>>(value);
  for (size_t i = 0; i < sizeof(T); ++i)
    out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// Each byte is widened to the unsigned type before its shift, so the shift by 56 for a uint64_t
// stays in range.
template <class T> T Get(const unsigned char* in) {
  std::make_unsigned_t<T> bits = 0;
  for (size_t i = 0; i < sizeof(T); ++i)
    bits |= static_cast<std::make_unsigned_t<T>>(std::make_unsigned_t<T>{in[i]} << (8 * i));
  return static_cast<T>(bits);
}

} // namespace

std::vector<unsigned char> EncodeJournalHeader(const JournalHeader& header) {
  const size_t pathBytes = header.DocumentPath.size();
  std::vector<unsigned char> bytes(JournalHeaderBytes(pathBytes));
  unsigned char* out = bytes.data();
  std::memcpy(out, Magic, sizeof Magic);
  Put<uint32_t>(out + 8, header.Version);
  Put<uint32_t>(out + 12, uint32_t(pathBytes));
  Put<uint64_t>(out + 16, header.Identity.Device);
  Put<uint64_t>(out + 24, header.Identity.Inode);
  Put<int64_t>(out + 32, header.Identity.Size);
  Put<int64_t>(out + 40, header.Identity.ModifiedNs);
  Put<uint64_t>(out + 48, header.LoadedHash.Low);
  Put<uint64_t>(out + 56, header.LoadedHash.High);
  std::memcpy(out + JournalFixedHeaderBytes, header.DocumentPath.data(), pathBytes);
  const size_t covered = JournalFixedHeaderBytes + pathBytes;
  // This checksum covers everything before it and is the seed that JournalSeed reads back.
  Put<uint64_t>(out + covered, XXH3_64bits(out, covered));
  return bytes;
}

uint64_t JournalSeed(const std::vector<unsigned char>& encodedHeader) {
  // Expects a whole encoded header with nothing after it: the last eight bytes are its checksum.
  return Get<uint64_t>(encodedHeader.data() + encodedHeader.size() - 8);
}

bool DecodeJournalHeader(const unsigned char* bytes, size_t length, JournalHeader& header, uint64_t& seed) {
  // The length is checked in two stages: first the fixed part, then the path length it declares,
  // and both before the checksum reads up to the end of the path. The seed is written even when
  // the checksum then fails; the header itself is filled only on success.
  if (length < JournalHeaderBytes(0) || std::memcmp(bytes, Magic, sizeof Magic) != 0 ||
      Get<uint32_t>(bytes + 8) < FirstVersion || Get<uint32_t>(bytes + 8) > Version)
    return false;
  const size_t pathBytes = Get<uint32_t>(bytes + 12);
  if (pathBytes > MaxJournalPathBytes || length < JournalHeaderBytes(pathBytes))
    return false;
  const size_t covered = JournalFixedHeaderBytes + pathBytes;
  seed = Get<uint64_t>(bytes + covered);
  if (XXH3_64bits(bytes, covered) != seed)
    return false;
  header.Identity = {Get<uint64_t>(bytes + 16), Get<uint64_t>(bytes + 24), Get<int64_t>(bytes + 32),
                     Get<int64_t>(bytes + 40)};
  header.LoadedHash = {Get<uint64_t>(bytes + 48), Get<uint64_t>(bytes + 56)};
  header.Version = Get<uint32_t>(bytes + 8);
  header.DocumentPath.assign(bytes + JournalFixedHeaderBytes, bytes + covered);
  return true;
}

namespace {

// The head bytes covered by the head's check, which is stored right after them at byte 40.
constexpr size_t RangeHeadBody = 40;

constexpr unsigned char LeftOut = 1;  // the head's flag: the incoming bytes are the history's
constexpr unsigned char Repeated = 1; // the head's fourth byte: the payload holds a fill's pattern

// Needs a range step. An undo brings back the Removed bytes, while an edit or a redo brings in the
// Inserted ones.
const ByteBlock& Incoming(const HistoryEvent& event) {
  const RangeChange& change = *event.Range;
  return event.Action == HistoryAction::Undo ? change.Removed : change.Inserted;
}

// The head and places, then (not here) the incoming bytes, then the check
// over both, computed without a copy of the bytes.
const unsigned char* EncodeRangeRecord(const HistoryEvent& event, uint64_t seed, uint64_t index,
                                       std::vector<unsigned char>& out, bool bytesFromHistory, size_t& spliceAt,
                                       size_t& spliceBytes) {
  const RangeChange& change = *event.Range;
  const ByteBlock& incoming = Incoming(event);
  const size_t incomingBytes = bytesFromHistory ? 0 : incoming.size();
  const size_t places = change.Offsets.size();
  // Offsets, incoming bytes and the 8-byte check; for 3 places and 5 incoming bytes that is 12 + 5
  // + 8 = 25.
  const uint64_t payload = 4 * places + incomingBytes + 8;
  const size_t at = out.size();
  // The incoming bytes are not copied in. spliceAt marks their place, between the offsets and the
  // check, where the caller puts them.
  out.resize(at + JournalRangeHeadBytes + 4 * places + 8);
  unsigned char* head = out.data() + at;
  head[0] = static_cast<unsigned char>(event.Action);
  head[1] = static_cast<unsigned char>(StepKind::Range);
  head[2] = bytesFromHistory ? LeftOut : 0;
  // An undo puts the old bytes back, whole; a fill's edit or redo puts in
  // its pattern, when the payload holds the bytes put in at all.
  head[3] = change.RepeatedTo && event.Action != HistoryAction::Undo && !bytesFromHistory ? Repeated : 0;
  Put<uint32_t>(head + 4, uint32_t(places));
  Put<int32_t>(head + 8, change.RemovedLength);
  Put<int32_t>(head + 12, int32_t(change.InsertedLength()));
  Put<int64_t>(head + 16, event.Step.CursorBefore);
  Put<int64_t>(head + 24, event.Step.CursorAfter);
  Put<uint64_t>(head + 32, payload);
  // The head check is seeded with seed + index and then seeds the payload's check, so a payload
  // matches only the head it was written with.
  const uint64_t headCheck = XXH3_64bits_withSeed(head, RangeHeadBody, seed + index);
  Put<uint64_t>(head + RangeHeadBody, headCheck);
  unsigned char* body = head + JournalRangeHeadBytes;
  for (size_t i = 0; i < places; ++i)
    Put<int32_t>(body + 4 * i, change.Offsets[i]);
  // A streaming state hashes the offsets and then the incoming bytes where they lie, without
  // joining them first.
  XXH3_state_t* state = XXH3_createState();
  if (!state)
    throw std::bad_alloc();
  XXH3_64bits_reset_withSeed(state, headCheck);
  XXH3_64bits_update(state, body, 4 * places);
  if (incomingBytes)
    XXH3_64bits_update(state, incoming.data(), incomingBytes);
  const uint64_t check = XXH3_64bits_digest(state);
  XXH3_freeState(state);
  Put<uint64_t>(body + 4 * places, check);
  spliceAt = at + JournalRangeHeadBytes + 4 * places;
  spliceBytes = incomingBytes;
  return incomingBytes ? incoming.data() : nullptr;
}

} // namespace

// Tracks Done (steps applied) and Count (steps held) as records are read, returning true when a
// record moves over a step already held. Edit, Edit, Undo gives Done 2 and then 1, with Count 2; a
// Redo gives Done 2 and true; a further Redo makes Count and Done 3 and returns false. An Undo at
// Done 0 raises only Count.
bool ReplayedHistory::Follow(HistoryAction action) {
  switch (action) {
  case HistoryAction::Edit: Count = ++Done; return false;
  case HistoryAction::Undo:
    if (Done == 0) {
      ++Count; // the replay puts the step first, to be redone
      return false;
    }
    --Done;
    return true;
  case HistoryAction::Redo:
    if (Done == Count) {
      Count = ++Done; // a step done anew
      return false;
    }
    ++Done;
    return true;
  }
  return false;
}

void EncodeJournalRecord(const HistoryEvent& event, uint64_t seed, uint64_t index, std::vector<unsigned char>& out,
                         bool bytesFromHistory) {
  size_t at = 0, n = 0;
  // Builds the whole record by inserting the incoming bytes at the splice point, a copy that the
  // Around form leaves to its caller.
  if (const unsigned char* bytes = EncodeJournalRecordAround(event, seed, index, out, bytesFromHistory, at, n))
    out.insert(out.begin() + ptrdiff_t(at), bytes, bytes + n);
}

const unsigned char* EncodeJournalRecordAround(const HistoryEvent& event, uint64_t seed, uint64_t index,
                                               std::vector<unsigned char>& out, bool bytesFromHistory, size_t& spliceAt,
                                               size_t& spliceBytes) {
  const EditStep& step = event.Step;
  // For a step without a range, the splice point is the end of out with no bytes, so callers can
  // treat every record alike.
  spliceAt = out.size();
  spliceBytes = 0;
  if (step.Kind == StepKind::Range)
    return EncodeRangeRecord(event, seed, index, out, bytesFromHistory, spliceAt, spliceBytes);
  const size_t at = out.size();
  out.resize(at + JournalRecordBytes);
  unsigned char* record = out.data() + at;
  record[0] = static_cast<unsigned char>(event.Action);
  record[1] = static_cast<unsigned char>(step.Kind);
  record[2] = step.OldByte;
  record[3] = step.NewByte;
  Put<int32_t>(record + 4, step.ByteOffset);
  Put<int64_t>(record + 8, step.CursorBefore);
  Put<int64_t>(record + 16, step.CursorAfter);
  Put<uint64_t>(record + RecordBody, XXH3_64bits_withSeed(record, RecordBody, seed + index));
  return nullptr;
}

// The kind byte alone decides how many bytes the reader needs before DecodeJournalRecord; at least
// two must be readable.
size_t JournalRecordHeadBytes(const unsigned char* in) {
  return in[1] == static_cast<unsigned char>(StepKind::Range) ? JournalRangeHeadBytes : JournalRecordBytes;
}

bool DecodeJournalRecord(const unsigned char* in, uint64_t seed, uint64_t index, HistoryEvent& event,
                         uint64_t& payloadBytes) {
  payloadBytes = 0;
  event.Range.reset();
  // A saved record, with action 4, fails here and is read by DecodeSavedRecord.
  if (in[0] < 1 || in[0] > 3)
    return false;
  event.Action = static_cast<HistoryAction>(in[0]);
  EditStep& step = event.Step;
  step = EditStep{};
  if (in[1] == static_cast<unsigned char>(StepKind::Range)) {
    if (Get<uint64_t>(in + RangeHeadBody) != XXH3_64bits_withSeed(in, RangeHeadBody, seed + index))
      return false;
    const uint64_t places = Get<uint32_t>(in + 4);
    const int64_t removed = Get<int32_t>(in + 8);
    const int64_t inserted = Get<int32_t>(in + 12);
    // Requires at least one place, within MaxCapacity, lengths that are not negative, and no flag
    // bits beyond the known ones.
    if (places < 1 || places > uint64_t(MaxCapacity) || removed < 0 || inserted < 0 || (in[2] & ~LeftOut) ||
        (in[3] & ~Repeated))
      return false;
    const bool repeated = in[3] == Repeated;
    // A fill changes no length and its undo is recorded as any undo.
    if (repeated && (removed != inserted || inserted == 0 || event.Action == HistoryAction::Undo))
      return false;
    // Worked out in 64 bits: an undo carries the removed bytes of every place, so 3 places of 4
    // bytes each make 12.
    const uint64_t incoming = in[2] == LeftOut                      ? 0
                              : event.Action == HistoryAction::Undo ? places * uint64_t(removed)
                                                                    : uint64_t(inserted);
    payloadBytes = Get<uint64_t>(in + 32);
    if (incoming > uint64_t(MaxCapacity))
      return false;
    // A pattern may be shorter than what it fills: for 2 places and 10 inserted bytes the payload
    // may run from 8 + 1 + 8 = 17 to 8 + 10 + 8 = 26 bytes.
    if (repeated && in[2] != LeftOut) {
      // One period of the pattern, at least a byte and at most the place's length.
      if (payloadBytes < 4 * places + 1 + 8 || payloadBytes > 4 * places + incoming + 8)
        return false;
    } else if (payloadBytes != 4 * places + incoming + 8) {
      return false;
    }
    step.Kind = StepKind::Range;
    step.CursorBefore = Get<int64_t>(in + 16);
    step.CursorAfter = Get<int64_t>(in + 24);
    // The offsets and bytes themselves are read by DecodeJournalPayload once the caller has the
    // payloadBytes this reports.
    return true;
  }
  if (Get<uint64_t>(in + RecordBody) != XXH3_64bits_withSeed(in, RecordBody, seed + index))
    return false;
  if (in[1] < 1 || in[1] > 4)
    return false;
  step.Kind = static_cast<StepKind>(in[1]);
  step.OldByte = in[2];
  step.NewByte = in[3];
  step.ByteOffset = Get<int32_t>(in + 4);
  step.CursorBefore = Get<int64_t>(in + 8);
  step.CursorAfter = Get<int64_t>(in + 16);
  return true;
}

bool DecodeJournalPayload(const unsigned char* head, const unsigned char* payload, size_t payloadBytes,
                          HistoryEvent& event) {
  // Trusts payloadBytes as DecodeJournalRecord checked it, so covered cannot wrap; the seed is the
  // head's check.
  const size_t covered = payloadBytes - 8;
  if (Get<uint64_t>(payload + covered) != XXH3_64bits_withSeed(payload, covered, Get<uint64_t>(head + RangeHeadBody)))
    return false;
  auto change = std::make_shared<RangeChange>();
  const size_t places = Get<uint32_t>(head + 4);
  change->RemovedLength = Get<int32_t>(head + 8);
  const size_t inserted = size_t(Get<int32_t>(head + 12));
  change->Offsets.resize(places);
  // Places must ascend without overlapping: with RemovedLength 3, offsets 10 then 12 fail, since
  // the first ends at 13.
  int64_t end = 0;
  for (size_t i = 0; i < places; ++i) {
    const int32_t offset = Get<int32_t>(payload + 4 * i);
    if (offset < end)
      return false;
    end = int64_t{offset} + change->RemovedLength;
    change->Offsets[i] = offset;
  }
  const unsigned char* incoming = payload + 4 * places;
  const size_t removedBytes = places * size_t(change->RemovedLength);
  if (head[2] == LeftOut) {
    // Nothing to size: the replay takes the change its history holds.
  } else if (event.Action == HistoryAction::Undo) {
    change->Removed.assign(incoming, incoming + removedBytes);
    // Only the removed bytes travel with an undo, so Inserted gets the right length but zero
    // bytes; the same holds for Removed in the two branches below.
    change->Inserted.resize(inserted);
  } else if (head[3] == Repeated) {
    // The pattern is the rest of the payload before the check, and RepeatedTo keeps the full
    // length it repeats to.
    change->Inserted.assign(incoming, payload + covered);
    change->RepeatedTo = int32_t(inserted);
    change->Removed.resize(removedBytes);
  } else {
    change->Inserted.assign(incoming, incoming + inserted);
    change->Removed.resize(removedBytes);
  }
  event.Step.ByteOffset = change->Offsets.front();
  event.Range = std::move(change);
  return true;
}

// Reads the fields as stored, with no check of its own.
DeclaredRange DeclaredRangeOf(const unsigned char* head) {
  DeclaredRange declared;
  declared.Action = static_cast<HistoryAction>(head[0]);
  declared.Places = Get<uint32_t>(head + 4);
  declared.RemovedLength = Get<int32_t>(head + 8);
  declared.InsertedLength = Get<int32_t>(head + 12);
  declared.BytesFromHistory = head[2] == LeftOut;
  return declared;
}

void EncodeSavedRecord(const BytesHash& saved, uint64_t seed, uint64_t index, std::vector<unsigned char>& out) {
  const size_t at = out.size();
  out.resize(at + JournalRecordBytes);
  unsigned char* record = out.data() + at;
  // The unused bytes 1 to 7 are zeroed, so the checksum covers known bytes.
  std::memset(record, 0, RecordBody);
  record[0] = SavedAction;
  Put<uint64_t>(record + 8, saved.Low);
  Put<uint64_t>(record + 16, saved.High);
  Put<uint64_t>(record + RecordBody, XXH3_64bits_withSeed(record, RecordBody, seed + index));
}

bool DecodeSavedRecord(const unsigned char* in, uint64_t seed, uint64_t index, BytesHash& saved) {
  if (in[0] != SavedAction || Get<uint64_t>(in + RecordBody) != XXH3_64bits_withSeed(in, RecordBody, seed + index))
    return false;
  saved = {Get<uint64_t>(in + 8), Get<uint64_t>(in + 16)};
  return true;
}
