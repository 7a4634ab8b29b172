#include "DocumentFile.h"

#include "FileHandle.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Large chunks keep the system-call count low; the kernel caps one read or
// write at just under 2 GiB anyway.
constexpr size_t Chunk = size_t{1} << 30;

WriteFunction WriteCall = nullptr;

bool ReadAll(int fd, unsigned char* data, size_t length) {
  size_t done = 0;
  while (done < length) {
    const size_t want = length - done < Chunk ? length - done : Chunk;
    const ssize_t got = read(fd, data + done, want);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false; // an error, or the file shrank since its size was read
    done += size_t(got);
  }
  return true;
}

bool WriteAll(int fd, const unsigned char* data, size_t length) {
  size_t done = 0;
  while (done < length) {
    const size_t want = length - done < Chunk ? length - done : Chunk;
    const ssize_t put = WriteCall ? WriteCall(fd, data + done, want) : write(fd, data + done, want);
    if (put < 0 && errno == EINTR)
      continue;
    if (put <= 0)
      return false;
    done += size_t(put);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A new, empty file beside the target under a short name of its own, so that
// a long file name still leaves room. Created with mode 0666, so the umask
// applies as to any new file. Returns the descriptor, or -1.
int CreateTemporary(const std::string& folder, std::string& name) {
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    name = folder + "/.kelvane-" + suffix;
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  return -1;
}

void SyncFolder(const std::string& folder) {
  FileHandle dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.IsOpen())
    fsync(dir.Get());
}

// Where the file cannot be replaced by a new one. The bytes go over the old
// ones first and the file is cut to length afterwards, so that blocks the
// file already has are reused (a full disk still takes the write) and a
// failure leaves the file its old length.
SaveResult WriteInPlace(const std::string& path, const unsigned char* data, size_t length) {
  // Opening does not wait: a named pipe with no reader is refused, not hung on.
  FileHandle file(open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666));
  if (!file.IsOpen())
    return SaveResult::CannotCreate;
  fcntl(file.Get(), F_SETFL, fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
  if (!WriteAll(file.Get(), data, length))
    return SaveResult::WriteFailed;
  struct stat info {};
  const bool regular = fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode);
  if (regular && (ftruncate(file.Get(), off_t(length)) != 0 || fsync(file.Get()) != 0))
    return SaveResult::WriteFailed;
  return file.Close() ? SaveResult::Saved : SaveResult::WriteFailed;
}

} // namespace

void SetWriteFunction(WriteFunction write) { WriteCall = write; }

LoadResult LoadDocument(const std::string& path, AutoList& buffer) {
  FileHandle file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.IsOpen())
    return LoadResult::CannotOpen;
  struct stat info {};
  if (fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
    return LoadResult::CannotOpen;
  if (info.st_size > MaxCapacity)
    return LoadResult::OutOfMemory;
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

SaveResult SaveDocument(const std::string& path, const unsigned char* data, size_t length) {
  std::string target = path;
  struct stat old {};
  const bool exists = stat(path.c_str(), &old) == 0;
  if (exists) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved))
      target = resolved; // replace the link's target, not the link
    if (access(target.c_str(), W_OK) != 0)
      return SaveResult::CannotCreate; // the user may not write it: do not sidestep that by renaming
    if (!S_ISREG(old.st_mode) || old.st_nlink > 1)
      return WriteInPlace(target, data, length);
  }

  const std::string folder = FolderOf(target);
  std::string temporary;
  FileHandle file(CreateTemporary(folder, temporary));
  if (!file.IsOpen()) {
    if (errno == EACCES || errno == EPERM || errno == EROFS)
      return WriteInPlace(target, data, length); // the folder takes no new file
    return SaveResult::CannotCreate;
  }
  if (exists) {
    // The new file takes the old one's owner, or at least its group where the
    // owner cannot be given away, and its permission bits; before the bytes
    // reach the disk, so that a crash cannot bring back other ones.
    [[maybe_unused]] const bool owned =
        fchown(file.Get(), old.st_uid, old.st_gid) == 0 || fchown(file.Get(), uid_t(-1), old.st_gid) == 0;
    fchmod(file.Get(), old.st_mode & 07777);
  }
  const bool written = WriteAll(file.Get(), data, length) && fsync(file.Get()) == 0;
  if (!written || !file.Close()) {
    unlink(temporary.c_str());
    return SaveResult::WriteFailed;
  }
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    // The name cannot be replaced (a sticky folder, a busy file): the old
    // file can still be written as it stands.
    unlink(temporary.c_str());
    return WriteInPlace(target, data, length);
  }
  SyncFolder(folder);
  return SaveResult::Saved;
}
