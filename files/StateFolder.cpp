#include "StateFolder.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace {

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

} // namespace

std::string StateFolderPath() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (IsAbsolute(state))
    return std::string(state) + "/kelvane";
  const char* home = std::getenv("HOME");
  if (IsAbsolute(home))
    return std::string(home) + "/.local/state/kelvane";
  return {};
}

std::string EnsureStateFolder() {
  const std::string folder = StateFolderPath();
  if (folder.empty())
    return {};
  // Each missing level is made in turn; only the user may look inside.
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string level = folder.substr(0, slash);
    if (mkdir(level.c_str(), 0700) != 0 && errno != EEXIST)
      return {};
    if (slash == std::string::npos)
      break;
  }
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return {};
  return folder;
}
