#include "JournalTimer.h"

#include "FileNames.h"
#include "Messages.h"
#include "Strings.h"

JournalTimer::JournalTimer(QObject* parent, std::function<void(const QString&)> warn)
    : QObject(parent), Warn(std::move(warn)) {
  FlushTimer.setSingleShot(true);
  FlushTimer.setInterval(EditJournal::FlushDelayMs);
  connect(&FlushTimer, &QTimer::timeout, this, [this] {
    if (Journal)
      Journal->FlushDue();
  });
}

void JournalTimer::ScheduleFlush() {
  if (!FlushTimer.isActive())
    FlushTimer.start();
}

void JournalTimer::CancelFlush() { FlushTimer.stop(); }

void JournalTimer::Post(std::function<void()> work) {
  QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

// The warning waits for the edit under way to finish, and never holds up an
// end that comes without asking.
void JournalTimer::JournalOff(const std::string& where) {
  const QString text = FmtMessage(MsgJournalOff, DisplayName(where));
  QTimer::singleShot(0, this, [this, text] { Warn(text); });
}
