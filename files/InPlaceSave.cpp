#include "InPlaceSave.h"

#include "FileHandle.h"
#include "FileIo.h"
#include "NewFile.h"
#include "StateFolder.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t NameMax = NAME_MAX;
constexpr char CopySuffix[] = ".kelvane-backup";

// A complete copy of a file's bytes that has reached the disk under a name
// of its own, and that is removed once it is no longer needed.
struct KeptCopy {
  FileHandle File;
  int Folder = -1;
  std::string Name;
  std::string Path; // for the user, when the copy is all that is left
};

// The name of the copy of name's old bytes, the attempt-th choice when
// earlier ones are taken; within the longest name a folder takes.
std::string CopyName(const std::string& name, int attempt) {
  std::string suffix = CopySuffix;
  if (attempt > 0)
    suffix.append("-").append(std::to_string(attempt + 1));
  // A name at the folder's limit is shortened to make room; the copy is only
  // a name for a person to find, so cutting a character in two does no harm.
  return name.substr(0, std::min(name.size(), NameMax - suffix.size())) + suffix;
}

// Copies size bytes of file into a new file in folder and names it; the
// copy appears under its name only once it is complete and on the disk.
bool CopyInto(int folder, const std::string& folderPath, const std::string& name, int file, size_t size,
              KeptCopy& copy) {
  NewFile made(folder);
  // Old bytes are no one's but the user's to read, whatever the umask.
  if (!made.IsOpen() || fchmod(made.Fd(), 0600) != 0 || !CopyContents(file, made.Fd(), size) || !SyncFile(made.Fd()))
    return false;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string copyName = CopyName(name, attempt);
    if (made.NameAs(copyName)) {
      SyncFile(folder);
      copy.File = FileHandle(dup(made.Fd()));
      copy.Folder = folder;
      copy.Name = copyName;
      copy.Path = folderPath + "/" + copyName;
      return copy.File.IsOpen();
    }
    if (errno != EEXIST)
      return false;
  }
  return false;
}

// Beside the file, where the user will look; in the state folder when the
// file's folder takes no new file or has no room.
bool KeepCopy(int folder, const std::string& folderPath, const std::string& name, int file, size_t size,
              FileHandle& stateFolder, KeptCopy& copy) {
  if (CopyInto(folder, folderPath, name, file, size, copy))
    return true;
  // A state folder that others could change is no place for the only copy.
  stateFolder = OpenStateFolder();
  return stateFolder.IsOpen() && CopyInto(stateFolder.Get(), StateFolderPath(), name, file, size, copy);
}

void RemoveCopy(KeptCopy& copy) {
  copy.File.Close();
  unlinkat(copy.Folder, copy.Name.c_str(), 0);
}

bool WriteOver(int file, ByteRuns runs) {
  size_t length = 0;
  for (const ByteRun run : runs)
    length += run.size();
  return lseek(file, 0, SEEK_SET) == 0 && WriteRuns(file, runs, true) && ftruncate(file, off_t(length)) == 0 &&
         SyncFile(file);
}

// The old bytes, length and modification time: the file is again the one
// that was loaded, to the program's own check for other programs' changes
// and to a journal of unsaved edits made on it.
bool PutBack(int file, const KeptCopy& copy, const struct stat& old) {
  if (lseek(file, 0, SEEK_SET) != 0 || !WriteFrom(copy.File.Get(), 0, file, size_t(old.st_size)) ||
      ftruncate(file, old.st_size) != 0)
    return false;
  // Only the owner may set a time; for anyone else the bytes are what counts.
  const timespec times[2] = {old.st_atim, old.st_mtim};
  futimens(file, times);
  return SyncFile(file);
}

} // namespace

SaveOutcome SaveInPlace(int folder, const std::string& folderPath, const std::string& name, const struct stat& old,
                        ByteRuns runs, const std::function<void()>& beforeShown) {
  // The name was resolved to a file, not a link; a link put there since is
  // not followed.
  FileHandle file(openat(folder, name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (!file.IsOpen())
    return {SaveResult::Refused};
  const size_t oldSize = size_t(old.st_size);
  FileHandle stateFolder;
  KeptCopy copy;
  if (!KeepCopy(folder, folderPath, name, file.Get(), oldSize, stateFolder, copy))
    return {SaveResult::CannotKeepCopy};

  if (beforeShown)
    beforeShown();
  // Over the old bytes first and cut to length afterwards, so that blocks the
  // file already has are reused and a full disk still takes what fits.
  if (WriteOver(file.Get(), runs)) {
    SaveOutcome saved{SaveResult::Saved, {}, IdentityOf(file.Get())};
    RemoveCopy(copy);
    return saved;
  }
  if (PutBack(file.Get(), copy, old)) {
    SaveOutcome unchanged{SaveResult::WriteFailed, {}, IdentityOf(file.Get())};
    RemoveCopy(copy);
    return unchanged;
  }
  return {SaveResult::NotRestored, copy.Path, IdentityOf(file.Get())};
}

SaveOutcome WriteSpecialFile(int folder, const std::string& name, ByteRuns runs,
                             const std::function<void()>& beforeShown) {
  // Opening does not wait: a named pipe with no reader is refused, not hung on.
  FileHandle file(openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!file.IsOpen())
    return {SaveResult::Refused};
  fcntl(file.Get(), F_SETFL, fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
  if (beforeShown)
    beforeShown();
  const bool written = WriteRuns(file.Get(), runs, false);
  const std::optional<FileIdentity> identity = IdentityOf(file.Get());
  if (!file.Close() || !written)
    return {SaveResult::PartlyWritten};
  return {SaveResult::Saved, {}, identity};
}
