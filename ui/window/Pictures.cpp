#include "Pictures.h"

#include <QPixmap>
#include <QString>

#include <array>
#include <cstddef>
#include <initializer_list>

namespace {

// Built from a pixmap rather than a file name so that a missing resource
// shows up as a null icon instead of an icon that silently draws nothing.
QIcon IconFrom(std::initializer_list<const char*> paths) {
  QIcon icon;
  for (const char* path : paths)
    icon.addPixmap(QPixmap(QString::fromLatin1(path)));
  return icon;
}

} // namespace

QIcon ProgramIcon() { return IconFrom({":/icons/kelvane-16.xpm", ":/icons/kelvane-32.xpm"}); }

QIcon ToolBarPicture(int index) {
  static constexpr std::array<const char*, 6> kPaths = {
      ":/icons/new.xpm", ":/icons/open.xpm", ":/icons/save.xpm",
      ":/icons/cut.xpm", ":/icons/copy.xpm", ":/icons/paste.xpm",
  };
  // Cut, copy and paste look as the desktop draws them elsewhere, when its
  // icon theme has them.
  static constexpr std::array<const char*, 6> kThemeNames = {"", "", "", "edit-cut", "edit-copy", "edit-paste"};
  if (index < 0 || index >= static_cast<int>(kPaths.size()))
    return QIcon();
  const QIcon own = IconFrom({kPaths[static_cast<std::size_t>(index)]});
  const char* themeName = kThemeNames[static_cast<std::size_t>(index)];
  // Without a desktop's theme there is only the fallback one, which holds no
  // such icons: looking through it would cost the window's start for nothing.
  const QString theme = QIcon::themeName();
  if (!*themeName || theme.isEmpty() || theme == QLatin1String("hicolor"))
    return own;
  return QIcon::fromTheme(QString::fromLatin1(themeName), own);
}
