// The window's commands: the actions shared by the menu, the tool bar and
// the shortcuts, and what each one does.
#include "Main.h"

#include "About.h"
#include "CommandBars.h"
#include "Messages.h"
#include "Pictures.h"
#include "Strings.h"
#include "ToolBarStatus.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QSettings>
#include <QToolBar>

void TFormMain::CreateActions() {
  auto make = [this](const char* name, const char* caption, int picture) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QLatin1String(name));
    if (picture >= 0)
      action->setIcon(ToolBarPicture(picture));
    return action;
  };
  AFileNew = make("AFileNew", "新規作成(&N)", 0);
  AFileOpen = make("AFileOpen", "開く(&O)...", 1);
  AFileSave = make("AFileSave", "上書き保存(&S)", 2);
  AFileSaveAs = make("AFileSaveAs", "名前を付けて保存(&A)...", -1);
  AFileClose = make("AFileClose", "閉じる(&C)", -1);
  AFileExit = make("AFileExit", "終了(&X)", -1);
  AEditUndo = make("AEditUndo", "元に戻す(&U)", -1);
  AEditRedo = make("AEditRedo", "やり直し(&R)", -1);
  auto makeText = [make](const char* name, int message, int picture) {
    QAction* action = make(name, "", picture);
    action->setText(FmtMessage(message));
    return action;
  };
  AEditCut = makeText("AEditCut", MsgEditCut, 3);
  AEditCopy = makeText("AEditCopy", MsgEditCopy, 4);
  AEditPaste = makeText("AEditPaste", MsgEditPaste, 5);
  AEditSelectAll = makeText("AEditSelectAll", MsgEditSelectAll, -1);
  AEditSaveSelection = makeText("AEditSaveSelection", MsgEditSaveSelection, -1);
  ASearchFind = make("ASearchFind", "検索(&F)...", -1);
  ASearchNext = make("ASearchNext", "次を検索(&N)", -1);
  ASearchPrevious = make("ASearchPrevious", "前を検索(&P)", -1);
  ASearchGoTo = make("ASearchGoTo", "指定位置へ移動(&G)...", -1);
  AViewBigEndian = make("AViewBigEndian", "ビッグエンディアン(&B)", -1);
  AViewBigEndian->setCheckable(true);
  AHelpAbout = make("AHelpAbout", "バージョン情報(&A)...", -1);
  AFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  AFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  AFileExit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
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
  EnableHistoryActions(false, false);
  for (QAction* action : {AEditCut, AEditCopy, AEditSaveSelection, AEditSelectAll})
    action->setEnabled(false);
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
  connect(AEditCut, &QAction::triggered, this, &TFormMain::AEditCutExecute);
  connect(AEditCopy, &QAction::triggered, this, &TFormMain::AEditCopyExecute);
  connect(AEditPaste, &QAction::triggered, this, &TFormMain::AEditPasteExecute);
  connect(AEditSelectAll, &QAction::triggered, this, &TFormMain::AEditSelectAllExecute);
  connect(AEditSaveSelection, &QAction::triggered, this, &TFormMain::AEditSaveSelectionExecute);
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TFormMain::EnablePaste);
  EnablePaste();
  connect(ASearchFind, &QAction::triggered, this, &TFormMain::ASearchFindExecute);
  connect(ASearchNext, &QAction::triggered, this, &TFormMain::ASearchNextExecute);
  connect(ASearchPrevious, &QAction::triggered, this, &TFormMain::ASearchPreviousExecute);
  connect(ASearchGoTo, &QAction::triggered, this, &TFormMain::ASearchGoToExecute);
  connect(AViewBigEndian, &QAction::triggered, this, &TFormMain::AViewBigEndianExecute);
  connect(AHelpAbout, &QAction::triggered, this, &TFormMain::AHelpAboutExecute);
}

void TFormMain::CreateMenuAndToolBar() {
  IgnoreBareAlt(*menuBar()); // the keys stay with the hex pane
  QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
  fileMenu->setObjectName(QStringLiteral("FileMenu"));
  fileMenu->addActions({AFileNew, AFileOpen, AFileSave, AFileSaveAs, AFileClose});
  fileMenu->addSeparator();
  fileMenu->addAction(AFileExit);
  QMenu* editMenu = menuBar()->addMenu(QStringLiteral("編集(&E)"));
  editMenu->setObjectName(QStringLiteral("EditMenu"));
  editMenu->addActions({AEditUndo, AEditRedo});
  editMenu->addSeparator();
  editMenu->addActions({AEditCut, AEditCopy, AEditPaste});
  editMenu->addSeparator();
  editMenu->addActions({AEditSelectAll, AEditSaveSelection});
  QMenu* searchMenu = menuBar()->addMenu(QStringLiteral("検索(&S)"));
  searchMenu->setObjectName(QStringLiteral("SearchMenu"));
  searchMenu->addActions({ASearchFind, ASearchNext, ASearchPrevious});
  searchMenu->addSeparator();
  searchMenu->addAction(ASearchGoTo);
  QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("表示(&V)"));
  viewMenu->setObjectName(QStringLiteral("ViewMenu"));
  viewMenu->addAction(AViewBigEndian);
  QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
  helpMenu->setObjectName(QStringLiteral("Help1"));
  helpMenu->addAction(AHelpAbout);

  QToolBar* toolBar = addToolBar(QStringLiteral("ToolBar"));
  toolBar->setObjectName(QStringLiteral("ToolBar"));
  toolBar->setMovable(false);
  toolBar->setFloatable(false);
  toolBar->setIconSize(QSize(16, 16));
  toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
  toolBar->addActions({AFileNew, AFileOpen, AFileSave});
  toolBar->addSeparator();
  toolBar->addActions({AEditCut, AEditCopy, AEditPaste});
  // The state line takes the bar's free right side.
  auto* spring = new QWidget(toolBar);
  spring->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  toolBar->addWidget(spring);
  Status = new ToolBarStatus(toolBar);
  Status->setObjectName(QStringLiteral("ToolBarStatus"));
  toolBar->addWidget(Status);
  setContextMenuPolicy(Qt::NoContextMenu); // no tool-bar hiding menu
}

void TFormMain::AFileNewExecute() { NewWindow(); }
void TFormMain::AFileOpenExecute() { OpenWithDialog(); }
void TFormMain::AFileSaveExecute() { SaveFile(); }
void TFormMain::AFileSaveAsExecute() { SaveFileAs(); }
void TFormMain::AFileCloseExecute() { CloseFile(); }
void TFormMain::AFileExitExecute() { close(); } // runs FormCloseQuery
void TFormMain::AEditUndoExecute() {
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
void TFormMain::ASearchFindExecute() { FindWithDialog(); }
void TFormMain::ASearchNextExecute() { FindAgain(FindCommand::Next); }
void TFormMain::ASearchPreviousExecute() { FindAgain(FindCommand::Previous); }
void TFormMain::ASearchGoToExecute() { GoToWithDialog(); }

namespace {

// The choices a user expects to find again: only the byte order of the
// value panels.
QSettings& Settings() {
  static QSettings settings(QStringLiteral("kelvane"), QStringLiteral("kelvane"));
  return settings;
}

} // namespace

// Only read at the start: the settings file is written when the user
// changes the choice, not at every start.
void TFormMain::RestoreViewChoices() {
  const bool bigEndian = Settings().value(QStringLiteral("View/BigEndian"), false).toBool();
  AViewBigEndian->setChecked(bigEndian);
  Editor_.SetByteOrder(bigEndian ? ByteOrder::BigEndian : ByteOrder::LittleEndian);
}

// The choice holds for the next runs too.
void TFormMain::AViewBigEndianExecute(bool checked) {
  Editor_.SetByteOrder(checked ? ByteOrder::BigEndian : ByteOrder::LittleEndian);
  Settings().setValue(QStringLiteral("View/BigEndian"), checked);
}

void TFormMain::AHelpAboutExecute() { FormAbout->exec(); }
