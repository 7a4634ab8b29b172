/*
 * Builds a FileIdentity from what stat says, by descriptor or by path, with nothing when the call
 * fails.
 */
#include "FileIdentity.h"

#include <sys/stat.h>

FileIdentity IdentityFromStat(const struct stat& info) {
  // Seconds and nanoseconds fold into one count: 2 s and 500 ns give 2000000500.
  return {uint64_t(info.st_dev), uint64_t(info.st_ino), int64_t(info.st_size),
          int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

std::optional<FileIdentity> IdentityOf(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0)
    return std::nullopt;
  return IdentityFromStat(info);
}

std::optional<FileIdentity> IdentityAt(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0)
    return std::nullopt;
  return IdentityFromStat(info);
}
