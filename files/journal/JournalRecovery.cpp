#include "JournalRecovery.h"

#include "JournalFiles.h"
#include "JournalFormat.h"
#include "JournalReplay.h"
#include "StateFolder.h"

#include <sys/stat.h>

namespace {

// A journal killed before its header was whole holds no edit: nothing was
// lost with it.
bool NeverHeldAnEdit(const std::string& journalPath, const std::string& documentPath) {
  struct stat info {};
  return lstat(journalPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         info.st_size < off_t(JournalHeaderBytes(documentPath.size()));
}

// The hash of the bytes a save was about to name as the file after the
// journal's last step, if one was. Only the records' heads are read: a
// saved record comes after every step it saved, whatever their payloads
// hold, and a payload's claimed length must cost no read here.
std::optional<BytesHash> SavedHashAtEnd(const std::string& journalPath) {
  JournalReader reader;
  if (reader.Open(journalPath) != JournalOpen::Opened)
    return std::nullopt;
  reader.SkipPayloads();
  HistoryEvent event;
  while (reader.Next(event)) {}
  return reader.SavedHashAtEnd();
}

} // namespace

JournalFinding FindJournal(const std::string& folder, const std::string& documentPath, const FileIdentity& onDisk,
                           const std::function<std::optional<BytesHash>()>& loadedHash) {
  JournalFinding found;
  if (folder.empty() || !OpenPrivateFolder(folder).IsOpen())
    return found;
  found.Path = JournalPathFor(folder, documentPath);
  if (JournalInUse(found.Path))
    return found; // another window is writing it
  const JournalOpen opened = found.Reader.Open(found.Path);
  if (opened == JournalOpen::Missing || opened == JournalOpen::CannotRead)
    return found;
  if (opened == JournalOpen::NotAJournal && NeverHeldAnEdit(found.Path, documentPath)) {
    found.Verdict = JournalVerdict::Remove;
    return found;
  }
  if (opened == JournalOpen::Opened && found.Reader.Header().DocumentPath != documentPath)
    return found; // another file's, whose name happens to give the same journal name
  const std::optional<BytesHash> hash = loadedHash();
  if (opened != JournalOpen::Opened || !hash) {
    found.Verdict = JournalVerdict::SetAside;
    return found;
  }
  if (SavedHashAtEnd(found.Path) == hash) {
    found.Verdict = JournalVerdict::Remove;
    return found;
  }
  if (!JournalFits(found.Reader.Header(), documentPath, *hash)) {
    found.Verdict = JournalVerdict::SetAside;
    return found;
  }
  found.Verdict = found.Reader.Header().Identity == onDisk ? JournalVerdict::Offer : JournalVerdict::OfferMoved;
  return found;
}
