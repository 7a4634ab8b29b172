/*
 * Picks a selection file name beside the document, trying numbered names until lstat finds nothing
 * there.
 */
#include "SelectionName.h"

#include "PathParts.h"

#include <sys/stat.h>

namespace {

bool NameTaken(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// Drops only the last extension and keeps a leading dot: "a.tar.gz" gives "a.tar", ".cfg" stays
// ".cfg".
std::string Stem(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

std::string FreeSelectionName(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string start = (folder == "/" ? "/" : folder + "/") + Stem(NameOf(path)) + "-selection";
  std::string candidate = start + ".bin";
  for (int number = 2; NameTaken(candidate); ++number)
    candidate = start + "-" + std::to_string(number) + ".bin";
  return candidate;
}
