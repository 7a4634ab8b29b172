#pragma once
// A file changed under the window by another program: noticed when the
// window becomes active again, or at once through a watcher while it is
// active, and asked about once for each change. The window's own saves
// leave the file as it remembers it, so they never ask.

#include "FileIdentity.h"

#include <QObject>
#include <optional>

class DocumentWindow;
class QFileSystemWatcher;
class QTimer;

class ChangedFileWatch : public QObject {
public:
  explicit ChangedFileWatch(DocumentWindow& window);
  ~ChangedFileWatch() override;

  // The session's file and its folder, from now on.
  void WatchFile();
  // A file was loaded afresh: the change asked about before is past.
  void ForgetAsked() { AskedAbout.reset(); }
  // Asks whether to load the file afresh when another program changed it.
  void AskAboutChangedFile();

  QFileSystemWatcher* Watcher() const { return Watcher_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ReloadFile();

  DocumentWindow& Window;
  QFileSystemWatcher* Watcher_;
  QTimer* DiskCheckTimer;
  std::optional<FileIdentity> AskedAbout; // the last change asked about: one question for each
  bool AskingAboutDisk = false;
};
