#pragma once
// A path split at its last slash: the folder that holds the file, and the
// file's name in it. Paths are bytes; nothing here resolves links.

#include <string>

// The folder part: "." for a bare name, "/" for a name at the root.
inline std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The name part: everything after the last slash (empty after a final slash).
inline std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
