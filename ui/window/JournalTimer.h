#pragma once
// The Qt side of a document's journal: the timer its flushes wait on, the
// way back to the window's thread from the flusher's, and its one warning,
// shown as a notice that takes no key.

#include "EditJournal.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class JournalTimer : public QObject, public JournalHost {
public:
  // warn shows the warning's text; journal is set once it exists.
  JournalTimer(QObject* parent, std::function<void(const QString&)> warn);
  void Serve(EditJournal& journal) { Journal = &journal; }

  void ScheduleFlush() override;
  void CancelFlush() override;
  void Post(std::function<void()> work) override;
  void JournalOff(const std::string& where) override;

private:
  std::function<void(const QString&)> Warn;
  EditJournal* Journal = nullptr;
  QTimer FlushTimer;
};
