/*
 * Builds the main window and decides how it closes. The constructor wires the view, the journal's
 * Qt host, the session and the command table, whose facts lambda rereads the document and
 * clipboard each time the rules are asked. Commands come before the inspector and the menus, and
 * the controllers come after the view becomes the central widget. The window is shown before the
 * layout is applied, then opens the command-line file or an empty document. closeEvent asks the
 * file commands whether to close, unless an end without asking was flagged after a journal flush.
 */
#include "Main.h"

#include "About.h"
#include "BookmarkController.h"
#include "ChangedFile.h"
#include "ClipboardCommands.h"
#include "CompareController.h"
#include "CopyFormsController.h"
#include "Dialogs.h"
#include "FileCommands.h"
#include "FindCommands.h"
#include "HexView.h"
#include "InspectorController.h"
#include "Messages.h"
#include "Pictures.h"
#include "RangeTools.h"
#include "TextTypingController.h"
#include "ValueCommands.h"
#include "ViewChoices.h"
#include "WindowNotice.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>

TFormMain::TFormMain(const std::string& commandLineFile, QWidget* parent)
    : QMainWindow(parent), View_(new HexView(*this)),
      JournalHost_(nullptr, [this](const QString& text) { Notice->Show(FmtMessage(MsgJournalOffNotice), text); }),
      Session_(View_->Doc(), JournalHost_), Actions_(std::make_unique<ActionTable>(*this, [this] {
        const Editor& ed = View_->Ed();
        return ActionFacts{ed.Doc().Bytes().Length(), ed.Doc().Modified(),
                           ed.Doc().HoldsMemory(),    View_->CanUndo(),
                           View_->CanRedo(),          ed.Doc().Selection().has_value(),
                           ed.Doc().InsertMode(),     Clipboard_ && Clipboard_->Offers()};
      })) {
  JournalHost_.Serve(Session_.Journal());
  setWindowTitle(QStringLiteral("Kelvane"));
  setWindowIcon(ProgramIcon());
  View_->KeyDown = [this](int key, bool ctrl, bool shift) { DataTableKeyDown(key, ctrl, shift); };
  CreateActions();
  Inspector_ = std::make_unique<InspectorController>(this, Doc(), Ed().Drawing);
  CreateMenuAndToolBar();
  RangeTools_ = std::make_unique<RangeTools>(*this);
  setCentralWidget(View_);
  CreateControllers();
  View_->FixWindowGeometry();

  View_->MarkBuilt();
  show();
  View_->HoldWindowWidth();
  Ed().ApplyLayout();
  // With no file named, or one that fails to open, the window holds an empty document and shows
  // that as its current file.
  if (commandLineFile.empty() || !Files_->OpenFile(commandLineFile)) {
    Doc().TakeBytes({});
    Files_->ShowCurrentFile();
  }
}

// The session and the controllers go before the view and its editor, and
// may still make the editor show something: no longer to this window.
TFormMain::~TFormMain() {
  View_->ActionsMayChange = nullptr;
  View_->EditStateShown = nullptr;
}

Document& TFormMain::Doc() { return View_->Doc(); }
Editor& TFormMain::Ed() { return View_->Ed(); }

QAction* TFormMain::Action(const char* name) const { return findChild<QAction*>(QLatin1String(name)); }

bool TFormMain::OpenFileAt(const std::string& name, const QString& address) {
  if (!Files_->OpenFile(name))
    return false;
  if (!address.isEmpty())
    Finder_->GoTo(address); // an address the file does not have gets Go to's own box
  return true;
}

void TFormMain::DataTableKeyDown(int virtualKey, bool ctrl, bool shift) {
  // An appended or inserted byte may find no memory.
  TakeOutOfMemory(this, [&] { View().Nav().KeyDown(virtualKey, ctrl, shift); });
}

bool TFormMain::FormCloseQuery() { return Files_->CloseFile(); }

void TFormMain::EndWithoutAsking() {
  // Edits are flushed to the journal first, so quitting without the close question loses none of
  // them.
  Session_.Journal().FlushNow();
  EndingWithoutAsking = true;
  QCoreApplication::exit(0);
}

void TFormMain::SessionEnding() {
  Session_.Journal().FlushNow();
  // The question is skipped only when the journal holds the edits; otherwise closeEvent still asks
  // to save.
  if (Session_.Journal().HoldsTheEdits())
    EndingWithoutAsking = true;
}

void TFormMain::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open when the user cancels closing the file.
  if (EndingWithoutAsking || FormCloseQuery())
    event->accept();
  else
    event->ignore();
}
