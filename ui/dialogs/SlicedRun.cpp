#include "SlicedRun.h"

#include "Messages.h"
#include "Strings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>

namespace {

constexpr int ProgressAfterMs = 333;
int ProgressDelayMs = ProgressAfterMs;
// Events are looked at this often: a Cancel is seen well within a tenth of
// a second, and looking costs nothing that shows.
constexpr int EventsEveryMs = 30;

} // namespace

void SetSearchProgressDelayMs(int ms) { ProgressDelayMs = ms < 0 ? ProgressAfterMs : ms; }
int SearchProgressDelayMs() { return ProgressDelayMs; }

std::unique_ptr<QProgressDialog> ProgressBox(QWidget* parent, MessageId titleId, MessageId textId) {
  auto progress = std::make_unique<QProgressDialog>(FmtMessage(textId), FmtMessage(MsgButtonCancel), 0, 1000, parent);
  progress->setWindowTitle(FmtMessage(titleId));
  progress->setWindowModality(Qt::ApplicationModal);
  progress->setMinimumDuration(0);
  progress->setAutoClose(false);
  progress->setAutoReset(false);
  progress->show();
  return progress;
}

bool RunSliced(QWidget* parent, MessageId titleId, MessageId textId, const std::function<bool()>& step,
               const std::function<double()>& share) {
  QElapsedTimer clock, sinceEvents;
  clock.start();
  sinceEvents.start();
  std::unique_ptr<QProgressDialog> progress;
  while (!step()) {
    // A box that has just appeared paints, and can be cancelled, at once.
    const bool shown = !progress && clock.elapsed() >= ProgressDelayMs;
    if (shown)
      progress = ProgressBox(parent, titleId, textId);
    if (!shown && sinceEvents.elapsed() < EventsEveryMs)
      continue;
    if (progress)
      progress->setValue(int(share() * 1000));
    QCoreApplication::processEvents(progress ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    if (progress && progress->wasCanceled())
      return false;
    sinceEvents.restart();
  }
  return true;
}
