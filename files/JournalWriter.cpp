#include "JournalWriter.h"

#include "FileIo.h"
#include "JournalFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

// Opens the file without truncating it and takes the lock: a journal that
// another window is writing must not be cut short by this one.
bool JournalWriter::OpenLocked(const std::string& journalPath) {
  std::lock_guard io(FileLock);
  File = FileHandle(open(journalPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600));
  if (!File.IsOpen() || flock(File.Get(), LOCK_EX | LOCK_NB) != 0) {
    File.Close();
    return false;
  }
  JournalPath = journalPath;
  HeaderWritten = FolderSynced = false;
  WrittenBytes = 0;
  NextRecord = 0;
  std::lock_guard pending(PendingLock);
  Pending.clear();
  Header.clear();
  return true;
}

bool JournalWriter::Create(const std::string& journalPath, const std::string& documentPath,
                           const FileIdentity& identity) {
  SwitchOff();
  if (!OpenLocked(journalPath))
    return false;
  struct stat info {};
  // Devices are written in place (the tests write to /dev/full).
  if (fstat(File.Get(), &info) != 0 || (S_ISREG(info.st_mode) && ftruncate(File.Get(), 0) != 0)) {
    File.Close();
    return false;
  }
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
                           int64_t recordBytes) {
  SwitchOff();
  if (!OpenLocked(journalPath))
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
  {
    std::lock_guard pending(PendingLock);
    Header = std::move(encoded);
  }
  On = true;
  return true;
}

void JournalWriter::Append(const HistoryEvent& event) {
  if (!On)
    return;
  std::lock_guard pending(PendingLock);
  Pending.push_back(event);
}

bool JournalWriter::HasUnflushed() const {
  std::lock_guard pending(PendingLock);
  return On && (!Pending.empty() || !HeaderWritten); // a header still waiting for its hash counts
}

bool JournalWriter::WriteAll(const std::vector<unsigned char>& bytes) {
  if (!WriteAllAt(File.Get(), WrittenBytes, bytes.data(), bytes.size()))
    return false;
  WrittenBytes += int64_t(bytes.size());
  return true;
}

bool JournalWriter::Flush() {
  std::lock_guard io(FileLock);
  if (!On)
    return false;
  std::vector<HistoryEvent> events;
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
  for (size_t i = 0; i < events.size(); ++i)
    EncodeJournalRecord(events[i], seed, NextRecord + i, bytes);
  if (bytes.empty())
    return true;
  if (!WriteAll(bytes) || fdatasync(File.Get()) != 0) {
    On = false;
    return false;
  }
  NextRecord += events.size();
  HeaderWritten = true;
  if (!FolderSynced) {
    // The new file's name must survive a power cut as well as its bytes.
    FileHandle folder(open(FolderOf(JournalPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    FolderSynced = folder.IsOpen() && fsync(folder.Get()) == 0;
  }
  return true;
}

void JournalWriter::SwitchOff() {
  On = false;
  std::lock_guard io(FileLock);
  File.Close();
  std::lock_guard pending(PendingLock);
  Pending.clear();
}

// The file is removed or renamed while this writer still holds its lock, so
// no other window can have taken it up in between.
bool JournalWriter::Remove() {
  On = false;
  std::lock_guard io(FileLock);
  const bool removed = JournalPath.empty() || RemoveJournal(JournalPath);
  File.Close();
  JournalPath.clear();
  std::lock_guard pending(PendingLock);
  Pending.clear();
  return removed;
}

std::string JournalWriter::SetAside() {
  On = false;
  std::lock_guard io(FileLock);
  std::string stale = JournalPath.empty() ? std::string() : SetJournalAside(JournalPath);
  File.Close();
  JournalPath.clear();
  std::lock_guard pending(PendingLock);
  Pending.clear();
  return stale;
}
