#include "RecentFiles.h"

#include <QSettings>
#include <algorithm>

namespace {

const QString Key = QStringLiteral("RecentFiles/Names");

// Byte arrays, which the settings file holds whatever the bytes are.
void Store(QSettings& settings, const std::vector<std::string>& names) {
  QVariantList list;
  for (const std::string& name : names)
    list.append(QByteArray::fromStdString(name));
  if (list.isEmpty())
    settings.remove(Key);
  else
    settings.setValue(Key, list);
}

std::vector<std::string> Load(QSettings& settings) {
  std::vector<std::string> names;
  for (const QVariant& entry : settings.value(Key).toList()) {
    const QByteArray name = entry.toByteArray();
    if (!name.isEmpty() && names.size() < RecentFileCount)
      names.push_back(name.toStdString());
  }
  return names;
}

// Each change is read, made and written at once: another window may have
// changed the list since this one last looked. A list that stays as it was
// is not written: writing the settings file syncs it, which right after a
// large save waits behind that save's blocks, and every Ctrl+S of a file
// already first in the list would pay for it.
template <typename Change> void Update(Change change) {
  QSettings settings(QStringLiteral("kelvane"), QStringLiteral("kelvane"));
  const std::vector<std::string> before = Load(settings);
  std::vector<std::string> names = before;
  change(names);
  if (names != before)
    Store(settings, names);
}

} // namespace

std::vector<std::string> RecentFiles() {
  QSettings settings(QStringLiteral("kelvane"), QStringLiteral("kelvane"));
  return Load(settings);
}

void RememberRecentFile(const std::string& path) {
  Update([&path](std::vector<std::string>& names) {
    std::erase(names, path);
    names.insert(names.begin(), path);
    if (names.size() > RecentFileCount)
      names.resize(RecentFileCount);
  });
}

void ForgetRecentFile(const std::string& path) {
  Update([&path](std::vector<std::string>& names) { std::erase(names, path); });
}

void ClearRecentFiles() {
  Update([](std::vector<std::string>& names) { names.clear(); });
}
