#pragma once
// The main window: one document, its panes, scroll bar, status panels and
// file commands. The editing core does the work; the window wires Qt's
// events to it and shows what it asks for.

#include "Dialogs.h"
#include "DocumentSession.h"
#include "Editor.h"
#include "EditorView.h"
#include "FindDialog.h"
#include "JournalTimer.h"
#include "SearchRun.h"
#include "SlicedRun.h"
#include "WriteValueDialog.h"

#include <QMainWindow>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class InspectorController;
class TextPane;
class QAction;
class QFileSystemWatcher;
class QLabel;
class QTimer;
class QMenu;
class QScrollBar;
class TFormAbout;
class RangeTools;
class CompareController;
class BookmarkController;
class ToolBarStatus;
class TextTypingController;
class CopyFormsController;
class WindowNotice;

class TFormMain : public QMainWindow, public EditorView {
public:
  // Builds the window and opens the file named on the command line, if any.
  explicit TFormMain(const std::string& commandLineFile = {}, QWidget* parent = nullptr);
  ~TFormMain() override;

  // Loads name here while the window is free, else starts another instance
  // for it. Names are the bytes the system gave, shown as text only.
  bool OpenFile(const std::string& name);
  // The command line's --goto: the file opens with the cursor at address,
  // in any form Go to takes, or with Go to's box for an address it has not.
  bool OpenFileAt(const std::string& name, const QString& address);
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
  // Replace (Ctrl+H), and what the Replace dialog's buttons do: 次を検索
  // selects the next hit from the cursor's byte; 置換 replaces the selection
  // when it is a hit and then does that; すべて置換 replaces every hit as one
  // step and says how many. False when nothing was found or changed.
  bool ReplaceWithDialog();
  bool FindForReplace(const FindRequest& request);
  bool ReplaceOne(const FindRequest& request);
  bool ReplaceAll(const FindRequest& request);
  // Write value (Ctrl+E), and what Enter in its dialog does: false leaves
  // the dialog open.
  bool WriteValueWithDialog();
  bool WriteValue(const WriteValueRequest& request);

  // The clipboard: Copy offers the selected bytes raw and (up to 64 MiB)
  // as hexadecimal text; Cut is Copy and a range delete, one step; Paste
  // takes the raw bytes when offered, else the text read as hexadecimal.
  // Each is false when it did nothing.
  bool CopySelection();
  bool CutSelection();
  bool PasteClipboard();

  // For tests and the window's own wiring.
  Editor& Ed() { return Editor_; }
  const std::string& FileName() const { return Session_.Name(); }
  const std::string& SaveProposal() const { return SaveDialogName; }
  // A pane with any text still waiting for the next paint laid out.
  TextPane* Table(Pane pane) const;
  QLabel* StatusPanel(int index) const { return Panels[size_t(index)]; }
  QScrollBar* ScrollBar() const { return ScrollBarV; }
  QLabel* ByteOrderIndicator() const { return ByteOrderLabel; }
  QAction* Action(const char* name) const;
  EditJournal& Journal() { return Session_.Journal(); }
  WindowNotice& Notices() const { return *Notice; }
  ToolBarStatus* StateLine() const { return Status; }
  InspectorController& Inspector() const { return *Inspector_; }
  RangeTools& Tools() const { return *RangeTools_; }
  TextTypingController& TextTyping() const { return *Typing; }
  CopyFormsController& CopyForms() const { return *Forms; }
  CompareController& Comparer() { return *Compare; }
  BookmarkController& BookmarkKeeper() { return *BookmarksUi; }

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
  void EnableDocumentActions(const DocumentActions& actions) override;
  void EnableHistoryActions(bool canUndo, bool canRedo) override;
  void ShowPageSelection(int firstByte, int count) override;
  void ShowEditState(const EditState& state) override;

protected:
  void closeEvent(QCloseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void CreateActions();
  void CreateMenuAndToolBar();
  QMenu* CreateRecentMenu(QWidget* parent);
  void FillRecentMenu();
  void CreatePanes();
  QWidget* CreateRulerPanel(QWidget* parent);
  QWidget* CreateDataPanel(QWidget* parent);
  void ConnectPanes();
  void CreateStatusBar();
  // The features that follow the document with controllers of their own.
  void CreateControllers();
  void RestoreViewChoices();
  void FixGeometry();
  // The caption and the name the Save dialog proposes, for the session's
  // file, which is also the file watched for changes by other programs.
  void ShowCurrentFile();
  void OfferLeftEdits();
  bool ShowLoadOutcome(LoadResult result, const std::string& name);
  bool ShowSaveOutcome(const SaveOutcome& outcome, const std::string& name, int cannotId);
  void CreateFileWatcher();
  void WatchFile();
  // Asks whether to load the file afresh when another program changed it.
  void AskAboutChangedFile();
  void ReloadFile();
  // Asks for a name to save under, and whether to replace a file there.
  using RefuseName = std::function<bool(const std::string&)>;
  std::optional<std::string> ChooseSaveName(std::string& proposal, const QString& caption, BoxButtons replaceButtons,
                                            const RefuseName& refused = {});
  enum class SearchOutcome { Found, NotFound, Cancelled };
  SearchOutcome RunSearch(const SearchPattern& pattern, SearchStart start, int64_t& found);
  // The Replace dialog's fields as bytes, after a box for the first that
  // is wrong, naming it; remembers both entries for the run.
  bool ParseReplace(const FindRequest& request, SearchPattern& pattern, std::vector<unsigned char>& replacement);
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
  void AEditInsertModeExecute(bool checked);
  // Paste is on while the clipboard holds something it can take.
  void EnablePaste();
  void ASearchFindExecute();
  void ASearchNextExecute();
  void ASearchPreviousExecute();
  void ASearchGoToExecute();
  void ASearchReplaceExecute();
  void AEditWriteValueExecute();
  void AViewBigEndianExecute(bool checked);
  void AViewEncodingExecute(CharEncoding encoding);
  // The character pane shows this encoding from now on.
  void SetCharEncoding(CharEncoding encoding);
  // The panels read in this order from now on, and their tips and the tool
  // bar say so.
  void SetByteOrder(ByteOrder order);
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

  // The bytes outlive whatever reads them: the journal's hash may still be
  // reading them while the session goes. The journal follows the document
  // before the view, so that a step is kept before anything is drawn.
  Document Doc_;
  JournalTimer JournalHost_;
  DocumentSession Session_{Doc_, JournalHost_};
  Editor Editor_{*this, Doc_};
  // The data inspector follows the editor, and goes before it.
  std::unique_ptr<InspectorController> Inspector_;
  QString BaseCaption;
  std::optional<FileIdentity> AskedAbout; // the last change asked about: one question for each
  bool AskingAboutDisk = false;
  std::string SaveDialogName;
  std::string SelectionDialogName; // the last name chosen for a selection; empty: a free name beside the file
  std::string OpenDialogName;
  FindChoices Choices;                      // the Find dialog's, for the rest of the run
  std::optional<SearchPattern> LastPattern; // what F3 and Shift+F3 look for
  QString LastAddress;
  ValueType LastValueType = ValueType::Int32; // the Write value dialog's, for the rest of the run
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
  QLabel* ByteOrderLabel = nullptr;
  QAction* AFileNew = nullptr;
  QAction* AFileOpen = nullptr;
  QAction* AFileSave = nullptr;
  QAction* AFileSaveAs = nullptr;
  QAction* AFileClose = nullptr;
  QAction* AFileExit = nullptr;
  QAction* AEditUndo = nullptr;
  QAction* AEditRedo = nullptr;
  QAction* AEditWriteValue = nullptr;
  QAction* AEditCut = nullptr;
  QAction* AEditCopy = nullptr;
  QAction* AEditPaste = nullptr;
  QAction* AEditSelectAll = nullptr;
  QAction* AEditSaveSelection = nullptr;
  QAction* AEditInsertMode = nullptr;
  QMenu* PaneMenu = nullptr; // what a right click in the hex or the character pane opens
  ToolBarStatus* Status = nullptr;
  QAction* ASearchFind = nullptr;
  QAction* ASearchNext = nullptr;
  QAction* ASearchPrevious = nullptr;
  QAction* ASearchGoTo = nullptr;
  QAction* ASearchReplace = nullptr;
  QAction* AViewBigEndian = nullptr;
  std::array<QAction*, CharEncodingCount> AViewEncodings{}; // in CharEncoding order
  QAction* AHelpAbout = nullptr;
  QMenu* MRecentFiles = nullptr;
  QFileSystemWatcher* Watcher = nullptr;
  QTimer* DiskCheckTimer = nullptr;
  TFormAbout* FormAbout = nullptr;
  WindowNotice* Notice = nullptr;
  std::unique_ptr<RangeTools> RangeTools_; // checksums, Fill, Find all, statistics
  // Typing in the character pane and the copy and paste forms: made once
  // the panes, menus and state line exist, gone before the editor.
  std::unique_ptr<TextTypingController> Typing;
  std::unique_ptr<CopyFormsController> Forms;
  // Last, so that they go first, while the editor they follow is still there.
  std::unique_ptr<CompareController> Compare;
  std::unique_ptr<BookmarkController> BookmarksUi;
};
