#pragma once
// The main window: one document in its hex view, the menus and the tool bar
// made from the table of commands, and a controller for each feature. The
// window is a switchboard: each command's handler calls the controller
// that does the work.

#include "ActionTable.h"
#include "CharDecoding.h"
#include "DocumentSession.h"
#include "DocumentWindow.h"
#include "JournalTimer.h"

#include <QMainWindow>
#include <memory>
#include <string>

class BookmarkController;
class ChangedFileWatch;
class ClipboardCommands;
class CompareController;
class CopyFormsController;
class FileCommands;
class FindCommands;
class HexView;
class InspectorController;
class QAction;
class RangeTools;
class TFormAbout;
class TextTypingController;
class ToolBarStatus;
class ValueCommands;
class ViewChoices;
class WindowNotice;

class TFormMain : public QMainWindow, public DocumentWindow {
public:
  // Builds the window and opens the file named on the command line, if any.
  explicit TFormMain(const std::string& commandLineFile = {}, QWidget* parent = nullptr);
  ~TFormMain() override;

  // The command line's --goto: the file opens with the cursor at address,
  // in any form Go to takes, or with Go to's box for an address it has not.
  bool OpenFileAt(const std::string& name, const QString& address);

  // The program is ending without asking (a signal, the end of the desktop
  // session): the journal is flushed and kept, and the edits are offered
  // back next time.
  void EndWithoutAsking();
  // The desktop session is ending: the journal is written out, and when it
  // holds every unsaved edit the window then closes without asking, so that
  // the logout is not held up; the edits are offered back next time.
  void SessionEnding();

  // What the controllers reach the window and its document through.
  QMainWindow& Widget() override { return *this; }
  Document& Doc() override;
  Editor& Ed() override;
  HexView& View() override { return *View_; }
  DocumentSession& Session() override { return Session_; }
  ActionTable& Actions() override { return *Actions_; }
  ToolBarStatus* StateLine() override { return Status; }

  // The features, for tests and for each other's wiring.
  FileCommands& Files() const { return *Files_; }
  ChangedFileWatch& DiskWatch() const { return *DiskWatch_; }
  FindCommands& Finder() const { return *Finder_; }
  ClipboardCommands& Clipboard() const { return *Clipboard_; }
  ValueCommands& Values() const { return *Values_; }
  ViewChoices& Choices() const { return *Choices_; }
  InspectorController& Inspector() const { return *Inspector_; }
  RangeTools& Tools() const { return *RangeTools_; }
  TextTypingController& TextTyping() const { return *Typing; }
  CopyFormsController& CopyForms() const { return *Forms; }
  CompareController& Comparer() const { return *Compare; }
  BookmarkController& BookmarkKeeper() const { return *BookmarksUi; }
  const std::string& FileName() const { return Session_.Name(); }
  // Any of the window's commands, the controllers' own among them.
  QAction* Action(const char* name) const;
  EditJournal& Journal() { return Session_.Journal(); }
  WindowNotice& Notices() const { return *Notice; }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  // The table's rows for the window's own commands.
  void CreateActions();
  void CreateMenuAndToolBar();
  // The features, each with its controller, in the order their menus,
  // labels and event filters must come.
  void CreateControllers();

  // Handlers: each command's, then the hex pane's keys and the closing.
  void AFileNewExecute();
  void AFileOpenExecute();
  void AFileSaveExecute();
  void AFileSaveAsExecute();
  void AFileCloseExecute();
  void AFileExitExecute();
  void AEditUndoExecute();
  void AEditRedoExecute();
  void AEditCutExecute();
  void AEditCopyExecute();
  void AEditPasteExecute();
  void AEditSelectAllExecute();
  void AEditSaveSelectionExecute();
  void AEditInsertModeExecute(bool checked);
  void AEditWriteValueExecute();
  void ASearchFindExecute();
  void ASearchNextExecute();
  void ASearchPreviousExecute();
  void ASearchGoToExecute();
  void ASearchReplaceExecute();
  void AViewBigEndianExecute(bool checked);
  void AViewEncodingExecute(CharEncoding encoding);
  void AHelpAboutExecute();
  void DataTableKeyDown(int virtualKey, bool ctrl, bool shift);
  bool FormCloseQuery();

  // A child, so it goes after every member: the session and the
  // controllers still use the editor it owns as they go.
  HexView* View_;
  JournalTimer JournalHost_;
  // Goes before the document: the journal's hash may still be reading its
  // bytes. Its journal is the document's first listener.
  DocumentSession Session_;
  std::unique_ptr<ActionTable> Actions_;
  bool EndingWithoutAsking = false;
  ToolBarStatus* Status = nullptr;
  WindowNotice* Notice = nullptr;
  TFormAbout* FormAbout = nullptr;
  // The data inspector follows the editor, and goes before it.
  std::unique_ptr<InspectorController> Inspector_;
  std::unique_ptr<FileCommands> Files_;
  std::unique_ptr<ChangedFileWatch> DiskWatch_;
  std::unique_ptr<FindCommands> Finder_;
  std::unique_ptr<ClipboardCommands> Clipboard_;
  std::unique_ptr<ValueCommands> Values_;
  std::unique_ptr<ViewChoices> Choices_;
  std::unique_ptr<RangeTools> RangeTools_; // checksums, Fill, Find all, statistics
  // Typing in the character pane and the copy and paste forms: made once
  // the panes, menus and state line exist, gone before the editor.
  std::unique_ptr<TextTypingController> Typing;
  std::unique_ptr<CopyFormsController> Forms;
  // Last, so that they go first, while the editor they follow is still there.
  std::unique_ptr<CompareController> Compare;
  std::unique_ptr<BookmarkController> BookmarksUi;
};
