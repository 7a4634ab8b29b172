// The window's commands: one row each in the table the menus, the tool bar
// and the commands' states are made from, and what each one does.
#include "Main.h"

#include "About.h"
#include "BookmarkController.h"
#include "ChangedFile.h"
#include "ClipboardCommands.h"
#include "CommandBars.h"
#include "CompareController.h"
#include "CopyFormsController.h"
#include "FileCommands.h"
#include "FindCommands.h"
#include "HexView.h"
#include "InspectorController.h"
#include "Messages.h"
#include "RangeTools.h"
#include "TextTypingController.h"
#include "ToolBarStatus.h"
#include "ValueCommands.h"
#include "ViewChoices.h"
#include "WindowNotice.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <string>

void TFormMain::CreateActions() {
  using namespace ActionRules;
  const auto run = [this](void (TFormMain::*handler)()) { return [this, handler](bool) { (this->*handler)(); }; };
  const auto runChecked = [this](void (TFormMain::*handler)(bool)) {
    return [this, handler](bool checked) { (this->*handler)(checked); };
  };
  // One row for each command: its handler, when it acts, and where it stands
  // (the hundreds of an order are its group between separators). The
  // features' menus and commands come with their controllers: the bookmark
  // and tools menus between the Search and View menus on the menu bar.
  // clang-format off
  const ActionRow rows[] = {
    {.Name = "FileMenu", .Caption = MsgMenuFile, .Menu = {MenuBarPlace, 100}, .Submenu = true},
    {.Name = "EditMenu", .Caption = MsgMenuEdit, .Menu = {MenuBarPlace, 110}, .Submenu = true},
    {.Name = "SearchMenu", .Caption = MsgMenuSearch, .Menu = {MenuBarPlace, 120}, .Submenu = true},
    {.Name = "ViewMenu", .Caption = MsgMenuView, .Menu = {MenuBarPlace, 150}, .Submenu = true},
    {.Name = "Help1", .Caption = MsgMenuHelp, .Menu = {MenuBarPlace, 160}, .Submenu = true},
    {.Name = "AFileNew", .Caption = MsgActionNew, .Keys = {QKeySequence(Qt::CTRL | Qt::Key_N)},
     .Run = run(&TFormMain::AFileNewExecute), .Menu = {"FileMenu", 100}, .Picture = 0, .ToolBarOrder = 100},
    {.Name = "AFileOpen", .Caption = MsgActionOpen, .Keys = {QKeySequence(Qt::CTRL | Qt::Key_O)},
     .Run = run(&TFormMain::AFileOpenExecute), .Menu = {"FileMenu", 101}, .Picture = 1, .ToolBarOrder = 101},
    {.Name = "AFileSave", .Caption = MsgActionSave, .Keys = {QKeySequence(Qt::CTRL | Qt::Key_S)},
     .Run = run(&TFormMain::AFileSaveExecute), .Enabled = Savable, .Menu = {"FileMenu", 102}, .Picture = 2,
     .ToolBarOrder = 102},
    {.Name = "AFileSaveAs", .Caption = MsgActionSaveAs, .Keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
     .Run = run(&TFormMain::AFileSaveAsExecute), .Enabled = Savable, .Menu = {"FileMenu", 103}},
    {.Name = "AFileClose", .Caption = MsgActionClose, .Keys = {QKeySequence(Qt::CTRL | Qt::Key_W)},
     .Run = run(&TFormMain::AFileCloseExecute), .Enabled = Savable, .Menu = {"FileMenu", 104}},
    // Alt+X is the key the program's users know; Ctrl+Q as the desktop has it.
    {.Name = "AFileExit", .Caption = MsgActionExit,
     .Keys = {QKeySequence(Qt::ALT | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Q)},
     .Run = run(&TFormMain::AFileExitExecute), .Menu = {"FileMenu", 200}},
    {.Name = "AEditUndo", .Caption = MsgActionUndo, .Keys = {QKeySequence(Qt::CTRL | Qt::Key_Z)},
     .Run = run(&TFormMain::AEditUndoExecute), .Enabled = CanUndo, .Menu = {"EditMenu", 100}},
    {.Name = "AEditRedo", .Caption = MsgActionRedo,
     .Keys = {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
     .Run = run(&TFormMain::AEditRedoExecute), .Enabled = CanRedo, .Menu = {"EditMenu", 101}},
    {.Name = "AEditCut", .Caption = MsgEditCut, .Keys = {QKeySequence(Qt::CTRL | Qt::Key_X)},
     .Run = run(&TFormMain::AEditCutExecute), .Enabled = Selected, .Menu = {"EditMenu", 200}, .Picture = 3,
     .ToolBarOrder = 200, .PaneMenuOrder = 100},
    {.Name = "AEditCopy", .Caption = MsgEditCopy, .Keys = {QKeySequence(Qt::CTRL | Qt::Key_C)},
     .Run = run(&TFormMain::AEditCopyExecute), .Enabled = Selected, .Menu = {"EditMenu", 201}, .Picture = 4,
     .ToolBarOrder = 201, .PaneMenuOrder = 101},
    {.Name = "AEditPaste", .Caption = MsgEditPaste, .Keys = {QKeySequence(Qt::CTRL | Qt::Key_V)},
     .Run = run(&TFormMain::AEditPasteExecute), .Enabled = ClipboardOffers, .Menu = {"EditMenu", 202}, .Picture = 5,
     .ToolBarOrder = 202, .PaneMenuOrder = 102},
    {.Name = "AEditSelectAll", .Caption = MsgEditSelectAll, .Keys = {QKeySequence(Qt::CTRL | Qt::Key_A)},
     .Run = run(&TFormMain::AEditSelectAllExecute), .Enabled = HasBytes, .Menu = {"EditMenu", 300},
     .PaneMenuOrder = 200},
    {.Name = "AEditSaveSelection", .Caption = MsgEditSaveSelection,
     .Run = run(&TFormMain::AEditSaveSelectionExecute), .Enabled = Selected, .Menu = {"EditMenu", 301}},
    // The Insert key reaches the editor through this action alone: the
    // shortcut takes the key before the hex pane sees it, so one press is one
    // switch.
    {.Name = "AEditInsertMode", .Caption = MsgEditInsertMode, .Keys = {QKeySequence(Qt::Key_Insert)},
     .Run = runChecked(&TFormMain::AEditInsertModeExecute), .Checked = InsertMode, .Menu = {"EditMenu", 400}},
    {.Name = "AEditWriteValue", .Caption = MsgWriteValueCommand, .Keys = {QKeySequence(Qt::CTRL | Qt::Key_E)},
     .Run = run(&TFormMain::AEditWriteValueExecute), .Enabled = HasBytes, .Menu = {"EditMenu", 401}},
    {.Name = "ASearchFind", .Caption = MsgActionFind, .Keys = {QKeySequence(Qt::CTRL | Qt::Key_F)},
     .Run = run(&TFormMain::ASearchFindExecute), .Enabled = HasBytes, .Menu = {"SearchMenu", 100}},
    {.Name = "ASearchNext", .Caption = MsgActionFindNext, .Keys = {QKeySequence(Qt::Key_F3)},
     .Run = run(&TFormMain::ASearchNextExecute), .Enabled = HasBytes, .Menu = {"SearchMenu", 101}},
    {.Name = "ASearchPrevious", .Caption = MsgActionFindPrevious, .Keys = {QKeySequence(Qt::SHIFT | Qt::Key_F3)},
     .Run = run(&TFormMain::ASearchPreviousExecute), .Enabled = HasBytes, .Menu = {"SearchMenu", 102}},
    {.Name = "ASearchReplace", .Caption = MsgActionReplace, .Keys = {QKeySequence(Qt::CTRL | Qt::Key_H)},
     .Run = run(&TFormMain::ASearchReplaceExecute), .Enabled = HasBytes, .Menu = {"SearchMenu", 103}},
    {.Name = "ASearchGoTo", .Caption = MsgActionGoTo, .Keys = {QKeySequence(Qt::CTRL | Qt::Key_G)},
     .Run = run(&TFormMain::ASearchGoToExecute), .Enabled = HasBytes, .Menu = {"SearchMenu", 200}},
    {.Name = "AViewBigEndian", .Caption = MsgActionBigEndian,
     .Run = runChecked(&TFormMain::AViewBigEndianExecute), .Checkable = true, .Menu = {"ViewMenu", 100}},
    {.Name = "EncodingMenu", .Caption = MsgCharEncodingMenu, .Menu = {"ViewMenu", 101}, .Submenu = true},
    {.Name = "AHelpAbout", .Caption = MsgActionAbout,
     .Run = run(&TFormMain::AHelpAboutExecute), .Menu = {"Help1", 100}},
  };
  // clang-format on
  for (const ActionRow& row : rows)
    Actions_->Add(row);
  static constexpr MessageId EncodingCaptions[CharEncodingCount] = {MsgEncodingAscii, MsgEncodingShiftJis,
                                                                    MsgEncodingEucJp, MsgEncodingUtf8};
  static const std::string EncodingNames[CharEncodingCount] = {"AViewEncoding0", "AViewEncoding1", "AViewEncoding2",
                                                               "AViewEncoding3"};
  for (int e = 0; e < CharEncodingCount; ++e) {
    const auto encoding = CharEncoding(e);
    Actions_->Add({.Name = EncodingNames[e].c_str(),
                   .Caption = EncodingCaptions[e],
                   .Run = [this, encoding](bool) { AViewEncodingExecute(encoding); },
                   .Checkable = true,
                   .Menu = {"EncodingMenu", 100 + e}});
  }
}

void TFormMain::CreateMenuAndToolBar() {
  IgnoreBareAlt(*menuBar()); // the keys stay with the hex pane
  Actions_->FillMenuBar(*menuBar());
  Inspector_->AddActions(*Actions_);
  auto* paneMenu = new QMenu(this);
  paneMenu->setObjectName(QStringLiteral("PaneMenu"));
  Actions_->FillPaneMenu(*paneMenu);
  View_->SetPaneMenu(paneMenu);

  QToolBar* toolBar = addToolBar(QStringLiteral("ToolBar"));
  toolBar->setObjectName(QStringLiteral("ToolBar"));
  toolBar->setMovable(false);
  toolBar->setFloatable(false);
  toolBar->setIconSize(QSize(16, 16));
  toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
  Actions_->FillToolBar(*toolBar);
  // The state line takes the bar's free right side: modified, the typing
  // mode, the selection and the byte order, none of which moves a pane.
  Status = new ToolBarStatus(*toolBar);
  // A notice stands at the very end, as tall as the buttons, so that showing
  // one moves nothing below the tool bar.
  const int buttonHeight = toolBar->widgetForAction(Action("AFileNew"))->sizeHint().height();
  Notice = new WindowNotice(toolBar);
  Notice->setFixedHeight(buttonHeight);
  setContextMenuPolicy(Qt::NoContextMenu); // no tool-bar hiding menu
  View_->EditStateShown = [this](const EditState& state) { Status->Show(state); };
  View_->ActionsMayChange = [this] { Actions_->Refresh(); };
}

void TFormMain::CreateControllers() {
  Files_ = std::make_unique<FileCommands>(*this);
  Files_->AddRecentMenu(*findChild<QMenu*>(QStringLiteral("FileMenu")), Action("AFileExit"));
  // Before the comparison's: a question about the reference comes first
  // when the window becomes active, and the file's own waits for it.
  DiskWatch_ = std::make_unique<ChangedFileWatch>(*this);
  Files_->FileLoaded = [this] { DiskWatch_->ForgetAsked(); };
  Files_->FileNamed = [this] { DiskWatch_->WatchFile(); };
  Finder_ = std::make_unique<FindCommands>(*this);
  Clipboard_ = std::make_unique<ClipboardCommands>(*this);
  Clipboard_->OffersChanged = [this] { Actions_->Refresh(); };
  Values_ = std::make_unique<ValueCommands>(*this);
  Choices_ = std::make_unique<ViewChoices>(*this);
  Compare = std::make_unique<CompareController>(*this, Ed());
  BookmarksUi = std::make_unique<BookmarkController>(*this, Ed());
  Choices_->Restore();
  Typing = std::make_unique<TextTypingController>(*this);
  Clipboard_->TakePasteFirst = [this](const QMimeData& mime) { return Typing->TakePaste(mime); };
  Forms = std::make_unique<CopyFormsController>(*this);
  Actions_->Refresh();
}

void TFormMain::AFileNewExecute() { Files_->NewWindow(); }
void TFormMain::AFileOpenExecute() { Files_->OpenWithDialog(); }
void TFormMain::AFileSaveExecute() { Files_->SaveFile(); }
void TFormMain::AFileSaveAsExecute() { Files_->SaveFileAs(); }
void TFormMain::AFileCloseExecute() { Files_->CloseFile(); }
void TFormMain::AFileExitExecute() { close(); } // runs FormCloseQuery
void TFormMain::AEditUndoExecute() {
  TakeOutOfMemory(this, [this] { Doc().Undo(); });
}
void TFormMain::AEditRedoExecute() {
  TakeOutOfMemory(this, [this] { Doc().Redo(); });
}
void TFormMain::AEditCutExecute() { Clipboard_->CutSelection(); }
void TFormMain::AEditCopyExecute() { Clipboard_->CopySelection(); }
void TFormMain::AEditPasteExecute() { Clipboard_->PasteClipboard(); }
void TFormMain::AEditSelectAllExecute() { View().Nav().SelectAll(); }
void TFormMain::AEditSaveSelectionExecute() { Files_->SaveSelectionAs(); }
// The action has already taken its new check; the editor follows it, and
// tells the action and the state line back through ShowEditState.
void TFormMain::AEditInsertModeExecute(bool checked) {
  if (checked != Doc().InsertMode())
    Doc().ToggleInsertMode();
}
void TFormMain::AEditWriteValueExecute() { Values_->WriteValueWithDialog(); }
void TFormMain::ASearchFindExecute() { Finder_->FindWithDialog(); }
void TFormMain::ASearchNextExecute() { Finder_->FindAgain(FindCommand::Next); }
void TFormMain::ASearchPreviousExecute() { Finder_->FindAgain(FindCommand::Previous); }
void TFormMain::ASearchGoToExecute() { Finder_->GoToWithDialog(); }
void TFormMain::ASearchReplaceExecute() { Finder_->ReplaceWithDialog(); }
// The choice holds for the next runs too.
void TFormMain::AViewBigEndianExecute(bool checked) { Choices_->ChooseBigEndian(checked); }
void TFormMain::AViewEncodingExecute(CharEncoding encoding) { Choices_->ChooseEncoding(encoding); }
// Made when first asked for: its font and picture cost the window's start.
void TFormMain::AHelpAboutExecute() {
  if (!FormAbout)
    FormAbout = new TFormAbout(this);
  FormAbout->exec();
}
