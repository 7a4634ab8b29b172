#pragma once
// The main window: one document, its panes, scroll bar, status panels and
// file commands. The editing core does the work; the window wires Qt's
// events to it and shows what it asks for.

#include "DocumentFile.h"
#include "Editor.h"
#include "EditorView.h"
#include "FileIdentity.h"
#include "FindDialog.h"
#include "SearchRun.h"

#include <QMainWindow>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TextPane;
class QAction;
class QLabel;
class QScrollBar;
class TFormAbout;
class JournalKeeper;
class ToolBarStatus;

class TFormMain : public QMainWindow, public EditorView {
public:
  // Builds the window and opens the file named on the command line, if any.
  explicit TFormMain(const std::string& commandLineFile = {}, QWidget* parent = nullptr);
  ~TFormMain() override;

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

  // Find (Ctrl+F), Find next and previous (F3, Shift+F3; the dialog while
  // nothing was searched for yet) and Go to (Ctrl+G).
  bool FindWithDialog();
  bool FindAgain(FindCommand command);
  bool GoToWithDialog();
  // What Enter in those dialogs does: false leaves the dialog open.
  bool Find(const FindRequest& request);
  bool GoTo(const QString& address);

  // The clipboard: Copy offers the selected bytes raw and (up to 64 MiB)
  // as hexadecimal text; Cut is Copy and a range delete, one step; Paste
  // takes the raw bytes when offered, else the text read as hexadecimal.
  // Each is false when it did nothing.
  bool CopySelection();
  bool CutSelection();
  bool PasteClipboard();

  // For tests and the window's own wiring.
  Editor& Ed() { return Editor_; }
  const std::string& FileName() const { return FileName_; }
  const std::string& SaveProposal() const { return SaveDialogName; }
  // A pane with any text still waiting for the next paint laid out.
  TextPane* Table(Pane pane) const;
  QLabel* StatusPanel(int index) const { return Panels[size_t(index)]; }
  QScrollBar* ScrollBar() const { return ScrollBarV; }
  QAction* Action(const char* name) const;
  JournalKeeper& Keeper() const { return *Journal; }
  ToolBarStatus* StateLine() const { return Status; }

  // The program is ending without asking (a signal, the end of the desktop
  // session): the journal is flushed and kept, and the edits are offered
  // back next time.
  void EndWithoutAsking();
  // The desktop session is ending: the journal is written out, and when it
  // holds every unsaved edit the window then closes without asking, so that
  // the logout is not held up; the edits are offered back next time.
  void SessionEnding();

  // The editing core's view of the window.
  bool IsBuilt() const override { return Built; }
  void SetPaneText(Pane pane, std::string_view text) override;
  void SelectInPane(Pane pane, int start, int length) override;
  void ReplacePaneChar(Pane pane, int row, int column, char c) override;
  void RepaintDataTable() override;
  int DataTableHeightPx() const override;
  void SetScrollBar(int highest, int pageStep) override;
  void SetScrollPos(int position) override;
  void SetPanelText(int panel, std::string_view text) override;
  void EnableDocumentActions(bool enabled) override;
  void EnableHistoryActions(bool canUndo, bool canRedo) override;
  void ShowPageSelection(int firstByte, int count) override;
  void ShowEditState(const EditState& state) override;

protected:
  void closeEvent(QCloseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void CreateActions();
  void CreateMenuAndToolBar();
  void CreatePanes();
  QWidget* CreateRulerPanel(QWidget* parent);
  QWidget* CreateDataPanel(QWidget* parent);
  void ConnectPanes();
  void CreateStatusBar();
  void RestoreViewChoices();
  void FixGeometry();
  // The document's file: the name as it was opened or chosen, and the
  // absolute path that saves go to, with the caption and the name the Save
  // dialog proposes. Empty for a document without a file.
  void SetCurrentFile(const std::string& name);
  // Writes the document to path, shows what went wrong if anything did, and
  // remembers what the file on disk is now. cannotId is the message for a
  // file that could not be written at all.
  bool WriteDocument(const std::string& path, const std::string& name, int cannotId);
  // Shows what went wrong with a save, if anything did; true when it saved.
  bool Reported(const SaveOutcome& outcome, const std::string& name, int cannotId);
  // Asks for a name to save under, and whether to replace a file there.
  std::optional<std::string> ChooseSaveName();
  // Another program replaced or rewrote the file since it was loaded or saved.
  bool ChangedOnDisk() const;
  void FollowSavedFile();
  enum class SearchOutcome { Found, NotFound, Cancelled };
  SearchOutcome RunSearch(const SearchPattern& pattern, SearchStart start, int64_t& found);
  bool SearchFromCursor(FindCommand command);
  TextPane* PaneOf(Pane pane) const;

  // Handlers: the actions, then the panes, wheel, scroll bar and window.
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
  // Paste is on while the clipboard holds something it can take.
  void EnablePaste();
  void ASearchFindExecute();
  void ASearchNextExecute();
  void ASearchPreviousExecute();
  void ASearchGoToExecute();
  void AViewBigEndianExecute(bool checked);
  void AHelpAboutExecute();
  void DataTableKeyDown(int virtualKey, bool ctrl, bool shift);
  // Runs an edit that may need memory; when there is none the document is
  // as it was, and the box says so.
  void TakeOutOfMemory(const std::function<void()>& edit);
  void DataTableMouseDown(int xPx, int yPx, bool shift);
  void DataTableMouseMove(int xPx, int yPx, Qt::MouseButtons buttons);
  void DataTableMouseUp(int xPx, int yPx);
  void FormMouseWheel(int angleDelta);
  void ScrollBarVAction(int action);
  void ScrollBarVChange(int position);
  void FormResize();
  void FixClientWidth(int widthPx);
  bool FormCloseQuery();

  Editor Editor_{*this};
  QString BaseCaption;
  std::string FileName_;                    // as it was opened or chosen, for captions and messages
  std::string FilePath;                     // absolute, so saves reach the file whatever the current folder
  std::optional<FileIdentity> DiskIdentity; // the file as last loaded or saved
  std::string SaveDialogName;
  std::string OpenDialogName;
  FindChoices Choices;                      // the Find dialog's, for the rest of the run
  std::optional<SearchPattern> LastPattern; // what F3 and Shift+F3 look for
  QString LastAddress;
  int FixedClientWidth_ = 0;
  bool Built = false;
  bool EndingWithoutAsking = false;
  bool SettingScrollBar = false; // the core's own settings are no user scroll
  int SnappedFromWidth = 0;      // the last width put back to FixedClientWidth_
  std::chrono::steady_clock::time_point SnappedAt;

  QFont PaneFont;
  TextPane* TopTable = nullptr;
  TextPane* AddrTable = nullptr;
  TextPane* DataTable = nullptr;
  TextPane* CharTable = nullptr;
  QScrollBar* ScrollBarV = nullptr;
  std::array<QLabel*, 6> Panels{};
  QAction* AFileNew = nullptr;
  QAction* AFileOpen = nullptr;
  QAction* AFileSave = nullptr;
  QAction* AFileSaveAs = nullptr;
  QAction* AFileClose = nullptr;
  QAction* AFileExit = nullptr;
  QAction* AEditUndo = nullptr;
  QAction* AEditRedo = nullptr;
  QAction* AEditCut = nullptr;
  QAction* AEditCopy = nullptr;
  QAction* AEditPaste = nullptr;
  QAction* AEditSelectAll = nullptr;
  QAction* AEditSaveSelection = nullptr;
  ToolBarStatus* Status = nullptr;
  QAction* ASearchFind = nullptr;
  QAction* ASearchNext = nullptr;
  QAction* ASearchPrevious = nullptr;
  QAction* ASearchGoTo = nullptr;
  QAction* AViewBigEndian = nullptr;
  QAction* AHelpAbout = nullptr;
  TFormAbout* FormAbout = nullptr;
  JournalKeeper* Journal = nullptr;
};
