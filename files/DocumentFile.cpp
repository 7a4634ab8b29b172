#include "DocumentFile.h"

#include "FileHandle.h"
#include "FileIo.h"
#include "InPlaceSave.h"
#include "NewFile.h"
#include "SaveTarget.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

// The folder, opened so that every later step works on it by descriptor: no
// path is resolved twice, and a long path is only ever handed over once.
FileHandle OpenFolder(const std::string& path) {
  FileHandle folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.IsOpen() && errno == EACCES)
    folder = FileHandle(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)); // enough for all but its fsync
  return folder;
}

// The new file takes the old one's owner and group, and its permission bits,
// before any byte reaches the disk, so that a crash cannot bring back other
// ones. False when the owner or group cannot be given to it.
bool TakeOwnerAndMode(int file, const struct stat& old) {
  if (fchown(file, old.st_uid, old.st_gid) != 0)
    return false;
  fchmod(file, old.st_mode & 07777); // after fchown, which may clear set-id bits
  struct stat now {};
  return fstat(file, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid;
}

// Replacing a large file frees its blocks, which takes the file system a
// while (half a second for a gigabyte here): time the user would wait
// through, after the new bytes are safe. Held open over the rename, the old
// file is only freed when this handle closes, which it does on a thread of
// its own.
constexpr off_t FreeLaterFrom = off_t{16} << 20;
constexpr std::chrono::milliseconds FreeAfter{1000};

FileHandle HoldOldFile(int folder, const std::string& name, const struct stat* old) {
  if (!old || old->st_size < FreeLaterFrom)
    return FileHandle();
  return FileHandle(openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
}

struct OldFiles {
  std::mutex Lock;
  std::condition_variable Freed;
  int Freeing = 0; // old files still being freed
};

// Never destroyed: a thread freeing an old file may still be at work when
// the program ends.
OldFiles& BeingFreed() {
  static OldFiles* const files = new OldFiles;
  return *files;
}

void FreeLater(FileHandle old) {
  if (!old.IsOpen())
    return;
  OldFiles& files = BeingFreed();
  std::lock_guard guard(files.Lock);
  try {
    std::thread([&files, held = std::move(old)]() mutable {
      // Freeing a gigabyte's blocks took up to 0.8 s here, and a file the
      // window removed meanwhile (its journal of unsaved edits) waited up
      // to 75 ms behind it: the window's work after the save comes first.
      std::this_thread::sleep_for(FreeAfter);
      held.Close();
      std::lock_guard done(files.Lock);
      --files.Freeing;
      files.Freed.notify_all();
    }).detach();
    ++files.Freeing;
  } catch (const std::system_error&) {
    // no thread to be had: closed here, then
  }
}

// The folder takes no new file; the old file may still be written as it stands.
bool FolderRefusesNewFiles(int error) { return error == EACCES || error == EPERM || error == EROFS; }

SaveOutcome ReplaceFile(int folder, const SaveTarget& target, const struct stat* old, ByteRuns runs,
                        const std::function<void()>& beforeShown) {
  NewFile file(folder);
  if (!file.IsOpen()) {
    if (old && FolderRefusesNewFiles(file.Error()))
      return SaveInPlace(folder, target.Folder, target.Name, *old, runs, beforeShown);
    return {SaveResult::Refused};
  }
  if (old && !TakeOwnerAndMode(file.Fd(), *old)) {
    file.Discard();
    return SaveInPlace(folder, target.Folder, target.Name, *old, runs, beforeShown);
  }
  if (!WriteRuns(file.Fd(), runs, true) || !SyncFile(file.Fd()))
    return {SaveResult::WriteFailed}; // the unfinished file goes with the NewFile
  if (beforeShown)
    beforeShown();
  FileHandle replaced = HoldOldFile(folder, target.Name, old);
  if (!file.ReplaceAs(target.Name)) {
    // The name cannot be replaced (a sticky folder, a busy file): the old
    // file can still be written as it stands. What beforeShown was told
    // still holds: these bytes are about to be seen there.
    file.Discard();
    if (old)
      return SaveInPlace(folder, target.Folder, target.Name, *old, runs, {});
    return {SaveResult::Refused};
  }
  SyncFile(folder);
  FreeLater(std::move(replaced));
  // The bytes reached the disk before the rename; what closing reports now
  // changes nothing about them.
  return {SaveResult::Saved, {}, IdentityOf(file.Fd())};
}

} // namespace

void WaitForReplacedFiles() {
  OldFiles& files = BeingFreed();
  std::unique_lock guard(files.Lock);
  files.Freed.wait(guard, [&files] { return files.Freeing == 0; });
}

LoadResult LoadDocument(const std::string& path, ByteArray& buffer, FileIdentity* identity) {
  FileHandle file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.IsOpen())
    return LoadResult::CannotOpen;
  struct stat info {};
  if (fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
    return LoadResult::CannotOpen;
  if (info.st_size > MaxCapacity)
    return LoadResult::TooLarge;
  if (identity)
    *identity = IdentityFromStat(info);
  const auto size = static_cast<int32_t>(info.st_size);
  if (size == 0) {
    buffer.Length = 0;
    return LoadResult::Loaded;
  }
  try {
    if (size - buffer.Capacity > 0)
      GrowBuffer(buffer, size - buffer.Capacity);
  } catch (const std::bad_alloc&) {
    return LoadResult::OutOfMemory;
  }
  if (!ReadWhole(file.Get(), buffer.Data, size_t(size))) {
    buffer.Release();
    return LoadResult::CannotOpen;
  }
  buffer.Length = size;
  return LoadResult::Loaded;
}

SaveOutcome SaveDocument(const std::string& path, ByteRuns runs, const std::function<void()>& beforeShown) {
  TargetProblem problem = TargetProblem::None;
  const std::optional<SaveTarget> target = ResolveSaveTarget(path, problem);
  if (!target)
    return {problem == TargetProblem::UnresolvableLink ? SaveResult::UnresolvableLink : SaveResult::Refused};
  const FileHandle folder = OpenFolder(target->Folder);
  if (!folder.IsOpen())
    return {target->ThroughLink ? SaveResult::UnresolvableLink : SaveResult::Refused};

  struct stat old {};
  if (fstatat(folder.Get(), target->Name.c_str(), &old, 0) != 0) {
    if (errno != ENOENT)
      return {SaveResult::Refused}; // there may be a file there, but it cannot be reached
    return ReplaceFile(folder.Get(), *target, nullptr, runs, beforeShown);
  }
  // The user may not write it: do not sidestep that by replacing it.
  if (faccessat(folder.Get(), target->Name.c_str(), W_OK, AT_EACCESS) != 0)
    return {SaveResult::Refused};
  if (!S_ISREG(old.st_mode))
    return WriteSpecialFile(folder.Get(), target->Name, runs, beforeShown);
  // A new file would split the hard links apart.
  if (old.st_nlink > 1)
    return SaveInPlace(folder.Get(), target->Folder, target->Name, old, runs, beforeShown);
  return ReplaceFile(folder.Get(), *target, &old, runs, beforeShown);
}
