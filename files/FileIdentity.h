#pragma once
// What tells one version of a file from another without reading it: the
// device and inode it lives on, its size and its modification time. A file
// rewritten in place changes its size or time; one replaced by a rename
// changes its inode.

#include <cstdint>
#include <optional>
#include <string>

struct stat;

struct FileIdentity {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  int64_t Size = 0;
  int64_t ModifiedNs = 0; // nanoseconds since the epoch
  bool operator==(const FileIdentity&) const = default;
};

// The identity of a file from what stat() said of it.
FileIdentity IdentityFromStat(const struct stat& info);
// The identity of an open file, or nothing when it cannot be read.
std::optional<FileIdentity> IdentityOf(int fd);
// The identity of the file a path names (following links), or nothing when
// there is none.
std::optional<FileIdentity> IdentityAt(const std::string& path);
