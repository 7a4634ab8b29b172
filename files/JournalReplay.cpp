/*
 * Replays a journal's edit steps into a buffer and its history, then reports how many records were
 * taken, where the cursor ends and why replay stopped.
 */
#include "JournalReplay.h"

#include "StepReplayer.h"

// A journal belongs to a document only when both its path and the hash of the bytes it was loaded
// from match.
bool JournalFits(const JournalHeader& header, const std::string& documentPath, const BytesHash& loadedBytes) {
  return header.DocumentPath == documentPath && header.LoadedHash == loadedBytes;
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
  bool stopped = false;
  while (reader.Next(event)) {
    const ReplayOutcome outcome = replayer.Replay(event);
    // When a step does not fit or memory runs out, the counts stay at the last applied step, so
    // the failing record and everything after it are left out.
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
  replayer.Finish();
  result.Cursor = replayer.Cursor();
  return result;
}
