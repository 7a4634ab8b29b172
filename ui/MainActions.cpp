// The window's commands: the actions shared by the menu, the tool bar and
// the shortcuts, and what each one does.
#include "Main.h"

#include "About.h"
#include "BookmarkController.h"
#include "CommandBars.h"
#include "CompareController.h"
#include "InspectorController.h"
#include "Messages.h"
#include "Pictures.h"
#include "Strings.h"
#include "TextPane.h"
#include "ToolBarStatus.h"
#include "WindowNotice.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QToolBar>

// Builds every command as a QAction owned by the window. The object name given to each is what
// Action(name) and findChild look up later, so names must stay unique and unchanged. This runs
// before CreateMenuAndToolBar, which only places the pointers made here, and before anything else
// connects to them.
void TFormMain::CreateActions() {
  // A picture index of zero or more gives the action a tool bar icon; -1 leaves it with a caption
  // only, for actions that appear solely in menus.
  auto make = [this](const char* name, const QString& caption, int picture) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    if (picture >= 0)
      action->setIcon(ToolBarPicture(picture));
    return action;
  };
  AFileNew = make("AFileNew", FmtMessage(MsgActionNew), 0);
  AFileOpen = make("AFileOpen", FmtMessage(MsgActionOpen), 1);
  AFileSave = make("AFileSave", FmtMessage(MsgActionSave), 2);
  AFileSaveAs = make("AFileSaveAs", FmtMessage(MsgActionSaveAs), -1);
  AFileClose = make("AFileClose", FmtMessage(MsgActionClose), -1);
  AFileExit = make("AFileExit", FmtMessage(MsgActionExit), -1);
  AEditUndo = make("AEditUndo", FmtMessage(MsgActionUndo), -1);
  AEditRedo = make("AEditRedo", FmtMessage(MsgActionRedo), -1);
  AEditCut = make("AEditCut", FmtMessage(MsgEditCut), 3);
  AEditCopy = make("AEditCopy", FmtMessage(MsgEditCopy), 4);
  AEditPaste = make("AEditPaste", FmtMessage(MsgEditPaste), 5);
  AEditSelectAll = make("AEditSelectAll", FmtMessage(MsgEditSelectAll), -1);
  AEditSaveSelection = make("AEditSaveSelection", FmtMessage(MsgEditSaveSelection), -1);
  AEditWriteValue = make("AEditWriteValue", FmtMessage(MsgWriteValueCommand), -1);
  AEditInsertMode = make("AEditInsertMode", FmtMessage(MsgEditInsertMode), -1);
  // Checkable, so triggered hands AEditInsertModeExecute the new check state rather than a plain
  // click.
  AEditInsertMode->setCheckable(true);
  ASearchFind = make("ASearchFind", FmtMessage(MsgActionFind), -1);
  ASearchNext = make("ASearchNext", FmtMessage(MsgActionFindNext), -1);
  ASearchPrevious = make("ASearchPrevious", FmtMessage(MsgActionFindPrevious), -1);
  ASearchGoTo = make("ASearchGoTo", FmtMessage(MsgActionGoTo), -1);
  ASearchReplace = make("ASearchReplace", FmtMessage(MsgActionReplace), -1);
  AViewBigEndian = make("AViewBigEndian", FmtMessage(MsgActionBigEndian), -1);
  // Checkable as well; its triggered signal carries the new state to AViewBigEndianExecute, which
  // maps true to big endian.
  AViewBigEndian->setCheckable(true);
  // A QActionGroup is exclusive by default, so checking one encoding unchecks the one checked
  // before, and exactly one encoding shows as chosen.
  auto* encodings = new QActionGroup(this);
  // Indexed by the encoding's number, so the captions must stay in CharEncoding order, or a menu
  // item would name another encoding than the one it sets.
  static constexpr int EncodingCaptions[CharEncodingCount] = {MsgEncodingAscii, MsgEncodingShiftJis, MsgEncodingEucJp,
                                                              MsgEncodingUtf8};
  for (int e = 0; e < CharEncodingCount; ++e) {
    const auto encoding = CharEncoding(e);
    // Each encoding action is named after its index, for example AViewEncoding3 for
    // CharEncoding(3), which is how tests and Action() reach a given encoding.
    QAction* action = make(("AViewEncoding" + std::to_string(e)).c_str(), FmtMessage(EncodingCaptions[e]), -1);
    action->setCheckable(true);
    encodings->addAction(action);
    // The lambda captures this loop's encoding by value, so every item passes its own encoding;
    // the checked flag from triggered is not used.
    connect(action, &QAction::triggered, this, [this, encoding] { AViewEncodingExecute(encoding); });
    AViewEncodings[size_t(e)] = action;
  }
  AHelpAbout = make("AHelpAbout", FmtMessage(MsgActionAbout), -1);
  AFileNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  AFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  AFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  AFileSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  AFileClose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  // Alt+X as the window always had it; Ctrl+Q as the desktop has it.
  AFileExit->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Q)});
  AEditUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  AEditRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  AEditCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  AEditCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  AEditPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  AEditSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  ASearchFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  ASearchNext->setShortcut(QKeySequence(Qt::Key_F3));
  ASearchPrevious->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
  ASearchGoTo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  ASearchReplace->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  AEditWriteValue->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  // The Insert key reaches the editor through this action alone: the shortcut
  // takes the key before the hex pane sees it, so one press is one switch.
  AEditInsertMode->setShortcut(QKeySequence(Qt::Key_Insert));
  // Undo and Redo start disabled; nothing has been edited yet, and the editor reports later when
  // either becomes possible.
  EnableHistoryActions(false, false);
  // These start disabled as well, while no document has been taken yet; the constructor opens or
  // empties the document only after the window is built.
  for (QAction* action : {AEditCut, AEditCopy, AEditSaveSelection, AEditSelectAll})
    action->setEnabled(false);
  // Tool tips are set only for the six actions that sit on the tool bar, after their shortcuts are
  // assigned above.
  for (QAction* action : {AFileNew, AFileOpen, AFileSave, AEditCut, AEditCopy, AEditPaste})
    action->setToolTip(ToolTipFor(*action));

  connect(AFileNew, &QAction::triggered, this, &TFormMain::AFileNewExecute);
  connect(AFileOpen, &QAction::triggered, this, &TFormMain::AFileOpenExecute);
  connect(AFileSave, &QAction::triggered, this, &TFormMain::AFileSaveExecute);
  connect(AFileSaveAs, &QAction::triggered, this, &TFormMain::AFileSaveAsExecute);
  connect(AFileClose, &QAction::triggered, this, &TFormMain::AFileCloseExecute);
  connect(AFileExit, &QAction::triggered, this, &TFormMain::AFileExitExecute);
  connect(AEditUndo, &QAction::triggered, this, &TFormMain::AEditUndoExecute);
  connect(AEditRedo, &QAction::triggered, this, &TFormMain::AEditRedoExecute);
  connect(AEditWriteValue, &QAction::triggered, this, &TFormMain::AEditWriteValueExecute);
  connect(AEditCut, &QAction::triggered, this, &TFormMain::AEditCutExecute);
  connect(AEditCopy, &QAction::triggered, this, &TFormMain::AEditCopyExecute);
  connect(AEditPaste, &QAction::triggered, this, &TFormMain::AEditPasteExecute);
  connect(AEditSelectAll, &QAction::triggered, this, &TFormMain::AEditSelectAllExecute);
  connect(AEditSaveSelection, &QAction::triggered, this, &TFormMain::AEditSaveSelectionExecute);
  connect(AEditInsertMode, &QAction::triggered, this, &TFormMain::AEditInsertModeExecute);
  // Paste follows the clipboard: every change reruns EnablePaste. The direct call below sets the
  // first state, since nothing signals for what the clipboard already held at start.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TFormMain::EnablePaste);
  EnablePaste();
  connect(ASearchFind, &QAction::triggered, this, &TFormMain::ASearchFindExecute);
  connect(ASearchNext, &QAction::triggered, this, &TFormMain::ASearchNextExecute);
  connect(ASearchPrevious, &QAction::triggered, this, &TFormMain::ASearchPreviousExecute);
  connect(ASearchGoTo, &QAction::triggered, this, &TFormMain::ASearchGoToExecute);
  connect(ASearchReplace, &QAction::triggered, this, &TFormMain::ASearchReplaceExecute);
  connect(AViewBigEndian, &QAction::triggered, this, &TFormMain::AViewBigEndianExecute);
  connect(AHelpAbout, &QAction::triggered, this, &TFormMain::AHelpAboutExecute);
}

// The actions and Inspector_ must already exist when this runs; the constructor creates them in
// that order. One action can appear in several places: Cut, Copy and Paste sit in the Edit menu,
// the pane menu and the tool bar, so enabling or checking it once changes all of its places.
void TFormMain::CreateMenuAndToolBar() {
  IgnoreBareAlt(*menuBar()); // the keys stay with the hex pane
  QMenu* fileMenu = menuBar()->addMenu(FmtMessage(MsgMenuFile));
  // The menus carry object names because other code finds them by name: EditMenu is looked up for
  // the copy forms and SearchMenu in CreateControllers. A renamed menu would no longer be found
  // there.
  fileMenu->setObjectName(QStringLiteral("FileMenu"));
  fileMenu->addActions({AFileNew, AFileOpen, AFileSave, AFileSaveAs, AFileClose});
  fileMenu->addSeparator();
  fileMenu->addMenu(CreateRecentMenu(fileMenu));
  fileMenu->addSeparator();
  fileMenu->addAction(AFileExit);
  QMenu* editMenu = menuBar()->addMenu(FmtMessage(MsgMenuEdit));
  editMenu->setObjectName(QStringLiteral("EditMenu"));
  editMenu->addActions({AEditUndo, AEditRedo});
  editMenu->addSeparator();
  editMenu->addActions({AEditCut, AEditCopy, AEditPaste});
  editMenu->addSeparator();
  editMenu->addActions({AEditSelectAll, AEditSaveSelection});
  editMenu->addSeparator();
  editMenu->addAction(AEditInsertMode);
  editMenu->addAction(AEditWriteValue);
  // The pane menu is not on the menu bar; ConnectPanes pops it up on a right click in the hex or
  // the character pane.
  PaneMenu = new QMenu(this);
  PaneMenu->setObjectName(QStringLiteral("PaneMenu"));
  PaneMenu->addActions({AEditCut, AEditCopy, AEditPaste});
  PaneMenu->addSeparator();
  PaneMenu->addAction(AEditSelectAll);
  QMenu* searchMenu = menuBar()->addMenu(FmtMessage(MsgMenuSearch));
  searchMenu->setObjectName(QStringLiteral("SearchMenu"));
  searchMenu->addActions({ASearchFind, ASearchNext, ASearchPrevious, ASearchReplace});
  searchMenu->addSeparator();
  searchMenu->addAction(ASearchGoTo);
  QMenu* viewMenu = menuBar()->addMenu(FmtMessage(MsgMenuView));
  viewMenu->setObjectName(QStringLiteral("ViewMenu"));
  viewMenu->addAction(AViewBigEndian);
  QMenu* encodingMenu = viewMenu->addMenu(FmtMessage(MsgCharEncodingMenu));
  encodingMenu->setObjectName(QStringLiteral("EncodingMenu"));
  for (QAction* action : AViewEncodings)
    encodingMenu->addAction(action);
  viewMenu->addSeparator();
  // The inspector supplies its own checkable action for showing and hiding it, which is why it is
  // built before this method runs.
  viewMenu->addAction(Inspector_->ToggleAction());
  QMenu* helpMenu = menuBar()->addMenu(FmtMessage(MsgMenuHelp));
  helpMenu->setObjectName(QStringLiteral("Help1"));
  helpMenu->addAction(AHelpAbout);

  QToolBar* toolBar = addToolBar(QStringLiteral("ToolBar"));
  toolBar->setObjectName(QStringLiteral("ToolBar"));
  // The tool bar is fixed in place, with neither moving, floating nor its context menu.
  toolBar->setMovable(false);
  toolBar->setFloatable(false);
  toolBar->setIconSize(QSize(16, 16));
  toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
  toolBar->addActions({AFileNew, AFileOpen, AFileSave});
  toolBar->addSeparator();
  toolBar->addActions({AEditCut, AEditCopy, AEditPaste});
  // The state line takes the bar's free right side: modified, the typing
  // mode, the selection and the byte order, none of which moves a pane.
  Status = new ToolBarStatus(*toolBar);
  // The byte-order label is the one exposed through ByteOrderIndicator, and the tool bar's part in
  // showing the byte order.
  ByteOrderLabel = Status->AddLabel(QStringLiteral("ByteOrder"));
  // A notice stands at the very end, as tall as the buttons, so that showing
  // one moves nothing below the tool bar.
  const int buttonHeight = toolBar->widgetForAction(AFileNew)->sizeHint().height();
  Notice = new WindowNotice(toolBar);
  Notice->setFixedHeight(buttonHeight);
  setContextMenuPolicy(Qt::NoContextMenu); // no tool-bar hiding menu
}

// Runs after the panes and the status bar exist. The compare commands join the Search menu, and
// the bookmarks get a menu of their own beside it; the two SearchMenu lookups depend on the name
// set in CreateMenuAndToolBar.
void TFormMain::CreateControllers() {
  Compare = std::make_unique<CompareController>(*this, Editor_);
  Compare->AddActions(*findChild<QMenu*>(QStringLiteral("SearchMenu")));
  BookmarksUi = std::make_unique<BookmarkController>(*this, Editor_);
  BookmarksUi->AddMenu(*menuBar(), findChild<QMenu*>(QStringLiteral("SearchMenu")));
}

void TFormMain::AFileNewExecute() { NewWindow(); }
void TFormMain::AFileOpenExecute() { OpenWithDialog(); }
void TFormMain::AFileSaveExecute() { SaveFile(); }
void TFormMain::AFileSaveAsExecute() { SaveFileAs(); }
void TFormMain::AFileCloseExecute() { CloseFile(); }
void TFormMain::AFileExitExecute() { close(); } // runs FormCloseQuery
void TFormMain::AEditUndoExecute() {
  // Undo and Redo go through TakeOutOfMemory, like other edits that may allocate; the remaining
  // handlers here call straight through.
  TakeOutOfMemory([this] { Editor_.Undo(); });
}
void TFormMain::AEditRedoExecute() {
  TakeOutOfMemory([this] { Editor_.Redo(); });
}
void TFormMain::AEditCutExecute() { CutSelection(); }
void TFormMain::AEditCopyExecute() { CopySelection(); }
void TFormMain::AEditPasteExecute() { PasteClipboard(); }
void TFormMain::AEditSelectAllExecute() { Editor_.SelectAll(); }
void TFormMain::AEditSaveSelectionExecute() { SaveSelectionAs(); }
// The action has already taken its new check; the editor follows it, and
// tells the action and the state line back through ShowEditState.
void TFormMain::AEditInsertModeExecute(bool checked) {
  // The comparison keeps one click from becoming two switches: when the editor already is in the
  // checked mode, nothing is toggled. For example, checked true with InsertMode() true leaves the
  // editor as it is.
  if (checked != Editor_.InsertMode())
    Editor_.ToggleInsertMode();
}
void TFormMain::ASearchFindExecute() { FindWithDialog(); }
void TFormMain::ASearchNextExecute() { FindAgain(FindCommand::Next); }
void TFormMain::ASearchPreviousExecute() { FindAgain(FindCommand::Previous); }
void TFormMain::ASearchGoToExecute() { GoToWithDialog(); }
void TFormMain::ASearchReplaceExecute() { ReplaceWithDialog(); }
void TFormMain::AEditWriteValueExecute() { WriteValueWithDialog(); }

namespace {

// The choices a user expects to find again: the byte order of the value
// panels and the character pane's encoding.
QSettings& Settings() {
  // One settings object is built on the first call and kept for the run; only View/BigEndian and
  // View/CharEncoding are read or written through it here.
  static QSettings settings(QStringLiteral("kelvane"), QStringLiteral("kelvane"));
  return settings;
}

} // namespace

// Only read at the start: the settings file is written when the user
// changes the choice, not at every start.
void TFormMain::RestoreViewChoices() {
  // With no stored value the default false gives little endian.
  const bool bigEndian = Settings().value(QStringLiteral("View/BigEndian"), false).toBool();
  // setChecked does not emit triggered, so restoring the check neither runs AViewBigEndianExecute
  // nor writes the setting back; the byte order is applied directly on the next line.
  AViewBigEndian->setChecked(bigEndian);
  SetByteOrder(bigEndian ? ByteOrder::BigEndian : ByteOrder::LittleEndian);
  const QString encodingName = Settings().value(QStringLiteral("View/CharEncoding")).toString();
  CharEncoding encoding = CharEncoding::Ascii; // also for a name this version does not know
  // Each known encoding's name is compared with the stored text; a name that matches none, or an
  // empty one, leaves the Ascii default. A stored name equal to CharEncodingName(CharEncoding(2))
  // gives encoding 2.
  for (int e = 0; e < CharEncodingCount; ++e)
    if (encodingName == QLatin1String(CharEncodingName(CharEncoding(e))))
      encoding = CharEncoding(e);
  SetCharEncoding(encoding);
}

// The setting is saved as the encoding's name, not its number, so restoring it is a match by name
// in RestoreViewChoices.
void TFormMain::AViewEncodingExecute(CharEncoding encoding) {
  SetCharEncoding(encoding);
  Settings().setValue(QStringLiteral("View/CharEncoding"), QLatin1String(CharEncodingName(encoding)));
}

void TFormMain::SetCharEncoding(CharEncoding encoding) {
  // Shared by the restore at start and by the menu. Checking the action from here does not emit
  // triggered, so this cannot loop back into AViewEncodingExecute, and the group clears the
  // previous check.
  AViewEncodings[size_t(encoding)]->setChecked(true);
  CharTable->SetCellMode(encoding != CharEncoding::Ascii);
  Editor_.SetCharEncoding(encoding);
}

// The choice holds for the next runs too.
void TFormMain::AViewBigEndianExecute(bool checked) {
  // The byte order is applied before it is stored, so the panels change even if writing the
  // settings fails.
  SetByteOrder(checked ? ByteOrder::BigEndian : ByteOrder::LittleEndian);
  Settings().setValue(QStringLiteral("View/BigEndian"), checked);
}

// Made when first asked for: its font and picture cost the window's start.
void TFormMain::AHelpAboutExecute() {
  // The About box is built once, owned by the window and reused on each later request; exec shows
  // it modally and returns when it is closed.
  if (!FormAbout)
    FormAbout = new TFormAbout(this);
  FormAbout->exec();
}
