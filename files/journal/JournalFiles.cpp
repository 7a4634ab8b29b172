#include "JournalFiles.h"

#include "FileHandle.h"
#include "FileIo.h"
#include "NewFile.h"
#include "PathParts.h"
#include "StateFolder.h"
#include "TextRules.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

namespace {

constexpr size_t MaxBaseBytes = 48;

// The base name as it may stand in a file name that people read: printable
// ASCII and whole UTF-8 characters (Japanese names stay readable), anything
// else as '_', cut at a character boundary, never hidden.
std::string ReadableBase(const std::string& path) {
  const std::string base = NameOf(path);
  std::string out;
  for (size_t i = 0; i < base.size();) {
    const auto c = static_cast<unsigned char>(base[i]);
    size_t length = c >= 0x20 && c < 0x7F ? 1 : c >= 0x80 ? Utf8SequenceLength(c) : 0;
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

namespace {

// The n-th choice of a name for a journal kept aside.
std::string StaleName(const std::string& name, int n) {
  std::string stale = name;
  if (n > 1)
    stale.append(".").append(std::to_string(n));
  return stale.append(".stale");
}

} // namespace

std::string SetJournalAside(int folder, const std::string& name) {
  for (int n = 1; n <= 1000; ++n) {
    const std::string stale = StaleName(name, n);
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

bool RemoveJournal(const std::string& journalPath) {
  const FileHandle folder = OpenPrivateFolder(FolderOf(journalPath));
  if (!folder.IsOpen())
    return false;
  const std::string name = NameOf(journalPath);
  FileHandle file(openat(folder.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file.IsOpen()) // gone already, or a link, which is removed itself
    return errno == ENOENT || unlinkat(folder.Get(), name.c_str(), 0) == 0 || errno == ENOENT;
  // A journal another window is writing holds that window's edits, not these;
  // and a name that leads elsewhere since it was opened is not this journal.
  struct stat named {
  }, held{};
  if (flock(file.Get(), LOCK_EX | LOCK_NB) != 0 || fstat(file.Get(), &held) != 0 ||
      fstatat(folder.Get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_dev != held.st_dev ||
      named.st_ino != held.st_ino)
    return false;
  return unlinkat(folder.Get(), name.c_str(), 0) == 0;
}

std::string CopyJournalAside(const std::string& journalPath) {
  const FileHandle folder = OpenPrivateFolder(FolderOf(journalPath));
  if (!folder.IsOpen())
    return {};
  const std::string name = NameOf(journalPath);
  FileHandle journal(openat(folder.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!journal.IsOpen() || fstat(journal.Get(), &info) != 0 || !S_ISREG(info.st_mode))
    return {};
  NewFile copy(folder.Get());
  if (!copy.IsOpen() || fchmod(copy.Fd(), 0600) != 0 || !CopyContents(journal.Get(), copy.Fd(), size_t(info.st_size)) ||
      !SyncFile(copy.Fd()))
    return {};
  for (int n = 1; n <= 1000; ++n) {
    const std::string stale = StaleName(name, n);
    if (copy.NameAs(stale)) {
      SyncFile(folder.Get());
      return FolderOf(journalPath) + "/" + stale;
    }
    if (errno != EEXIST)
      return {};
  }
  return {};
}
