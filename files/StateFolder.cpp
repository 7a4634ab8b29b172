/*
 * Finds and makes the per-user state folder, and opens folders and files there only when they
 * belong to the effective user.
 */
#include "StateFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

} // namespace

std::string StateFolderPath() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (IsAbsolute(state))
    return std::string(state) + "/kelvane";
  const char* home = std::getenv("HOME");
  if (IsAbsolute(home))
    return std::string(home) + "/.local/state/kelvane";
  return {};
}

FileHandle OpenStateFolder() {
  const std::string folder = StateFolderPath();
  if (folder.empty())
    return FileHandle();
  // Each missing level is made in turn; only the user may look inside.
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    // The search starts at index 1, so the root is skipped: for "/h/u/s" it makes "/h", "/h/u",
    // then "/h/u/s", and levels that already exist keep their modes.
    const std::string level = folder.substr(0, slash);
    if (mkdir(level.c_str(), 0700) != 0 && errno != EEXIST)
      return FileHandle();
    if (slash == std::string::npos)
      break;
  }
  return OpenPrivateFolder(folder);
}

FileHandle OpenPrivateFolder(const std::string& path) {
  FileHandle folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  // A folder owned by someone else or writable by group or others is refused; O_NOFOLLOW also
  // refuses a final symbolic link.
  if (!folder.IsOpen() || fstat(folder.Get(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
      (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return FileHandle();
  return folder;
}

bool IsOwnPlainFile(int fd) {
  struct stat info {};
  // A link count of one means no other name leads to the same file.
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() && info.st_nlink == 1;
}
