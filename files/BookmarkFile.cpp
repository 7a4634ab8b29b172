// The bookmarks file: plain text with lengths before every name, so that a
// path or a name may hold any byte, line breaks included.
//
//   kelvane-bookmarks 1
//   F <path length>
//   <path>
//   <mark count>
//   <offset> <name length>
//   <name>
//   ...
//   E
#include "BookmarkFile.h"

#include "FileIo.h"
#include "JournalFiles.h"
#include "NewFile.h"
#include "StateFolder.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace {

// Parse accepts a file only if it begins with exactly this line, and Format writes it first.
constexpr char Header[] = "kelvane-bookmarks 1\n";
// Far more than 100 files' marks take; a larger file is not one of ours.
constexpr int64_t MaxFileBytes = 256 << 20;

// A cursor over the whole file text. Each method either consumes its piece and moves At past it,
// or fails and leaves At where it was.
class Reader {
public:
  explicit Reader(std::string_view text) : Text(text) {}

  bool Literal(std::string_view expected) {
    if (Text.substr(At, expected.size()) != expected)
      return false;
    At += expected.size();
    return true;
  }
  // Reads a non-negative decimal number followed directly by `after`, and consumes that character
  // too. For example, with "12 5\n" and after ' ', it returns 12 and leaves At on "5". A leading
  // '-' parses but is refused by value < 0, and an overflow is refused through the error code.
  std::optional<int64_t> Number(char after) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(Text.data() + At, Text.data() + Text.size(), value);
    if (error != std::errc() || end == Text.data() + At || value < 0 || end == Text.data() + Text.size() ||
        *end != after)
      return std::nullopt;
    At = size_t(end - Text.data()) + 1;
    return value;
  }
  // Takes exactly length bytes, which must be followed by '\n'. The check compares against the
  // bytes that remain rather than against At + length, so a huge length fails instead of reading
  // past the end.
  std::optional<std::string> Bytes(int64_t length) {
    if (length < 0 || size_t(length) + 1 > Text.size() - At || Text[At + size_t(length)] != '\n')
      return std::nullopt;
    std::string bytes(Text.substr(At, size_t(length)));
    At += size_t(length) + 1;
    return bytes;
  }
  bool AtEnd() const { return At == Text.size(); }

private:
  std::string_view Text;
  size_t At = 0;
};

// The whole file parses, or nothing does. Any mismatch gives nullopt, which ReadBookmarkFile turns
// into setting the file aside.
std::optional<std::vector<KeptBookmarks>> Parse(std::string_view text) {
  Reader in(text);
  if (!in.Literal(Header))
    return std::nullopt;
  std::vector<KeptBookmarks> files;
  while (!in.Literal("E\n")) {
    KeptBookmarks file;
    // Each step runs only if the one before it succeeded, so checking count once covers the whole
    // chain. That is also why path can be dereferenced below.
    const std::optional<int64_t> pathLength = in.Literal("F ") ? in.Number('\n') : std::nullopt;
    std::optional<std::string> path = pathLength ? in.Bytes(*pathLength) : std::nullopt;
    const std::optional<int64_t> count = path ? in.Number('\n') : std::nullopt;
    if (!count || path->empty())
      return std::nullopt;
    file.Path = std::move(*path);
    int64_t last = -1;
    for (int64_t i = 0; i < *count; ++i) {
      const std::optional<int64_t> offset = in.Number(' ');
      const std::optional<int64_t> nameLength = offset ? in.Number('\n') : std::nullopt;
      std::optional<std::string> name = nameLength ? in.Bytes(*nameLength) : std::nullopt;
      // Offsets must be strictly ascending, so a duplicate is refused. last starts at -1, so
      // offset 0 is allowed first.
      if (!name || *offset <= last) // ascending, one a byte, as they were written
        return std::nullopt;
      last = *offset;
      file.Marks.push_back({*offset, std::move(*name)});
    }
    files.push_back(std::move(file));
  }
  // Anything after the "E" line makes the whole file unreadable.
  if (!in.AtEnd())
    return std::nullopt;
  return files;
}

// Writes what Parse reads back. Lengths are byte counts, so a path "/a" becomes "F 2\n/a\n", and a
// name containing '\n' still reads back intact.
std::string Format(const std::vector<KeptBookmarks>& files) {
  std::string text = Header;
  for (const KeptBookmarks& file : files) {
    text.append("F ").append(std::to_string(file.Path.size())).append("\n").append(file.Path).append("\n");
    text.append(std::to_string(file.Marks.size())).append("\n");
    for (const Bookmark& mark : file.Marks) {
      text.append(std::to_string(mark.Offset)).append(" ").append(std::to_string(mark.Name.size())).append("\n");
      text.append(mark.Name).append("\n");
    }
  }
  return text.append("E\n");
}

// Only a write to the state folder's own path goes through OpenStateFolder. Reads, and writes to
// any other folder, go through OpenPrivateFolder.
FileHandle OpenFolder(const std::string& folderPath, bool create) {
  if (create && folderPath == StateFolderPath())
    return OpenStateFolder();
  return OpenPrivateFolder(folderPath);
}

} // namespace

BookmarkFileContents ReadBookmarkFile(const std::string& folderPath) {
  BookmarkFileContents contents;
  const FileHandle folder = OpenFolder(folderPath, false);
  if (!folder.IsOpen())
    return contents;
  // Never through a link, and never waiting on a pipe planted at the name.
  const FileHandle file(openat(folder.Get(), BookmarkFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  // Only a missing file counts as nothing to read. Any other failure to open, such as a link
  // refused by O_NOFOLLOW, falls through to setting the file aside.
  if (!file.IsOpen() && errno == ENOENT)
    return contents;
  std::optional<std::vector<KeptBookmarks>> files;
  struct stat info {};
  // The size is checked before a string of that size is allocated.
  if (file.IsOpen() && IsOwnPlainFile(file.Get()) && fstat(file.Get(), &info) == 0 && info.st_size <= MaxFileBytes) {
    std::string text(size_t(info.st_size), '\0');
    if (ReadAll(file.Get(), reinterpret_cast<unsigned char*>(text.data()), text.size()))
      files = Parse(text);
  }
  // If setting the file aside fails, SetAside stays empty and the empty list is still returned.
  if (files)
    contents.Files = std::move(*files);
  else if (const std::string aside = SetJournalAside(folder.Get(), BookmarkFileName); !aside.empty())
    contents.SetAside = folderPath + "/" + aside;
  return contents;
}

// New entries go in at the front, so cutting the end drops the least recent files.
bool WriteBookmarkFile(const std::string& folderPath, std::vector<KeptBookmarks> files) {
  if (files.size() > size_t(KeptBookmarkFiles))
    files.resize(size_t(KeptBookmarkFiles));
  const FileHandle folder = OpenFolder(folderPath, true);
  if (!folder.IsOpen())
    return false;
  NewFile file(folder.Get());
  // The mode is set before any byte is written.
  if (!file.IsOpen() || fchmod(file.Fd(), 0600) != 0)
    return false;
  const std::string text = Format(files);
  // The bytes reach the disk before the file is named into place, so a failure leaves the old file
  // as it was.
  return WriteAll(file.Fd(), reinterpret_cast<const unsigned char*>(text.data()), text.size()) && SyncData(file.Fd()) &&
         file.ReplaceAs(BookmarkFileName);
}

std::vector<Bookmark> KeptBookmarksFor(const std::string& folderPath, const std::string& documentPath,
                                       std::string* setAside) {
  BookmarkFileContents contents = ReadBookmarkFile(folderPath);
  if (setAside)
    *setAside = contents.SetAside;
  for (KeptBookmarks& file : contents.Files)
    if (file.Path == documentPath)
      return std::move(file.Marks);
  return {};
}

// After a set-aside read, files is empty, so the write starts afresh with only this document.
bool KeepBookmarksFor(const std::string& folderPath, const std::string& documentPath,
                      const std::vector<Bookmark>& marks) {
  BookmarkFileContents contents = ReadBookmarkFile(folderPath);
  std::vector<KeptBookmarks>& files = contents.Files;
  const bool had = std::erase_if(files, [&](const KeptBookmarks& file) { return file.Path == documentPath; }) > 0;
  // A document with no marks and no entry leaves the file untouched.
  if (marks.empty() && !had)
    return true; // nothing kept, nothing to keep
  if (!marks.empty())
    files.insert(files.begin(), KeptBookmarks{documentPath, marks});
  return WriteBookmarkFile(folderPath, std::move(files));
}
