// The File menu's submenu of recent files, filled each time it opens, so
// that it shows what every window of the user added.
#include "FileCommands.h"

#include "FileNames.h"
#include "Messages.h"
#include "RecentFiles.h"
#include "Strings.h"

#include <QAction>
#include <QMenu>

namespace {

// A name's last part, and the folder it is in.
std::pair<std::string, std::string> SplitName(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return {path, {}};
  return {path.substr(slash + 1), slash == 0 ? std::string("/") : path.substr(0, slash)};
}

} // namespace

void FileCommands::AddRecentMenu(QMenu& fileMenu, QAction* before) {
  MRecentFiles = new QMenu(FmtMessage(MsgRecentFiles), &fileMenu);
  MRecentFiles->setObjectName(QStringLiteral("RecentMenu"));
  MRecentFiles->setToolTipsVisible(true);
  connect(MRecentFiles, &QMenu::aboutToShow, this, &FileCommands::FillRecentMenu);
  fileMenu.insertMenu(before, MRecentFiles);
  fileMenu.insertSeparator(before);
}

void FileCommands::FillRecentMenu() {
  MRecentFiles->clear();
  int number = 0;
  for (const std::string& path : RecentFiles()) {
    const auto [name, folder] = SplitName(path);
    // "&1 name": an "&" of the name itself is shown, not taken as a key.
    QString caption = DisplayName(name);
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    QAction* entry = MRecentFiles->addAction(QStringLiteral("&%1 %2").arg(++number).arg(caption));
    entry->setToolTip(DisplayName(folder));
    connect(entry, &QAction::triggered, this, [this, path] { OpenFile(path); });
  }
  MRecentFiles->addSeparator();
  QAction* clear = MRecentFiles->addAction(FmtMessage(MsgClearRecent));
  clear->setObjectName(QStringLiteral("AFileClearRecent"));
  clear->setEnabled(number > 0);
  connect(clear, &QAction::triggered, this, [] { ClearRecentFiles(); });
}
