#include "ChangedFile.h"

#include "Dialogs.h"
#include "DocumentSession.h"
#include "DocumentWindow.h"
#include "Editor.h"
#include "FileCommands.h"
#include "FileNames.h"
#include "Messages.h"
#include "Strings.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>

ChangedFileWatch::ChangedFileWatch(DocumentWindow& window)
    : QObject(&window.Widget()), Window(window), Watcher_(new QFileSystemWatcher(this)),
      DiskCheckTimer(new QTimer(this)) {
  // A burst of changes (a program writing in pieces) makes one look.
  DiskCheckTimer->setSingleShot(true);
  DiskCheckTimer->setInterval(100);
  connect(DiskCheckTimer, &QTimer::timeout, this, &ChangedFileWatch::AskAboutChangedFile);
  connect(Watcher_, &QFileSystemWatcher::fileChanged, DiskCheckTimer, qOverload<>(&QTimer::start));
  connect(Watcher_, &QFileSystemWatcher::directoryChanged, DiskCheckTimer, qOverload<>(&QTimer::start));
  Window.Widget().installEventFilter(this);
}

ChangedFileWatch::~ChangedFileWatch() = default;

// The file and its folder: a file replaced by another (as saving programs
// do) is a new file that a watch on the old one never sees. A name that is
// not UTF-8 cannot be watched through Qt; it is still looked at whenever
// the window becomes active.
void ChangedFileWatch::WatchFile() {
  const QStringList watched = Watcher_->files() + Watcher_->directories();
  if (!watched.isEmpty())
    Watcher_->removePaths(watched);
  const std::string& file = Window.Session().Path();
  if (file.empty() || DisplayName(file).contains(QChar::ReplacementCharacter))
    return;
  const QString path = QFile::decodeName(file.c_str());
  Watcher_->addPaths({path, QFileInfo(path).absolutePath()});
}

bool ChangedFileWatch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &Window.Widget() && event->type() == QEvent::ActivationChange && Window.Widget().isActiveWindow())
    DiskCheckTimer->start();
  return false;
}

void ChangedFileWatch::AskAboutChangedFile() {
  // Only an active window asks, and never over a box or a dialog of its own.
  if (AskingAboutDisk || !Window.Widget().isActiveWindow() || QApplication::activeModalWidget())
    return;
  if (Watcher_->files().isEmpty())
    WatchFile(); // the file came back, or a new one took its name
  // A removed file is simply made again by the next save.
  const std::optional<FileIdentity> now = Window.Session().ChangeOnDisk();
  if (!now || now == AskedAbout)
    return;
  AskedAbout = now;
  const QScopedValueRollback asking(AskingAboutDisk, true);
  const Editor& ed = Window.Ed();
  QString question = FmtMessage(MsgChangedReload, DisplayName(Window.Session().Name()));
  if (ed.Doc().Modified())
    question += QLatin1Char('\n') + FmtMessage(MsgEditsWillBeLost);
  const BoxButtons buttons = ed.Doc().Modified() ? BoxButtons::YesNoDefaultNo : BoxButtons::YesNo;
  if (CurrentDialogs().MessageBox(&Window.Widget(), BoxKind::Confirmation, buttons, question) == Answer::Yes)
    ReloadFile();
}

// The cursor and the view stay where the new length allows. No keeps the
// edits, and the document as remembered, so the next save still asks.
void ChangedFileWatch::ReloadFile() {
  Editor& ed = Window.Ed();
  const int64_t cursor = ed.Doc().Cursor();
  const int32_t top = ed.TopLine;
  if (!ShowLoadOutcome(&Window.Widget(), Window.Session().Reload(), Window.Session().Name()))
    return;
  AskedAbout.reset();
  ed.ScrollTo(top);
  ed.MoveCursor(std::min(cursor, ed.Doc().AppendPosition()));
}
