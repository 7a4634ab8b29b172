/*
 * Turns journal headers and records into little-endian bytes and back. A header ends with an XXH3
 * checksum of all bytes before it, and that checksum is also the seed for every record. Each
 * record's checksum is seeded with that seed plus the record's index, so a record only checks out
 * at its own place in the journal it was written for.
 */
#include "JournalFormat.h"

#include <cstring>
#include <type_traits>
#include <xxhash.h>

namespace {

constexpr char Magic[8] = {'K', 'E', 'L', 'V', 'J', 'R', 'N', 'L'};
constexpr uint32_t Version = 1;
constexpr size_t RecordBody = 24; // the bytes the record's checksum covers
// Edit actions decode only as 1 to 3, so a record with this action is never read as an edit step.
constexpr unsigned char SavedAction = 4;

// Stores the lowest byte first; converting to the unsigned type keeps the shifts defined for
// negative values, so an int64_t of -1 becomes eight 0xFF bytes.
template <class T> void Put(unsigned char* out, T value) {
  const auto bits = static_cast<std::make_unsigned_t<T>>(value);
  for (size_t i = 0; i < sizeof(T); ++i)
    out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

template <class T> T Get(const unsigned char* in) {
  std::make_unsigned_t<T> bits = 0;
  for (size_t i = 0; i < sizeof(T); ++i)
    bits |= static_cast<std::make_unsigned_t<T>>(std::make_unsigned_t<T>{in[i]} << (8 * i));
  return static_cast<T>(bits);
}

} // namespace

// The fields sit at fixed offsets from 8 to 63, the path follows at JournalFixedHeaderBytes, and
// the checksum comes straight after the path, covering the magic, the fields and the path alike.
std::vector<unsigned char> EncodeJournalHeader(const JournalHeader& header) {
  const size_t pathBytes = header.DocumentPath.size();
  std::vector<unsigned char> bytes(JournalHeaderBytes(pathBytes));
  unsigned char* out = bytes.data();
  std::memcpy(out, Magic, sizeof Magic);
  Put<uint32_t>(out + 8, Version);
  Put<uint32_t>(out + 12, uint32_t(pathBytes));
  Put<uint64_t>(out + 16, header.Identity.Device);
  Put<uint64_t>(out + 24, header.Identity.Inode);
  Put<int64_t>(out + 32, header.Identity.Size);
  Put<int64_t>(out + 40, header.Identity.ModifiedNs);
  Put<uint64_t>(out + 48, header.LoadedHash.Low);
  Put<uint64_t>(out + 56, header.LoadedHash.High);
  std::memcpy(out + JournalFixedHeaderBytes, header.DocumentPath.data(), pathBytes);
  const size_t covered = JournalFixedHeaderBytes + pathBytes;
  Put<uint64_t>(out + covered, XXH3_64bits(out, covered));
  return bytes;
}

uint64_t JournalSeed(const std::vector<unsigned char>& encodedHeader) {
  return Get<uint64_t>(encodedHeader.data() + encodedHeader.size() - 8);
}

bool DecodeJournalHeader(const unsigned char* bytes, size_t length, JournalHeader& header, uint64_t& seed) {
  if (length < JournalHeaderBytes(0) || std::memcmp(bytes, Magic, sizeof Magic) != 0 ||
      Get<uint32_t>(bytes + 8) != Version)
    return false;
  const size_t pathBytes = Get<uint32_t>(bytes + 12);
  // The stored path length is bounded before it is used in any size, so a damaged header cannot
  // ask for a huge read.
  if (pathBytes > MaxJournalPathBytes || length < JournalHeaderBytes(pathBytes))
    return false;
  const size_t covered = JournalFixedHeaderBytes + pathBytes;
  seed = Get<uint64_t>(bytes + covered);
  if (XXH3_64bits(bytes, covered) != seed)
    return false;
  header.Identity = {Get<uint64_t>(bytes + 16), Get<uint64_t>(bytes + 24), Get<int64_t>(bytes + 32),
                     Get<int64_t>(bytes + 40)};
  header.LoadedHash = {Get<uint64_t>(bytes + 48), Get<uint64_t>(bytes + 56)};
  header.DocumentPath.assign(bytes + JournalFixedHeaderBytes, bytes + covered);
  return true;
}

void EncodeJournalRecord(const HistoryEvent& event, uint64_t seed, uint64_t index, unsigned char* out) {
  const EditStep& step = event.Step;
  out[0] = static_cast<unsigned char>(event.Action);
  out[1] = static_cast<unsigned char>(step.Kind);
  out[2] = step.OldByte;
  out[3] = step.NewByte;
  Put<int32_t>(out + 4, step.ByteOffset);
  Put<int64_t>(out + 8, step.CursorBefore);
  Put<int64_t>(out + 16, step.CursorAfter);
  Put<uint64_t>(out + RecordBody, XXH3_64bits_withSeed(out, RecordBody, seed + index));
}

bool DecodeJournalRecord(const unsigned char* in, uint64_t seed, uint64_t index, HistoryEvent& event) {
  // The checksum is checked first, so a record from another journal or another position fails
  // before any field is used.
  if (Get<uint64_t>(in + RecordBody) != XXH3_64bits_withSeed(in, RecordBody, seed + index))
    return false;
  // A saved record has action 4, so it is refused here even when its checksum holds.
  if (in[0] < 1 || in[0] > 3 || in[1] < 1 || in[1] > 3)
    return false;
  event.Action = static_cast<HistoryAction>(in[0]);
  EditStep& step = event.Step;
  step.Kind = static_cast<StepKind>(in[1]);
  step.OldByte = in[2];
  step.NewByte = in[3];
  step.ByteOffset = Get<int32_t>(in + 4);
  step.CursorBefore = Get<int64_t>(in + 8);
  step.CursorAfter = Get<int64_t>(in + 16);
  return true;
}

void EncodeSavedRecord(const BytesHash& saved, uint64_t seed, uint64_t index, unsigned char* out) {
  // Bytes 1 to 7 are never used, but the checksum covers them, so they get a fixed value.
  std::memset(out, 0, RecordBody);
  out[0] = SavedAction;
  Put<uint64_t>(out + 8, saved.Low);
  Put<uint64_t>(out + 16, saved.High);
  Put<uint64_t>(out + RecordBody, XXH3_64bits_withSeed(out, RecordBody, seed + index));
}

bool DecodeSavedRecord(const unsigned char* in, uint64_t seed, uint64_t index, BytesHash& saved) {
  if (in[0] != SavedAction || Get<uint64_t>(in + RecordBody) != XXH3_64bits_withSeed(in, RecordBody, seed + index))
    return false;
  saved = {Get<uint64_t>(in + 8), Get<uint64_t>(in + 16)};
  return true;
}
