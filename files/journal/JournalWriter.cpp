#include "JournalWriter.h"

#include "FileIo.h"
#include "FillPattern.h"
#include "JournalFiles.h"
#include "PathParts.h"
#include "StateFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileHandle MakeNew(int folder, const std::string& name) {
  return FileHandle(openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
}

} // namespace

// Opens the journal without following a link and without truncating it,
// and takes the lock: a journal that another window is writing must not be
// cut short by this one. Only a plain file of the user's own, in a folder no
// one else can change, is ever written: whatever else stands at the name (a
// link to a file of the user's, a second name of one, a device) is left as
// it is, and the journal is not kept.
bool JournalWriter::OpenLocked(const std::string& journalPath, bool create) {
  std::lock_guard io(FileLock);
  FileHandle folder = OpenPrivateFolder(FolderOf(journalPath));
  const std::string name = NameOf(journalPath);
  FileHandle file;
  if (folder.IsOpen() && create) {
    file = MakeNew(folder.Get(), name);
    // A journal that a window left without removing it (killed while this
    // one had it in use, or a question left unanswered) keeps its edits: it
    // is set aside, never cut short, unless a window still writes it.
    if (!file.IsOpen() && errno == EEXIST) {
      FileHandle old(openat(folder.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
      if (old.IsOpen() && IsOwnPlainFile(old.Get()) && flock(old.Get(), LOCK_EX | LOCK_NB) == 0 &&
          !SetJournalAside(folder.Get(), name).empty())
        file = MakeNew(folder.Get(), name);
    }
  } else if (folder.IsOpen()) {
    struct stat info {};
    if (fstatat(folder.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
      file = FileHandle(openat(folder.Get(), name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  }
  if (!file.IsOpen() || !IsOwnPlainFile(file.Get()) || flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
    return false;
  Folder = std::move(folder);
  File = std::move(file);
  Name = name;
  JournalPath = journalPath;
  HeaderWritten = FolderSynced = false;
  WrittenBytes = 0;
  NextRecord = 0;
  Format = JournalFormatVersion;
  std::lock_guard pending(PendingLock);
  Pending.clear();
  Header.clear();
  Replayed = ReplayedHistory();
  return true;
}

bool JournalWriter::Create(const std::string& journalPath, const std::string& documentPath,
                           const FileIdentity& identity) {
  SwitchOff();
  if (!OpenLocked(journalPath, true))
    return false;
  DocumentPath = documentPath;
  Identity = identity;
  On = true;
  return true;
}

void JournalWriter::SetLoadedHash(const BytesHash& hash) {
  std::vector<unsigned char> header = EncodeJournalHeader({DocumentPath, Identity, hash});
  std::lock_guard pending(PendingLock);
  Header = std::move(header);
}

bool JournalWriter::Resume(const std::string& journalPath, const JournalHeader& header, int64_t records,
                           int64_t recordBytes, ReplayedHistory replayed) {
  SwitchOff();
  if (!OpenLocked(journalPath, false))
    return false;
  std::vector<unsigned char> encoded = EncodeJournalHeader(header);
  std::vector<unsigned char> onDisk(encoded.size());
  const int64_t keep = int64_t(encoded.size()) + recordBytes;
  if (records < 0 || recordBytes < 0 || !ReadAllAt(File.Get(), 0, onDisk.data(), onDisk.size()) || onDisk != encoded ||
      ftruncate(File.Get(), off_t(keep)) != 0) {
    File.Close();
    return false;
  }
  DocumentPath = header.DocumentPath;
  Identity = header.Identity;
  HeaderWritten = FolderSynced = true;
  WrittenBytes = keep;
  NextRecord = uint64_t(records);
  Format = header.Version;
  {
    std::lock_guard pending(PendingLock);
    Header = std::move(encoded);
    Replayed = replayed;
  }
  On = true;
  return true;
}

namespace {

// A fill's change with the bytes it wrote in place of its pattern, for a
// record of its edit or redo (which holds no removed bytes).
std::shared_ptr<const RangeChange> WrittenOut(const RangeChange& fill) {
  auto change = std::make_shared<RangeChange>();
  change->Offsets = fill.Offsets;
  change->RemovedLength = fill.RemovedLength;
  change->Inserted.resize(size_t(fill.InsertedLength()));
  RepeatPattern(change->Inserted.data(), fill.InsertedLength(), fill.Inserted.data(), int64_t(fill.Inserted.size()));
  return change;
}

} // namespace

void JournalWriter::Append(const HistoryEvent& event) {
  if (!On)
    return;
  std::unique_lock pending(PendingLock);
  // Format 1 has every record carry its bytes.
  const bool fromHistory = Replayed.Follow(event.Action) && event.Step.Kind == StepKind::Range && Format >= 2;
  if (event.Range && event.Range->RepeatedTo && event.Action != HistoryAction::Undo && !fromHistory && Format < 3) {
    // Formats 1 and 2 hold no pattern: the fill's bytes, written out.
    pending.unlock();
    PendingEvent kept{{event.Action, event.Step, WrittenOut(*event.Range)}, false};
    pending.lock();
    Pending.push_back(std::move(kept));
    return;
  }
  if (event.Action == HistoryAction::Undo && event.Range && !fromHistory) {
    // The record is written later, on the flusher's thread, from the bytes
    // the undo put back: those of a change that gave its memory back to the
    // document are kept as they are now, before the next edit changes them
    // (a copy, made without holding up a flush under way).
    pending.unlock();
    PendingEvent kept{{event.Action, event.Step, Lasting(event.Range)}, false};
    pending.lock();
    Pending.push_back(std::move(kept));
    return;
  }
  Pending.push_back(PendingEvent{event, fromHistory});
}

void JournalWriter::AppendSaved(const BytesHash& saved) {
  if (!On)
    return;
  std::lock_guard pending(PendingLock);
  Pending.emplace_back(saved);
}

// Writes encoded[from, to) with the splices that fall in it, then syncs.
// The bytes go on to the disk as they are written: a large step's record
// is then mostly there when the sync comes, instead of all of it waiting
// in the page cache for the sync to start writing.
bool JournalWriter::WriteAndSync(const std::vector<unsigned char>& encoded, size_t from, size_t to,
                                 const std::vector<Splice>& splices, size_t& nextSplice) {
  std::vector<ByteRun> runs;
  size_t at = from, total = to - from;
  for (; nextSplice < splices.size() && splices[nextSplice].At < to; ++nextSplice) {
    const Splice& splice = splices[nextSplice];
    if (splice.At > at)
      runs.emplace_back(encoded.data() + at, splice.At - at);
    runs.emplace_back(splice.Bytes, splice.Size);
    total += splice.Size;
    at = splice.At;
  }
  if (to > at)
    runs.emplace_back(encoded.data() + at, to - at);
  if (!WriteRunsAt(File.Get(), WrittenBytes, runs, true))
    return false;
  WrittenBytes += int64_t(total);
  return SyncData(File.Get());
}

bool JournalWriter::Flush() {
  std::lock_guard io(FileLock);
  if (!On)
    return false;
  std::vector<PendingRecord> events;
  std::vector<unsigned char> bytes;
  uint64_t seed = 0;
  {
    std::lock_guard pending(PendingLock);
    if (Header.empty())
      return true; // the header waits for the hash; the events wait with it
    events.swap(Pending);
    if (!HeaderWritten)
      bytes = Header;
    seed = JournalSeed(Header);
  }
  bytes.reserve(bytes.size() + events.size() * JournalRecordBytes);
  // Each group is synced before the next, so that a crash can leave zeros
  // only in the last (what a reader takes for a torn tail): records of at
  // most TornTailLimit together, and a larger record alone, in one sync,
  // its check over its payload telling a torn one from damage.
  std::vector<Splice> splices;
  std::vector<size_t> groupEnds;
  size_t groupBytes = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    const size_t at = bytes.size();
    size_t spliceAt = 0, spliceBytes = 0;
    if (const auto* pending = std::get_if<PendingEvent>(&events[i])) {
      if (const unsigned char* from = EncodeJournalRecordAround(pending->Event, seed, NextRecord + i, bytes,
                                                                pending->BytesFromHistory, spliceAt, spliceBytes))
        splices.push_back({spliceAt, from, spliceBytes});
    } else {
      EncodeSavedRecord(std::get<BytesHash>(events[i]), seed, NextRecord + i, bytes);
    }
    const size_t recordBytes = bytes.size() - at + spliceBytes;
    if (groupBytes > 0 && groupBytes + recordBytes > TornTailLimit) {
      groupEnds.push_back(at);
      groupBytes = 0;
    }
    groupBytes += recordBytes;
  }
  if (bytes.empty())
    return true;
  groupEnds.push_back(bytes.size());
  size_t from = 0, nextSplice = 0;
  for (size_t end : groupEnds) {
    if (end > from && !WriteAndSync(bytes, from, end, splices, nextSplice)) {
      On = false;
      return false;
    }
    from = end;
  }
  // The new file's name must survive a power cut as well as its bytes.
  if (!FolderSynced && !SyncFile(Folder.Get())) {
    On = false;
    return false;
  }
  FolderSynced = true;
  NextRecord += events.size();
  HeaderWritten = true;
  return true;
}

void JournalWriter::SwitchOff() {
  On = false;
  std::lock_guard io(FileLock);
  File.Close();
  std::lock_guard pending(PendingLock);
  Pending.clear();
}

// The file is removed while this writer still holds its lock, so no other
// window can have taken it up in between.
bool JournalWriter::Remove() {
  On = false;
  std::lock_guard io(FileLock);
  const bool removed = !File.IsOpen() || !StillNamed() || unlinkat(Folder.Get(), Name.c_str(), 0) == 0;
  File.Close();
  Folder.Close();
  JournalPath.clear();
  std::lock_guard pending(PendingLock);
  Pending.clear();
  return removed;
}

// Whether the journal's name still leads to the file this writer holds:
// what someone put there since is not the writer's to remove or rename.
bool JournalWriter::StillNamed() const {
  struct stat named {
  }, held{};
  return fstatat(Folder.Get(), Name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(File.Get(), &held) == 0 &&
         named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}
