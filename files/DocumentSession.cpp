#include "DocumentSession.h"

#include "Document.h"
#include "EarlyLoad.h"
#include "JournalFiles.h"
#include "PathParts.h"

#include <system_error>
#include <thread>

DocumentSession::DocumentSession(Document& document, JournalHost& host) : Doc(document), Journal_(document, host) {}

LoadResult DocumentSession::Load(const std::string& name, const std::string& path) {
  const LoadResult result = LoadFrom(path);
  if (result == LoadResult::Loaded)
    FileName = name;
  return result;
}

LoadResult DocumentSession::Reload() { return LoadFrom(FilePath); }

// Only once the new bytes are in memory do the old ones go, with the
// journal of their edits (none in an empty editor); whatever still reads
// them for the journal finishes first.
LoadResult DocumentSession::LoadFrom(const std::string& path) {
  FileIdentity identity;
  ByteArray bytes;
  const std::optional<LoadResult> early = TakeEarlyLoad(path, bytes, identity);
  const LoadResult result = early ? *early : LoadDocument(path, bytes, &identity);
  if (result != LoadResult::Loaded)
    return result;
  Journal_.BeforeEdit();
  Journal_.Forget();
  FilePath = path;
  DiskIdentity = identity;
  Doc.TakeBytes(std::move(bytes));
  Journal_.Follow(FilePath, DiskIdentity);
  return result;
}

LeftEdits DocumentSession::FindLeftEdits() {
  Found = Journal_.Find();
  switch (Found.Verdict) {
  case JournalVerdict::None: return LeftEdits::None;
  case JournalVerdict::Remove: RemoveJournal(Found.Path); return LeftEdits::None;
  case JournalVerdict::SetAside: {
    // Never applied to other bytes, but kept for whoever wants to look.
    const std::string aside = SetJournalAside(Found.Path);
    Aside = aside.empty() ? Found.Path : aside;
    return LeftEdits::SetAside;
  }
  case JournalVerdict::Offer: return LeftEdits::Offer;
  case JournalVerdict::OfferMoved: return LeftEdits::OfferMoved;
  }
  return LeftEdits::None;
}

bool DocumentSession::TakeLeftEdits() {
  const ReplayStop stop = Journal_.Replay(Found);
  return stop == ReplayStop::Complete || stop == ReplayStop::TornTail;
}

void DocumentSession::DropLeftEdits() { RemoveJournal(Found.Path); }

std::optional<FileIdentity> DocumentSession::ChangeOnDisk() const {
  if (FilePath.empty() || !DiskIdentity)
    return std::nullopt;
  const std::optional<FileIdentity> now = IdentityAt(FilePath);
  if (!now || *now == *DiskIdentity)
    return std::nullopt;
  return now;
}

SaveOutcome DocumentSession::Write(const std::string& path) {
  // Written from where the bytes lie, the gap buffer's two pieces, so that
  // no memmove of everything after the gap comes first. Taken by the
  // document's length: after a journal's replay the gap's place can lie
  // past the end of a document that the replay shortened.
  const auto [before, after] = Doc.Bytes().Pieces(0, Doc.Length());
  const ByteRun runs[] = {{before.Data, size_t(before.Length)}, {after.Data, size_t(after.Length)}};
  // The hash is taken on another thread while the bytes are written, and is
  // needed only once they are on the disk: the journal learns what the file
  // is about to hold before the file gets its name (or, written in place,
  // before its first byte changes), so that an end between the save and the
  // journal's removal leaves a journal known to be in the file already. The
  // hash serves the next journal too.
  std::optional<BytesHash> hash;
  std::thread hasher;
  try {
    hasher = std::thread([&hash, &runs] { hash = HashRuns(runs); });
  } catch (const std::system_error&) {
    // no thread to be had: taken where it is needed
  }
  const auto finishHash = [&] {
    if (hasher.joinable())
      hasher.join();
    if (!hash)
      hash = HashRuns(runs);
    return *hash;
  };
  struct JoinAtEnd {
    std::thread& Thread;
    ~JoinAtEnd() {
      if (Thread.joinable())
        Thread.join(); // the save stopped before it needed the hash, or threw
    }
  } joinAtEnd{hasher};
  SaveOutcome outcome = SaveDocument(path, runs, [&] { Journal_.BeforeSave(SavedHash = finishHash()); });
  if (outcome.Result == SaveResult::Saved) {
    SavedHash = finishHash();
    Doc.MarkSaved();
  }
  // As SaveCopy does: the program wrote the file last, even when it failed.
  if (outcome.Identity && (outcome.Result == SaveResult::Saved || path == FilePath))
    DiskIdentity = outcome.Identity;
  return outcome;
}

SaveOutcome DocumentSession::SaveCopy(const std::string& path, const unsigned char* bytes, size_t length) {
  SaveOutcome outcome = SaveDocument(path, bytes, length);
  // Also after a failure that wrote the document's own file: the program was
  // the last to write it, and must not take that for another program's work.
  if (outcome.Identity && (outcome.Result == SaveResult::Saved || path == FilePath))
    DiskIdentity = outcome.Identity;
  return outcome;
}

SaveOutcome DocumentSession::SaveSelection(const std::string& path, const unsigned char* bytes, size_t length) {
  if (IsOwnFile(path))
    return SaveOutcome(SaveResult::Refused);
  return SaveDocument(path, bytes, length);
}

namespace {

bool SameFile(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b) {
  return a && b && a->Device == b->Device && a->Inode == b->Inode;
}

} // namespace

bool DocumentSession::IsOwnFile(const std::string& path) const {
  if (FilePath.empty())
    return false;
  // The document's path however it is spelt ("..", a linked folder), also
  // while no file is there.
  if (path == FilePath ||
      (NameOf(path) == NameOf(FilePath) && SameFile(IdentityAt(FolderOf(path)), IdentityAt(FolderOf(FilePath)))))
    return true;
  // The file at the document's path now, and the one it was loaded from or
  // last saved to, which may have been renamed since.
  const std::optional<FileIdentity> other = IdentityAt(path);
  return SameFile(other, IdentityAt(FilePath)) || SameFile(other, DiskIdentity);
}

// The journal's edits are in the file now; the next edit starts a new one.
void DocumentSession::Follow(const std::string& name, const std::string& path) {
  FileName = name;
  FilePath = path;
  Journal_.Forget();
  Journal_.Follow(FilePath, DiskIdentity, SavedHash);
}

SaveOutcome DocumentSession::Save() {
  SaveOutcome outcome = Write(FilePath);
  if (outcome.Result == SaveResult::Saved)
    Follow(FileName, FilePath);
  return outcome;
}

SaveOutcome DocumentSession::SaveAs(const std::string& name, const std::string& path) {
  SaveOutcome outcome = Write(path);
  if (outcome.Result == SaveResult::Saved)
    Follow(name, path);
  return outcome;
}

void DocumentSession::Close() {
  Journal_.Forget();
  FileName.clear();
  FilePath.clear();
  DiskIdentity.reset();
  Journal_.Follow({}, std::nullopt);
  Doc.Release();
}
