#pragma once
// An editing session journaled the way the window journals it: a journal
// starts at the first event after a load or a save and is removed at the
// save; the bytes after every journaled event are kept for comparison.

#include "ContentHash.h"
#include "DocumentLog.h"
#include "JournalReplay.h"
#include "JournalWriter.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

// A journal of an earlier format version holding events, every record with
// all its bytes, as that version's writer could have left it.
inline std::vector<unsigned char> JournalOfVersion(JournalHeader header, uint32_t version,
                                                   const std::vector<HistoryEvent>& events) {
  header.Version = version;
  std::vector<unsigned char> bytes = EncodeJournalHeader(header);
  const uint64_t seed = JournalSeed(bytes);
  for (size_t i = 0; i < events.size(); ++i)
    EncodeJournalRecord(events[i], seed, i, bytes);
  return bytes;
}

struct JournaledSession {
  DocumentLog S;
  std::unique_ptr<JournalWriter> Writer = std::make_unique<JournalWriter>();
  std::string JournalPath;
  std::string DocumentPath = "/home/user/work/firmware.bin";
  FileIdentity Identity{2049, 1234567, 0, 1700000000123456789};
  std::vector<std::vector<unsigned char>> After; // the bytes after each journaled event
  size_t Appended = 0;                           // events handed to the writer
  int64_t EventCursor = 0;                       // where the last event left the cursor
  bool WithRanges = false;                       // random commands include the edits of a selection

  explicit JournaledSession(std::string journalPath) : JournalPath(std::move(journalPath)) {}

  void Load(const std::vector<unsigned char>& bytes) {
    S.Load(bytes);
    Identity.Size = int64_t(bytes.size());
    Restart();
  }

  void Save() {
    S.Save();
    Writer->Remove();
    Identity.Size = S.Length();
    Identity.ModifiedNs += 1000;
    Restart();
  }

  // Hands the events made since the last call to the journal, creating it at the first.
  void Journal() {
    if (S.Events.size() > Appended && !Writer->IsOn() && Writer->Path().empty()) {
      Writer->Create(JournalPath, DocumentPath, Identity);
      Writer->SetLoadedHash(HashBytes(S.JournalBase.data(), S.JournalBase.size()));
    }
    for (; Appended < S.Events.size(); ++Appended)
      Writer->Append(S.Events[Appended]);
  }

  // One random key, undo or redo, journaled.
  void RandomCommand(std::mt19937& rng) {
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const size_t events = S.Events.size();
    const int kind = pick(100);
    if (WithRanges && kind < 30) {
      S.RandomRangeEdit(rng);
    } else if (kind < 65) {
      const int64_t end = S.Length() * 2;
      S.MoveTo(pick(4) == 0 ? end : pick(int(end) + 3));
      if (kind < 34 || (kind < 40 && !WithRanges)) {
        S.Type(pick(16));
      } else if (kind < 40) { // a value written is a Range step too
        std::vector<unsigned char> value(size_t(1 + pick(10)));
        for (unsigned char& b : value)
          b = static_cast<unsigned char>(pick(256));
        S.Write(value); // one Range step
      } else {
        kind < 52 ? S.Delete() : S.Backspace();
      }
    } else if (kind < 85) {
      S.Undo();
    } else {
      S.Redo();
    }
    if (S.Events.size() != events) {
      After.push_back(S.Bytes());
      EventCursor = S.Cursor();
    }
    Journal();
  }

  // Bytes and history replayed from the journal file onto the bytes it starts from.
  struct Replayed {
    JournalOpen Opened = JournalOpen::Missing;
    JournalReplayResult Result;
    JournalHeader Header;
    ByteArray Buffer;
    EditHistory History;
    std::vector<unsigned char> Bytes() const { return {Buffer.Data, Buffer.Data + Buffer.Length}; }
  };

  static void Replay(const std::string& journalPath, const std::vector<unsigned char>& base, Replayed& r) {
    GrowBuffer(r.Buffer, int64_t(base.size()));
    r.Buffer.Length = int32_t(base.size());
    if (!base.empty())
      std::memcpy(r.Buffer.Data, base.data(), base.size());
    JournalReader reader;
    r.Opened = reader.Open(journalPath);
    if (r.Opened != JournalOpen::Opened)
      return;
    r.Header = reader.Header();
    r.Result = ReplayJournal(reader, r.Buffer, r.History);
  }

private:
  void Restart() {
    Appended = 0;
    After.clear();
  }
};
