#pragma once
// The bookmarks kept between runs: one file in the private state folder for
// the last files that had any, by full path, the most recent first. It is
// written as the journal is: through a new file of mode 0600 named into
// place only once complete, never through a link planted at its name. A
// file that cannot be read as written (damaged, cut short, not a plain file
// of the user's, a link) is set aside under another name and the bookmarks
// start afresh: it never keeps a window from starting.

#include "Bookmarks.h"

#include <string>
#include <vector>

inline constexpr int KeptBookmarkFiles = 100;
inline constexpr char BookmarkFileName[] = "bookmarks";

struct KeptBookmarks {
  std::string Path; // the document's full path
  std::vector<Bookmark> Marks;
  bool operator==(const KeptBookmarks&) const = default;
};

struct BookmarkFileContents {
  std::vector<KeptBookmarks> Files; // the most recent first
  // Where a damaged file was set aside; empty when nothing was.
  std::string SetAside;
};

// Reads the file in the state folder at folderPath. No folder or no file:
// nothing, and nothing set aside.
BookmarkFileContents ReadBookmarkFile(const std::string& folderPath);
// Writes the list whole (cut to the last KeptBookmarkFiles); false when it
// could not be, with the old file as it was.
bool WriteBookmarkFile(const std::string& folderPath, std::vector<KeptBookmarks> files);

// The marks kept for a document, and the same after a change: the document
// goes to the front of the list, or leaves it when it has no marks left.
std::vector<Bookmark> KeptBookmarksFor(const std::string& folderPath, const std::string& documentPath,
                                       std::string* setAside = nullptr);
bool KeepBookmarksFor(const std::string& folderPath, const std::string& documentPath,
                      const std::vector<Bookmark>& marks);
