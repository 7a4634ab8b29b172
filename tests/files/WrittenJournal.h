#pragma once
// A journal of a random session, written and flushed, with what it takes to
// replay it altered: the bytes after each event, and a place for altered copies.

#include "JournaledSession.h"
#include "TempFolder.h"

inline std::vector<unsigned char> Pattern(size_t n) {
  std::vector<unsigned char> bytes(n);
  for (size_t i = 0; i < n; ++i)
    bytes[i] = static_cast<unsigned char>(i * 37 + 5);
  return bytes;
}

// A journal of some events, flushed, with the bytes after each.
struct WrittenJournal {
  TempFolder Dir;
  JournaledSession J{Dir / "doc.journal"};
  std::string File; // the journal's bytes

  explicit WrittenJournal(int commands) {
    std::mt19937 rng(8080);
    J.Load(Pattern(40));
    while (J.S.Events.size() < size_t(commands))
      J.RandomCommand(rng);
    EXPECT_TRUE(J.Writer->Flush());
    File = ReadWhole(J.JournalPath);
  }

  // Replays the journal as changed bytes would have it.
  void ReplayAltered(const std::string& bytes, JournaledSession::Replayed& r) {
    const std::string path = Dir / "altered.journal";
    WriteWhole(path, bytes);
    JournaledSession::Replay(path, J.S.JournalBase, r);
  }

  std::vector<unsigned char> BytesAfter(int64_t records) const {
    return records == 0 ? J.S.JournalBase : J.After[size_t(records - 1)];
  }
};
