#include "JournalReplay.h"

#include "StepReplayer.h"

bool JournalFits(const JournalHeader& header, const std::string& documentPath, const FileIdentity& onDisk,
                 const BytesHash& loadedBytes) {
  return header.DocumentPath == documentPath && header.Identity == onDisk && header.LoadedHash == loadedBytes;
}

namespace {

ReplayStop StopFor(JournalEnd end) {
  switch (end) {
  case JournalEnd::Complete: return ReplayStop::Complete;
  case JournalEnd::TornTail: return ReplayStop::TornTail;
  case JournalEnd::Damaged: return ReplayStop::Damaged;
  case JournalEnd::ReadFailed: break;
  }
  return ReplayStop::ReadFailed;
}

} // namespace

JournalReplayResult ReplayJournal(JournalReader& reader, AutoList& buffer, EditHistory& history) {
  JournalReplayResult result;
  StepReplayer replayer(buffer, history);
  HistoryEvent event;
  while (reader.Next(event)) {
    const ReplayOutcome outcome = replayer.Replay(event);
    if (outcome != ReplayOutcome::Applied) {
      result.Stop = outcome == ReplayOutcome::DoesNotFit ? ReplayStop::DoesNotFit : ReplayStop::OutOfMemory;
      break;
    }
    ++result.Records;
    result.RecordBytes = reader.RecordBytesRead();
  }
  if (result.Records == reader.RecordsRead())
    result.Stop = StopFor(reader.End());
  replayer.Finish();
  result.Cursor = replayer.Cursor();
  return result;
}
