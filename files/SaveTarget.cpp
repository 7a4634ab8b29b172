#include "SaveTarget.h"

#include "PathParts.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int MaxLinkHops = 40; // as the kernel itself allows

std::optional<SaveTarget> Split(const std::string& path, bool throughLink, TargetProblem& problem) {
  SaveTarget target;
  target.Folder = FolderOf(path);
  target.Name = NameOf(path);
  target.ThroughLink = throughLink;
  if (target.Name.empty() || target.Name == "." || target.Name == "..") {
    problem = TargetProblem::NoName;
    return std::nullopt;
  }
  problem = TargetProblem::None;
  return target;
}

// What a relative link's target is read against: its own folder, as a
// prefix ("" for a link in the current folder).
std::string FolderPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

std::optional<SaveTarget> ResolveSaveTarget(const std::string& path, TargetProblem& problem) {
  std::string current = path;
  for (int hop = 0; hop <= MaxLinkHops; ++hop) {
    const bool throughLink = hop > 0;
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0) {
      // A file that is not there yet is made where its name says; a link
      // whose target is merely missing leads there too. Any other trouble
      // after a link means its target cannot be made out.
      if (throughLink && errno != ENOENT) {
        problem = TargetProblem::UnresolvableLink;
        return std::nullopt;
      }
      return Split(current, throughLink, problem);
    }
    if (!S_ISLNK(info.st_mode))
      return Split(current, throughLink, problem);
    char target[PATH_MAX];
    const ssize_t length = readlink(current.c_str(), target, sizeof target);
    if (length <= 0 || size_t(length) >= sizeof target) {
      problem = TargetProblem::UnresolvableLink;
      return std::nullopt;
    }
    const std::string next(target, size_t(length));
    current = next.front() == '/' ? next : FolderPart(current) + next;
  }
  problem = TargetProblem::UnresolvableLink; // a loop of links
  return std::nullopt;
}
