#include "JournalFiles.h"

#include "FileHandle.h"
#include "PathParts.h"
#include "StateFolder.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

namespace {

constexpr size_t MaxBaseBytes = 48;

// Bytes in the UTF-8 character that starts with lead, 0 when lead cannot start one.
size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF)
    return 2;
  if (lead >= 0xE0 && lead <= 0xEF)
    return 3;
  if (lead >= 0xF0 && lead <= 0xF4)
    return 4;
  return 0;
}

// The base name as it may stand in a file name that people read: printable
// ASCII and whole UTF-8 characters (Japanese names stay readable), anything
// else as '_', cut at a character boundary, never hidden.
std::string ReadableBase(const std::string& path) {
  const std::string base = NameOf(path);
  std::string out;
  for (size_t i = 0; i < base.size();) {
    const auto c = static_cast<unsigned char>(base[i]);
    size_t length = c >= 0x20 && c < 0x7F ? 1 : Utf8Length(c);
    for (size_t k = 1; k < length; ++k)
      if (i + k >= base.size() || (static_cast<unsigned char>(base[i + k]) & 0xC0) != 0x80)
        length = 0;
    const size_t taken = length ? length : 1;
    if (out.size() + taken > MaxBaseBytes)
      break;
    out += length ? base.substr(i, length) : "_";
    i += taken;
  }
  if (out.empty())
    return "document";
  if (out[0] == '.')
    out[0] = '_';
  return out;
}

} // namespace

std::string JournalPathFor(const std::string& folder, const std::string& documentPath) {
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(XXH3_64bits(documentPath.data(), documentPath.size())));
  return folder + "/" + ReadableBase(documentPath) + "-" + hash + ".journal";
}

bool JournalInUse(const std::string& journalPath) {
  FileHandle file(open(journalPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!file.IsOpen())
    return false;
  return flock(file.Get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

std::string SetJournalAside(int folder, const std::string& name) {
  for (int n = 1; n <= 1000; ++n) {
    std::string stale = name;
    if (n > 1)
      stale.append(".").append(std::to_string(n));
    stale.append(".stale");
    // A rename moves a link itself, never what it leads to.
    if (renameat2(folder, name.c_str(), folder, stale.c_str(), RENAME_NOREPLACE) == 0)
      return stale;
    if (errno == EEXIST)
      continue;
    if (errno != EINVAL && errno != ENOSYS)
      return {};
    // A file system without no-replace renames: look first (at a link
    // itself, not where it leads), then rename.
    struct stat info {};
    if (fstatat(folder, stale.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
      continue;
    return renameat(folder, name.c_str(), folder, stale.c_str()) == 0 ? stale : std::string();
  }
  return {};
}

std::string SetJournalAside(const std::string& journalPath) {
  const FileHandle folder = OpenPrivateFolder(FolderOf(journalPath));
  if (!folder.IsOpen())
    return {};
  const std::string stale = SetJournalAside(folder.Get(), NameOf(journalPath));
  return stale.empty() ? stale : FolderOf(journalPath) + "/" + stale;
}

bool RemoveJournal(const std::string& journalPath) { return unlink(journalPath.c_str()) == 0 || errno == ENOENT; }
