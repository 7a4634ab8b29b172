#include "DocumentFile.h"

#include "FileHandle.h"
#include "FileIo.h"
#include "InPlaceSave.h"
#include "NewFile.h"
#include "SaveTarget.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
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

// The folder takes no new file; the old file may still be written as it stands.
bool FolderRefusesNewFiles(int error) { return error == EACCES || error == EPERM || error == EROFS; }

SaveOutcome ReplaceFile(int folder, const SaveTarget& target, const struct stat* old, const unsigned char* data,
                        size_t length) {
  NewFile file(folder);
  if (!file.IsOpen()) {
    if (old && FolderRefusesNewFiles(file.Error()))
      return SaveInPlace(folder, target.Folder, target.Name, *old, data, length);
    return {SaveResult::Refused};
  }
  if (old && !TakeOwnerAndMode(file.Fd(), *old)) {
    file.Discard();
    return SaveInPlace(folder, target.Folder, target.Name, *old, data, length);
  }
  if (!WriteAll(file.Fd(), data, length) || !SyncFile(file.Fd()))
    return {SaveResult::WriteFailed}; // the unfinished file goes with the NewFile
  if (!file.ReplaceAs(target.Name)) {
    // The name cannot be replaced (a sticky folder, a busy file): the old
    // file can still be written as it stands.
    file.Discard();
    if (old)
      return SaveInPlace(folder, target.Folder, target.Name, *old, data, length);
    return {SaveResult::Refused};
  }
  SyncFile(folder);
  // The bytes reached the disk before the rename; what closing reports now
  // changes nothing about them.
  return {SaveResult::Saved, {}, IdentityOf(file.Fd())};
}

} // namespace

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
  if (!ReadAll(file.Get(), buffer.Data, size_t(size))) {
    buffer.Release();
    return LoadResult::CannotOpen;
  }
  buffer.Length = size;
  return LoadResult::Loaded;
}

SaveOutcome SaveDocument(const std::string& path, const unsigned char* data, size_t length) {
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
    return ReplaceFile(folder.Get(), *target, nullptr, data, length);
  }
  // The user may not write it: do not sidestep that by replacing it.
  if (faccessat(folder.Get(), target->Name.c_str(), W_OK, AT_EACCESS) != 0)
    return {SaveResult::Refused};
  if (!S_ISREG(old.st_mode))
    return WriteSpecialFile(folder.Get(), target->Name, data, length);
  // A new file would split the hard links apart.
  if (old.st_nlink > 1)
    return SaveInPlace(folder.Get(), target->Folder, target->Name, old, data, length);
  return ReplaceFile(folder.Get(), *target, &old, data, length);
}
