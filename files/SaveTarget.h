#pragma once
// Where a save must go: the folder and the name of the file a path leads
// to, following symbolic links to the file they name.

#include <optional>
#include <string>

struct SaveTarget {
  std::string Folder; // the folder's path, as far as it could be made out
  std::string Name;   // the file's name inside it
  bool ThroughLink = false;
};

enum class TargetProblem { None, NoName, UnresolvableLink };

// The file path names, after following any symbolic links at its end: a
// link's own folder is never the target. A link whose target cannot be made
// out (a loop, a resolved path too long for the system, a folder that is
// missing) gives UnresolvableLink, so that the link is never replaced by a
// file of its own. A path with no file name (ending in "/", ".", "..") gives
// NoName.
std::optional<SaveTarget> ResolveSaveTarget(const std::string& path, TargetProblem& problem);
