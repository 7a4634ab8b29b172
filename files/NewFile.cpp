#include "NewFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

bool UnnamedAllowed = true;

// A short name of its own, so that the longest file names still leave room.
std::string TemporaryName() {
  static std::mt19937_64 random{std::random_device{}()};
  char name[32];
  std::snprintf(name, sizeof name, ".kelvane-%016llx", static_cast<unsigned long long>(random()));
  return name;
}

// File systems without unnamed files say so in one of these ways.
bool UnnamedUnsupported(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

} // namespace

void SetUnnamedFilesAllowed(bool allowed) { UnnamedAllowed = allowed; }

NewFile::NewFile(int folder) : Folder(folder) {
  if (UnnamedAllowed) {
    File = FileHandle(openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
    if (File.IsOpen()) {
      Unnamed = true;
      return;
    }
    Errno = errno;
    if (!UnnamedUnsupported(Errno))
      return;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    Temporary = TemporaryName();
    File = FileHandle(openat(folder, Temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (File.IsOpen() || errno != EEXIST)
      break;
  }
  Errno = File.IsOpen() ? 0 : errno;
  if (!File.IsOpen())
    Temporary.clear();
}

bool NewFile::LinkTemporary() {
  if (!Temporary.empty())
    return true;
  const std::string self = "/proc/self/fd/" + std::to_string(File.Get());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = TemporaryName();
    // Through /proc any user may link an unnamed file; AT_EMPTY_PATH needs a
    // privilege, so it is only the second choice.
    if (linkat(AT_FDCWD, self.c_str(), Folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        linkat(File.Get(), "", Folder, name.c_str(), AT_EMPTY_PATH) == 0) {
      Temporary = name;
      return true;
    }
    if (errno != EEXIST)
      return false;
  }
  return false;
}

bool NewFile::ReplaceAs(const std::string& name) {
  if (!LinkTemporary())
    return false;
  if (renameat(Folder, Temporary.c_str(), Folder, name.c_str()) != 0)
    return false;
  Temporary.clear();
  Named = true;
  return true;
}

bool NewFile::NameAs(const std::string& name) {
  if (Unnamed && Temporary.empty()) {
    const std::string self = "/proc/self/fd/" + std::to_string(File.Get());
    if (linkat(AT_FDCWD, self.c_str(), Folder, name.c_str(), AT_SYMLINK_FOLLOW) != 0 &&
        (errno == EEXIST || linkat(File.Get(), "", Folder, name.c_str(), AT_EMPTY_PATH) != 0))
      return false;
    Named = true;
    return true;
  }
  if (!LinkTemporary())
    return false;
  if (renameat2(Folder, Temporary.c_str(), Folder, name.c_str(), RENAME_NOREPLACE) != 0) {
    // Without RENAME_NOREPLACE a second link and removing the first give the
    // same result: link fails on a name that is taken.
    if (errno != EINVAL && errno != ENOSYS)
      return false;
    if (linkat(Folder, Temporary.c_str(), Folder, name.c_str(), 0) != 0)
      return false;
    unlinkat(Folder, Temporary.c_str(), 0);
  }
  Temporary.clear();
  Named = true;
  return true;
}

void NewFile::Discard() {
  if (!Named && !Temporary.empty())
    unlinkat(Folder, Temporary.c_str(), 0);
  Temporary.clear();
  File.Close();
}
