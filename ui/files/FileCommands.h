#pragma once
// New, Open, Save, Save As, Save selection and Close, the recent files
// submenu and files dropped on the window: the controller asks the document
// session and shows what it answers, and keeps the names its dialogs
// propose for the rest of the run.

#include "Dialogs.h"
#include "DocumentFile.h"
#include "DocumentSession.h"
#include "Strings.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class DocumentWindow;
class QAction;
class QMenu;
class QWidget;

class FileCommands : public QObject {
public:
  explicit FileCommands(DocumentWindow& window);
  ~FileCommands() override;

  // Loads name here while the window is free, else starts another instance
  // for it. Names are the bytes the system gave, shown as text only.
  bool OpenFile(const std::string& name);
  bool OpenFiles(const std::vector<std::string>& names);
  bool OpenWithDialog();
  // Files dropped from a file manager: here while the window is free, then
  // in further instances.
  void HandleDropFiles(const std::vector<std::string>& names);
  bool NewWindow();
  bool SaveFile();
  bool SaveFileAs();
  // Writes the selected bytes to a new file chosen in the save dialog.
  bool SaveSelectionAs();
  // Asks about unsaved changes, then empties the window; false when the user cancelled.
  bool CloseFile();

  // The caption and the name the Save dialog proposes, for the session's
  // file, which is also the file watched for changes by other programs.
  void ShowCurrentFile();
  const std::string& SaveProposal() const { return SaveDialogName; }
  // The File menu's submenu of recent files, between separators before before.
  void AddRecentMenu(QMenu& fileMenu, QAction* before);

  // Who follows the file: a file was loaded here (and a change on disk
  // asked about before is past); the session's file may have another name.
  std::function<void()> FileLoaded;
  std::function<void()> FileNamed;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void OfferLeftEdits();
  // What went wrong with a save, if anything; true when it saved. cannotId
  // is the message for a file that could not be written at all.
  bool ShowSaveOutcome(const SaveOutcome& outcome, const std::string& name, MessageId cannotId);
  // Asks for a name to save under, and whether to replace a file there.
  using RefuseName = std::function<bool(const std::string&)>;
  std::optional<std::string> ChooseSaveName(std::string& proposal, const QString& caption, BoxButtons replaceButtons,
                                            const RefuseName& refused = {});
  void FillRecentMenu();

  DocumentWindow& Window;
  QWidget* Parent;
  DocumentSession& Session;
  QString BaseCaption;
  std::string SaveDialogName;
  std::string SelectionDialogName; // the last name chosen for a selection; empty: a free name beside the file
  std::string OpenDialogName;
  QMenu* MRecentFiles = nullptr;
};

// What went wrong with a load, if anything, in a box over parent; true when
// it loaded. A name that no longer opens leaves the recent files.
bool ShowLoadOutcome(QWidget* parent, LoadResult result, const std::string& name);
