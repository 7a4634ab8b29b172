// A file changed under the window by another program: noticed when the
// window becomes active again, or at once through a watcher while it is
// active, and asked about once for each change. The window's own saves
// leave the file as it remembers it, so they never ask.
#include "Main.h"

#include "Dialogs.h"
#include "FileNames.h"
#include "Messages.h"
#include "Strings.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QScopedValueRollback>
#include <QTimer>

void TFormMain::CreateFileWatcher() {
  Watcher = new QFileSystemWatcher(this);
  // A burst of changes (a program writing in pieces) makes one look.
  DiskCheckTimer = new QTimer(this);
  DiskCheckTimer->setSingleShot(true);
  DiskCheckTimer->setInterval(100);
  connect(DiskCheckTimer, &QTimer::timeout, this, &TFormMain::AskAboutChangedFile);
  connect(Watcher, &QFileSystemWatcher::fileChanged, DiskCheckTimer, qOverload<>(&QTimer::start));
  connect(Watcher, &QFileSystemWatcher::directoryChanged, DiskCheckTimer, qOverload<>(&QTimer::start));
}

// The file and its folder: a file replaced by another (as saving programs
// do) is a new file that a watch on the old one never sees. A name that is
// not UTF-8 cannot be watched through Qt; it is still looked at whenever
// the window becomes active.
void TFormMain::WatchFile() {
  const QStringList watched = Watcher ? Watcher->files() + Watcher->directories() : QStringList();
  if (!watched.isEmpty())
    Watcher->removePaths(watched);
  const std::string& file = Session_.Path();
  if (!Watcher || file.empty() || DisplayName(file).contains(QChar::ReplacementCharacter))
    return;
  const QString path = QFile::decodeName(file.c_str());
  Watcher->addPaths({path, QFileInfo(path).absolutePath()});
}

void TFormMain::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && DiskCheckTimer)
    DiskCheckTimer->start();
  QMainWindow::changeEvent(event);
}

void TFormMain::AskAboutChangedFile() {
  // Only an active window asks, and never over a box or a dialog of its own.
  if (AskingAboutDisk || !isActiveWindow() || QApplication::activeModalWidget())
    return;
  if (Watcher->files().isEmpty())
    WatchFile(); // the file came back, or a new one took its name
  // A removed file is simply made again by the next save.
  const std::optional<FileIdentity> now = Session_.ChangeOnDisk();
  if (!now || now == AskedAbout)
    return;
  AskedAbout = now;
  const QScopedValueRollback asking(AskingAboutDisk, true);
  QString question = FmtMessage(MsgChangedReload, DisplayName(Session_.Name()));
  if (Editor_.Modified)
    question += QLatin1Char('\n') + FmtMessage(MsgEditsWillBeLost);
  const BoxButtons buttons = Editor_.Modified ? BoxButtons::YesNoDefaultNo : BoxButtons::YesNo;
  if (CurrentDialogs().MessageBox(this, BoxKind::Confirmation, buttons, question) == Answer::Yes)
    ReloadFile();
}

// The cursor and the view stay where the new length allows. No keeps the
// edits, and the document as remembered, so the next save still asks.
void TFormMain::ReloadFile() {
  const int64_t cursor = Editor_.Cursor;
  const int32_t top = Editor_.TopLine;
  if (!ShowLoadOutcome(Session_.Reload(), Session_.Name()))
    return;
  AskedAbout.reset();
  Editor_.ScrollTo(top);
  Editor_.MoveCursor(std::min(cursor, Editor_.AppendPosition()));
}
