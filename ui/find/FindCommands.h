#pragma once
// Find (Ctrl+F), Find next and previous (F3, Shift+F3), Replace (Ctrl+H)
// and Go to (Ctrl+G): the controller keeps the dialogs' choices, the last
// pattern and the last address for the rest of the run, and runs each
// search in slices with its progress box.

#include "FindDialog.h"
#include "SearchPattern.h"
#include "SearchRun.h"

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

class DocumentWindow;

class FindCommands : public QObject {
public:
  explicit FindCommands(DocumentWindow& window);
  ~FindCommands() override;

  // The dialog while nothing was searched for yet.
  bool FindWithDialog();
  bool FindAgain(FindCommand command);
  bool GoToWithDialog();
  // What Enter in those dialogs does: false leaves the dialog open.
  bool Find(const FindRequest& request);
  bool GoTo(const QString& address);
  // Replace, and what the Replace dialog's buttons do: 次を検索 selects the
  // next hit from the cursor's byte; 置換 replaces the selection when it is
  // a hit and then does that; すべて置換 replaces every hit as one step and
  // says how many. False when nothing was found or changed.
  bool ReplaceWithDialog();
  bool FindForReplace(const FindRequest& request);
  bool ReplaceOne(const FindRequest& request);
  bool ReplaceAll(const FindRequest& request);

  const FindChoices& Choices() const { return Choices_; }

private:
  enum class SearchOutcome { Found, NotFound, Cancelled };
  SearchOutcome RunSearch(const SearchPattern& pattern, SearchStart start, int64_t& found);
  // The Replace dialog's fields as bytes, after a box for the first that
  // is wrong, naming it; remembers both entries for the run.
  bool ParseReplace(const FindRequest& request, SearchPattern& pattern, std::vector<unsigned char>& replacement);
  bool SearchFromCursor(FindCommand command);
  // The dialog's choices stay for the next time, also when it was cancelled.
  void KeepChoices(const FindRequest& last);

  DocumentWindow& Window;
  FindChoices Choices_;                     // the Find dialog's, for the rest of the run
  std::optional<SearchPattern> LastPattern; // what F3 and Shift+F3 look for
  QString LastAddress;
};
