#pragma once
// Tools on a range: checksums and hashes, Fill, Find all and the byte
// statistics. Each works on the selection when there is one, else on the
// whole document. The controller owns its commands (rows of the window's
// table: Fill in 編集, Find all in 検索, and a ツール menu of its own after
// 検索 and ブックマーク) and the windows it shows, and follows the document to
// mark a list of hits stale after an edit.

#include "DocumentListener.h"
#include "FillPattern.h"
#include "FindDialog.h"
#include "RangeHashes.h"
#include "Strings.h"
#include "WorkControl.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class DocumentWindow;
class Document;
class Navigator;
class QMainWindow;
class HashesDialog;
class FindAllWindow;
class StatisticsWindow;

// Runs work on a worker thread while the window repaints; after a third of
// a second a progress box with キャンセル shows how far it has come (of
// total bytes). Until the box shows, no key or click reaches the window,
// whose bytes must not change under the work. False when cancelled.
bool RunOnWorker(QWidget* parent, MessageId titleId, int64_t total, WorkControl& control,
                 const std::function<void()>& work);

struct FillRequest {
  QString Pattern;
  FillPatternKind Kind = FillPatternKind::HexPairs;
};

class RangeTools : public QObject, public DocumentListener {
public:
  explicit RangeTools(DocumentWindow& window);
  ~RangeTools() override;

  // The commands, as the menus run them; each returns whether it did its work.
  bool ShowHashes();
  bool FillWithDialog();
  bool FindAllWithDialog();
  bool ShowStatistics();
  // What the dialogs' OK does: false leaves the dialog open.
  bool Fill(const FillRequest& request);
  bool FindAll(const FindRequest& request);

  // The windows last shown, for tests; null when closed.
  HashesDialog* Hashes() const;
  FindAllWindow* Results() const;
  StatisticsWindow* Statistics() const;

  void StepTaken(const HistoryEvent& event) override;
  void DocumentReplaced() override;

private:
  // The selection, or every byte.
  std::pair<int64_t, int64_t> Range() const;
  void MarkResultsStale();

  QMainWindow& Window;
  Document& Doc;
  Navigator& Nav;
  FindChoices Choices; // the Find all dialog's, for the rest of the run
  FillRequest LastFill;
  QPointer<HashesDialog> HashesWindow;
  QPointer<FindAllWindow> ResultsWindow;
  QPointer<StatisticsWindow> StatisticsView;
};
