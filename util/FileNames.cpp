#include "FileNames.h"

#include <QFile>
#include <QStringList>
#include <cerrno>
#include <dirent.h>
#include <unistd.h>
#include <vector>

namespace {

std::string CurrentFolder() {
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE)
      return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// The entry of folder that shows as component, preferring one whose bytes
// are the component's own UTF-8; the UTF-8 bytes when none does (a new name).
std::string MatchEntry(const std::string& folder, const QString& component) {
  const std::string literal = component.toStdString();
  std::string match;
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir)
    return literal;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == literal) {
      match = literal;
      break;
    }
    if (match.empty() && DisplayName(name) == component)
      match = name;
  }
  closedir(dir);
  return match.empty() ? literal : match;
}

} // namespace

QString DisplayName(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }

std::string AbsolutePath(const std::string& name) {
  if (name.empty() || name.front() == '/')
    return name;
  std::string folder = CurrentFolder();
  if (folder.empty())
    return name; // the current folder is gone: the name is taken as it stands
  std::string rest = name;
  for (;;) {
    if (rest.rfind("./", 0) == 0) {
      rest.erase(0, 2);
    } else if (rest.rfind("../", 0) == 0) {
      rest.erase(0, 3);
      folder.erase(std::max<size_t>(folder.rfind('/'), 1));
      if (folder.size() == 1)
        folder.clear(); // the root: "/" + rest below
    } else {
      break;
    }
  }
  return folder + "/" + rest;
}

std::string NameBytes(const QString& chosen, const std::string& proposal) {
  if (!proposal.empty() && chosen == DisplayName(proposal))
    return proposal;
  if (!chosen.contains(QChar::ReplacementCharacter))
    return chosen.toStdString();
  std::string bytes;
  const QStringList components = chosen.split(QLatin1Char('/'));
  for (qsizetype i = 0; i < components.size(); ++i) {
    if (i > 0)
      bytes += '/';
    const QString& component = components[i];
    bytes += component.contains(QChar::ReplacementCharacter) ? MatchEntry(bytes, component) : component.toStdString();
  }
  return bytes;
}
