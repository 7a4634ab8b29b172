/*
 * Adds the Tools, Fill and Find all actions to a document window and runs them. Hashes and
 * statistics do their work on a worker thread through RunOnWorker, which keeps the window painting
 * and offers a progress box with Cancel; Find all instead scans in slices on the GUI thread
 * through RunSliced and appends each slice's hits to the open list. Each tool keeps at most one
 * window of its kind open, closing the previous one before opening a new one. As a document
 * listener, each history step or document replacement marks an open hit list stale, since its
 * offsets are not moved with the edits.
 */
#include "RangeTools.h"

#include "ActionTable.h"
#include "ByteStatistics.h"
#include "Dialogs.h"
#include "Document.h"
#include "DocumentWindow.h"
#include "HexPattern.h"
#include "HexView.h"
#include "HitScan.h"
#include "Messages.h"
#include "Navigator.h"
#include "RangeToolWindows.h"
#include "SlicedRun.h"
#include "Strings.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMainWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>

namespace {

// How often the window looks whether the worker is done or cancelled.
constexpr int PollMs = 30;
// Find all's slice, as Find's: a millisecond or so, so the list grows and
// the window repaints between slices.
constexpr int64_t SliceBytes = int64_t{16} << 20;
// The entropy strip's slices: more columns than a window is wide.
constexpr int StripColumns = 2048;

} // namespace

// Runs work on a new thread and waits in a local event loop. Returns false only when the user
// cancelled; the worker must watch control.Cancel to stop early.
bool RunOnWorker(QWidget* parent, MessageId titleId, int64_t total, WorkControl& control,
                 const std::function<void()>& work) {
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    work();
    finished = true;
  });
  QElapsedTimer clock;
  clock.start();
  std::unique_ptr<QProgressDialog> progress;
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(PollMs);
  // Every PollMs the loop checks for the end, for the delay before the progress box, or for
  // Cancel. Otherwise it sets the bar to thousandths of total: 250 bytes done of 1000 gives 250.
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (finished || (!progress && clock.elapsed() >= SearchProgressDelayMs()) || (progress && progress->wasCanceled()))
      loop.quit();
    else if (progress && total > 0)
      progress->setValue(int(1000 * double(control.BytesDone.load()) / double(total)));
  });
  poll.start();
  // The window repaints meanwhile; until the box shows, keys and clicks wait.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  // The work outlived the delay, so the box appears and a second loop runs with user input
  // allowed, so that Cancel can be clicked.
  if (!finished && !(progress && progress->wasCanceled())) {
    progress = ProgressBox(parent, titleId, titleId == MsgStatisticsTitle ? MsgCounting : MsgHashing);
    loop.exec(QEventLoop::AllEvents);
  }
  const bool cancelled = !finished && progress && progress->wasCanceled();
  // The worker is told to stop, then joined; the join also keeps the locals captured by reference
  // alive until the thread is done with them.
  if (cancelled)
    control.Cancel = true;
  worker.join();
  return !cancelled;
}

RangeTools::RangeTools(DocumentWindow& window) : Window(window.Widget()), Doc(window.Doc()), Nav(window.View().Nav()) {
  // Adapts a bool-returning member to an action's handler: the checked flag and the result are
  // both dropped.
  const auto run = [this](bool (RangeTools::*command)()) { return [this, command](bool) { (this->*command)(); }; };
  // Fill at the end of the Edit menu, on a selection only; Find all after Replace.
  // clang-format off
  const ActionRow rows[] = {
    {.Name = "ToolsMenu", .Caption = MsgMenuTools, .Menu = {MenuBarPlace, 140}, .Submenu = true},
    {.Name = "AToolsHashes", .Caption = MsgActionHashes, .Keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)},
     .Run = run(&RangeTools::ShowHashes), .Menu = {"ToolsMenu", 100}},
    {.Name = "AToolsStatistics", .Caption = MsgActionStatistics,
     .Run = run(&RangeTools::ShowStatistics), .Menu = {"ToolsMenu", 101}},
    {.Name = "AEditFill", .Caption = MsgActionFill,
     .Run = run(&RangeTools::FillWithDialog), .Enabled = ActionRules::Selected, .Menu = {"EditMenu", 500}},
    {.Name = "ASearchFindAll", .Caption = MsgActionFindAll, .Keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)},
     .Run = run(&RangeTools::FindAllWithDialog), .Menu = {"SearchMenu", 104}},
  };
  // clang-format on
  for (const ActionRow& row : rows)
    window.Actions().Add(row);
  // Refresh runs after all rows are added, so enabled states such as Fill's selection rule take
  // effect at once.
  window.Actions().Refresh();
  // Registers for document events; the destructor unregisters, so the document never calls a
  // destroyed object.
  Doc.AddListener(this);
}

RangeTools::~RangeTools() { Doc.RemoveListener(this); }

// The selection's start and length, or the whole document when nothing is selected.
std::pair<int64_t, int64_t> RangeTools::Range() const {
  if (const std::optional<ByteRange> selection = Doc.Selection())
    return {selection->First, selection->Length()};
  return {0, Doc.Bytes().Length()};
}

bool RangeTools::ShowHashes() {
  const auto [first, length] = Range();
  const auto [before, after] = Doc.Bytes().Pieces(first, length);
  WorkControl control;
  std::optional<HashValues> values;
  QString missing;
  // Exceptions are caught inside the worker, because one escaping a std::thread ends the program.
  // The error text is kept for the GUI thread to show.
  const bool done = RunOnWorker(&Window, MsgHashesTitle, length, control, [&] {
    try {
      values = HashPieces({before, after}, control);
    } catch (const std::runtime_error& error) {
      missing = QString::fromUtf8(error.what());
    } catch (const std::bad_alloc&) {
      missing = QStringLiteral("?");
    }
  });
  // The error is shown even if the run also failed or was cancelled.
  if (!missing.isEmpty())
    ShowMessage(&Window, BoxKind::Error, FmtMessage(MsgHashUnavailable, missing));
  if (!done || !values)
    return false;
  // Closing deletes the old dialog, since it deletes itself on close.
  if (HashesWindow)
    HashesWindow->close();
  HashesWindow = new HashesDialog(&Window, first, length, *values);
  HashesWindow->show();
  return true;
}

bool RangeTools::FillWithDialog() {
  if (!Doc.Selection())
    return false;
  // A modal dialog; Fill runs on each OK and decides whether the dialog closes.
  FillDialog dialog(&Window, LastFill, [this](const FillRequest& request) { return Fill(request); });
  const bool filled = dialog.exec() == QDialog::Accepted;
  // Kept even after a cancel, so the next dialog opens with what was last typed.
  LastFill = dialog.Request();
  return filled;
}

bool RangeTools::Fill(const FillRequest& request) {
  LastFill = request;
  const std::vector<unsigned char> pattern = ParseFillPattern(request.Pattern.toStdString(), request.Kind);
  // An empty result means the text did not parse for the chosen kind, and the message names that
  // kind.
  if (pattern.empty()) {
    ShowMessage(&Window, BoxKind::Error,
                FmtMessage(request.Kind == FillPatternKind::HexPairs ? MsgFillBadHex : MsgFillBadByte));
    return false;
  }
  try {
    return Doc.FillSelection(pattern.data(), int64_t(pattern.size()));
  } catch (const std::bad_alloc&) {
    ShowMessage(&Window, BoxKind::Error, FmtMessage(MsgOutOfMemory));
    return false;
  }
}

bool RangeTools::FindAllWithDialog() {
  // Reuses the Find dialog with a new title and its Find next button renamed, so both share the
  // same remembered choices.
  FindDialog dialog(&Window, Choices, [this](const FindRequest& request) { return FindAll(request); });
  dialog.setObjectName(QStringLiteral("FindAllDialog"));
  dialog.setWindowTitle(FmtMessage(MsgFindAllTitle));
  if (auto* button = dialog.findChild<QPushButton*>(QStringLiteral("FindNext")))
    button->setText(FmtMessage(MsgFindAllTitle));
  const bool ran = dialog.exec() == QDialog::Accepted;
  const FindRequest last = dialog.Request();
  // The options typed here are kept for the next dialog; the pattern history is updated in
  // FindAll.
  Choices.Hex = last.Hex;
  Choices.Encoding = last.Encoding;
  Choices.IgnoreCase = last.IgnoreCase;
  return ran;
}

// Every hit in the whole document, as Find would step to them one by one:
// overlapping hits too. The list opens at once and grows as the scan goes.
bool RangeTools::FindAll(const FindRequest& request) {
  const PatternResult compiled =
      request.Hex ? ParseHexPattern(request.Pattern.toStdString())
                  : EncodeTextPattern(request.Pattern.toStdString(), request.Encoding, request.IgnoreCase);
  if (!compiled.IsValid()) {
    ShowMessage(&Window, BoxKind::Error, PatternProblem(request, compiled));
    return false;
  }
  // Moves the pattern to the front of the history without duplicating it.
  Choices.Patterns.removeAll(request.Pattern);
  Choices.Patterns.prepend(request.Pattern);
  if (ResultsWindow)
    ResultsWindow->close();
  const int64_t patternLength = compiled.Pattern.Length();
  auto* results = new FindAllWindow(&Window, Doc, patternLength, [this, patternLength](int64_t hit) {
    // An old hit that now runs past the end is ignored instead of selecting bytes outside the
    // document.
    if (hit + patternLength > Doc.Bytes().Length())
      return; // an old hit the document no longer reaches
    Nav.SelectBytes(hit, hit + patternLength - 1);
    Window.activateWindow();
  });
  ResultsWindow = results;
  results->show();
  // The scan covers the whole document, not the selection, and keeps overlapping hits.
  bool done = false;
  try {
    HitScan scan(Doc.ContiguousBytes(), Doc.Bytes().Length(), compiled.Pattern, nullptr, HitOverlap::Keep);
    size_t listed = 0;
    done = RunSliced(
        &Window, MsgFindAllTitle, MsgSearching,
        [&] {
          const bool end = scan.Step(SliceBytes);
          // Only the hits added since the last slice are appended; listed marks how many the list
          // already has.
          results->Model().Append(scan.Hits().data() + listed, scan.Hits().size() - listed);
          listed = scan.Hits().size();
          results->ShowCount(false, false);
          return end;
        },
        [&] { return scan.Progress(); });
  } catch (const std::bad_alloc&) {
    ShowMessage(&Window, BoxKind::Error, FmtMessage(MsgOutOfMemory));
  }
  // The final count tells whether the scan was cut short, whether by a cancel or by running out of
  // memory.
  if (ResultsWindow)
    results->ShowCount(true, !done);
  // True even after a cancel, so the Find all dialog closes and the partial list stays.
  return true;
}

bool RangeTools::ShowStatistics() {
  const auto [first, length] = Range();
  const int64_t total = Doc.Bytes().Length();
  // The whole document is passed with first and length, and the progress counts all of its bytes,
  // because the strip covers every slice of the document.
  const auto [before, after] = Doc.Bytes().Pieces(0, total);
  WorkControl control;
  std::optional<ByteStatistics> stats;
  const bool done = RunOnWorker(&Window, MsgStatisticsTitle, total, control, [&] {
    try {
      stats = ComputeStatistics(before, after, first, length, StripColumns, control);
    } catch (const std::bad_alloc&) {}
  });
  if (!done || !stats)
    return false;
  if (StatisticsView)
    StatisticsView->close();
  StatisticsView = new StatisticsWindow(&Window, first, length, *stats, [this](int64_t byte) {
    // The end position itself is allowed, so a click on the last slice still moves within bounds
    // after the document has shrunk.
    if (byte <= Doc.Bytes().Length())
      Nav.MoveToByte(byte);
  });
  StatisticsView->show();
  return true;
}

HashesDialog* RangeTools::Hashes() const { return HashesWindow; }
FindAllWindow* RangeTools::Results() const { return ResultsWindow; }
StatisticsWindow* RangeTools::Statistics() const { return StatisticsView; }

void RangeTools::MarkResultsStale() {
  if (ResultsWindow)
    ResultsWindow->MarkStale();
}

// Each edit or undo step may shift bytes, so the kept offsets may no longer point at hits.
void RangeTools::StepTaken(const HistoryEvent&) { MarkResultsStale(); }
void RangeTools::DocumentReplaced() { MarkResultsStale(); }
