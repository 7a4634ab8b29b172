#include "JournalReplay.h"

#include "StepReplayer.h"

bool JournalFits(const JournalHeader& header, const std::string& documentPath, const BytesHash& loadedBytes) {
  return header.DocumentPath == documentPath && header.LoadedHash == loadedBytes;
}

namespace {

ReplayStop StopFor(JournalEnd end) {
  switch (end) {
  case JournalEnd::Complete: return ReplayStop::Complete;
  case JournalEnd::TornTail: return ReplayStop::TornTail;
  case JournalEnd::Damaged: return ReplayStop::Damaged;
  case JournalEnd::DoesNotFit: return ReplayStop::DoesNotFit;
  case JournalEnd::ReadFailed: break;
  }
  return ReplayStop::ReadFailed;
}

// Whether a Range record can fit the document as the replay has it (length
// bytes), from what its head declares and, once read, its places: the
// lengths before and after it within MaxCapacity, its places in order
// inside the bytes it applies to. Checked before the record's bytes are
// read, so that no length claimed costs a read or memory.
bool DeclaredFits(const DeclaredRange& d, int64_t length) {
  const int64_t growth = d.Places * (d.InsertedLength - d.RemovedLength);
  const int64_t before = d.Action == HistoryAction::Undo ? length - growth : length;
  const int64_t after = before + growth;
  if (before < 0 || before > MaxCapacity || after < 0 || after > MaxCapacity || d.Places > before + 1 ||
      d.Places * d.RemovedLength > before)
    return false;
  int64_t end = 0;
  for (int32_t offset : d.Offsets) {
    if (offset < end)
      return false;
    end = int64_t{offset} + d.RemovedLength;
  }
  return end <= before;
}

} // namespace

JournalReplayResult ReplayJournal(JournalReader& reader, ByteArray& buffer, EditHistory& history) {
  JournalReplayResult result;
  StepReplayer replayer(buffer, history);
  reader.CheckFit([&](const DeclaredRange& declared) { return DeclaredFits(declared, replayer.Length()); });
  HistoryEvent event;
  bool stopped = false;
  while (reader.Next(event)) {
    const ReplayOutcome outcome = replayer.Replay(event, reader.BytesFromHistory());
    if (outcome != ReplayOutcome::Applied) {
      result.Stop = outcome == ReplayOutcome::DoesNotFit ? ReplayStop::DoesNotFit : ReplayStop::OutOfMemory;
      stopped = true;
      break;
    }
    result.Records = reader.RecordsRead();
    result.RecordBytes = reader.RecordBytesRead();
  }
  if (!stopped) {
    // Saved records after the last step are kept with it.
    result.Records = reader.RecordsRead();
    result.RecordBytes = reader.RecordBytesRead();
    result.Stop = StopFor(reader.End());
  }
  reader.CheckFit(nullptr);
  replayer.Finish();
  result.Cursor = replayer.Cursor();
  return result;
}
