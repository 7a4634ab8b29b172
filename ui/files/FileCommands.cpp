#include "FileCommands.h"

#include "DocumentWindow.h"
#include "DroppedFiles.h"
#include "Editor.h"
#include "FileNames.h"
#include "Launch.h"
#include "Messages.h"
#include "RecentFiles.h"
#include "SelectionName.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QTimer>

FileCommands::FileCommands(DocumentWindow& window)
    : QObject(&window.Widget()), Window(window), Parent(&window.Widget()), Session(window.Session()),
      BaseCaption(window.Widget().windowTitle()) {
  Window.Widget().installEventFilter(this);
  Window.Widget().setAcceptDrops(true);
}

FileCommands::~FileCommands() = default;

// The caption and the name the Save dialog proposes follow the session's file.
void FileCommands::ShowCurrentFile() {
  const std::string& name = Session.Name();
  // Qt reads "[*]" in a title as its modified mark; doubled, it shows as written.
  QString caption = CaptionFor(DisplayName(name), BaseCaption);
  Window.Widget().setWindowTitle(caption.replace(QLatin1String("[*]"), QLatin1String("[*][*]")));
  // Save As proposes the file itself, by its full path: a relative name would
  // be taken in whatever folder the dialog shows.
  SaveDialogName = name.empty() ? FmtMessage(MsgUntitled).toStdString() : Session.Path();
  if (FileNamed)
    FileNamed();
}

bool FileCommands::OpenFile(const std::string& name) {
  if (Window.Doc().HoldsMemory()) {
    // This window keeps its document; another instance opens the file.
    if (LaunchProgramWith(OwnExecutablePath(), name) != -1)
      return true;
    ShowMessage(Parent, BoxKind::Error, FmtMessage(MsgCannotLaunchFor, DisplayName(name)));
    return false;
  }
  const std::string path = AbsolutePath(name);
  if (!ShowLoadOutcome(Parent, Session.Load(name, path), name))
    return false;
  if (FileLoaded)
    FileLoaded();
  ShowCurrentFile();
  RememberRecentFile(path);
  OfferLeftEdits();
  return true;
}

bool ShowLoadOutcome(QWidget* parent, LoadResult result, const std::string& name) {
  switch (result) {
  case LoadResult::CannotOpen:
    ShowMessage(parent, BoxKind::Error, FmtMessage(MsgCannotOpen, DisplayName(name)));
    ForgetRecentFile(AbsolutePath(name)); // a name that no longer opens leaves the list
    return false;
  case LoadResult::TooLarge: // however much memory is free: the limit, not the memory, refuses it
    ShowMessage(parent, BoxKind::Error, FmtMessage(MsgFileTooLarge, DisplayName(name)));
    return false;
  case LoadResult::OutOfMemory: ShowMessage(parent, BoxKind::Error, FmtMessage(MsgOutOfMemory)); return false;
  case LoadResult::Loaded: break;
  }
  return true;
}

// Edits that a journal for the file still holds are offered back; a journal
// that does not fit the file has been put aside, and the user is told where.
void FileCommands::OfferLeftEdits() {
  const QString shown = DisplayName(Session.Name());
  const LeftEdits left = Session.FindLeftEdits();
  switch (left) {
  case LeftEdits::None: return;
  case LeftEdits::SetAside:
    ShowMessage(Parent, BoxKind::Error, FmtMessage(MsgStaleJournal, {shown, DisplayName(Session.AsideAt())}));
    return;
  case LeftEdits::Offer:
  case LeftEdits::OfferMoved: break;
  }
  const MessageId question = left == LeftEdits::Offer ? MsgRestoreEdits : MsgRestoreEditsMoved;
  switch (CurrentDialogs().MessageBox(Parent, BoxKind::Warning, BoxButtons::YesNo, FmtMessage(question, shown))) {
  case Answer::Yes: break;
  case Answer::No: Session.DropLeftEdits(); return;
  default: return; // no answer at all (the program is ending): asked again next time
  }
  if (!Session.TakeLeftEdits())
    ShowMessage(Parent, BoxKind::Error, FmtMessage(MsgPartlyRestored, shown));
}

bool FileCommands::OpenFiles(const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (!OpenFile(name))
      return false;
  return true;
}

bool FileCommands::OpenWithDialog() {
  const std::optional<QString> chosen = CurrentDialogs().OpenFileName(Parent, DisplayName(OpenDialogName));
  if (!chosen)
    return false;
  OpenDialogName = NameBytes(*chosen, OpenDialogName);
  return OpenFile(OpenDialogName);
}

bool FileCommands::NewWindow() {
  if (!Window.Doc().HoldsMemory())
    return true;
  if (LaunchProgram(OwnExecutablePath()) != -1)
    return true;
  ShowMessage(Parent, BoxKind::Error, FmtMessage(MsgCannotLaunch));
  return false;
}

bool FileCommands::ShowSaveOutcome(const SaveOutcome& outcome, const std::string& name, MessageId cannotId) {
  const QString shown = DisplayName(name);
  switch (outcome.Result) {
  case SaveResult::Saved: return true;
  case SaveResult::Refused:
  case SaveResult::WriteFailed: ShowMessage(Parent, BoxKind::Error, FmtMessage(cannotId, shown)); break;
  case SaveResult::CannotKeepCopy: ShowMessage(Parent, BoxKind::Error, FmtMessage(MsgCannotKeepCopy, shown)); break;
  case SaveResult::NotRestored:
    ShowMessage(Parent, BoxKind::Error, FmtMessage(MsgNotRestored, {shown, DisplayName(outcome.Copy)}));
    break;
  case SaveResult::PartlyWritten: ShowMessage(Parent, BoxKind::Error, FmtMessage(MsgPartlyWritten, shown)); break;
  case SaveResult::UnresolvableLink: ShowMessage(Parent, BoxKind::Error, FmtMessage(MsgUnresolvableLink, shown)); break;
  }
  return false;
}

bool FileCommands::SaveFile() {
  if (Session.Name().empty())
    return SaveFileAs();
  if (Session.ChangeOnDisk() &&
      CurrentDialogs().MessageBox(Parent, BoxKind::Warning, BoxButtons::YesNoDefaultNo,
                                  FmtMessage(MsgChangedOnDisk, DisplayName(Session.Name()))) != Answer::Yes)
    return false;
  if (!ShowSaveOutcome(Session.Save(), Session.Name(), MsgCannotOverwrite))
    return false;
  RememberRecentFile(Session.Path());
  return true;
}

bool FileCommands::SaveFileAs() {
  const std::optional<std::string> name = ChooseSaveName(SaveDialogName, QString(), BoxButtons::YesNo);
  if (!name || !ShowSaveOutcome(Session.SaveAs(*name, AbsolutePath(*name)), *name, MsgCannotCreate))
    return false;
  ShowCurrentFile();
  RememberRecentFile(Session.Path());
  return true;
}

// Only the selected bytes go, by the same safe save, and never over the
// document's own file; the document keeps its file, its bytes, its modified
// state and what it knows of its file on disk.
bool FileCommands::SaveSelectionAs() {
  const std::optional<ByteRange> selection = Window.Doc().Selection();
  if (!selection)
    return false;
  const auto proposeFreeName = [this] {
    const std::string beside =
        Session.Path().empty() ? AbsolutePath(FmtMessage(MsgUntitled).toStdString()) : Session.Path();
    SelectionDialogName = FreeSelectionName(beside);
  };
  // The last name chosen is proposed again, unless it names the open file
  // now (that file was opened since).
  if (SelectionDialogName.empty() || Session.IsOwnFile(AbsolutePath(SelectionDialogName)))
    proposeFreeName();
  // Replacing another file is asked with No as the default: two Enters
  // must not overwrite anything.
  const std::optional<std::string> name =
      ChooseSaveName(SelectionDialogName, FmtMessage(MsgSaveSelectionTitle), BoxButtons::YesNoDefaultNo,
                     [&](const std::string& chosen) {
                       if (!Session.IsOwnFile(AbsolutePath(chosen)))
                         return false;
                       ShowMessage(Parent, BoxKind::Error, FmtMessage(MsgSelectionOverOwnFile, DisplayName(chosen)));
                       proposeFreeName();
                       return true;
                     });
  if (!name)
    return false;
  return ShowSaveOutcome(Session.SaveSelection(AbsolutePath(*name), Window.Doc().ContiguousBytes() + selection->First,
                                               size_t(selection->Length())),
                         *name, MsgCannotCreate);
}

// The name chosen in a save dialog that starts at proposal, which follows
// the choice. A name refused (which says why) opens the dialog again; an
// existing file is asked about before it is taken.
std::optional<std::string> FileCommands::ChooseSaveName(std::string& proposal, const QString& caption,
                                                        BoxButtons replaceButtons, const RefuseName& refused) {
  std::string name;
  for (;;) {
    const std::optional<QString> chosen = CurrentDialogs().SaveFileName(Parent, DisplayName(proposal), caption);
    if (!chosen)
      return std::nullopt;
    name = NameBytes(*chosen, proposal);
    proposal = name; // the dialog proposes its last choice next time
    if (refused && refused(name))
      continue;
    // A link that leads nowhere counts as no file: the save makes its target.
    if (!IdentityAt(name))
      break;
    if (CurrentDialogs().MessageBox(Parent, BoxKind::Warning, replaceButtons,
                                    FmtMessage(MsgAlreadyExists, DisplayName(name))) == Answer::Yes)
      break;
  }
  return name;
}

bool FileCommands::CloseFile() {
  while (Window.Doc().Modified()) {
    switch (CurrentDialogs().MessageBox(Parent, BoxKind::Warning, BoxButtons::YesNoCancel,
                                        FmtMessage(MsgSaveChanges, DisplayName(Session.Name())))) {
    case Answer::Yes:
      SaveFile(); // a failed save leaves Modified set and asks again
      break;
    case Answer::No: Window.Doc().DiscardChanges(); break;
    case Answer::Ok:
    case Answer::Cancel: return false;
    }
  }
  // Saved or dropped, the edits need no journal any more.
  Session.Close();
  ShowCurrentFile();
  return true;
}

void FileCommands::HandleDropFiles(const std::vector<std::string>& names) {
  OpenFiles(names);
  if (names.size() == 1) {
    Window.Widget().raise();
    Window.Widget().activateWindow();
  }
}

// Drops are always copies: a file manager told "move" might delete the
// original once we took it.
bool FileCommands::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &Window.Widget())
    return false;
  if (event->type() == QEvent::DragEnter) {
    auto* enter = static_cast<QDragEnterEvent*>(event);
    if (GetDroppedFiles(*enter->mimeData()).empty())
      return false;
    enter->setDropAction(Qt::CopyAction);
    enter->accept();
    return true;
  }
  if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    const std::vector<std::string> names = GetDroppedFiles(*drop->mimeData());
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // The file manager waits for the drop to finish; an error box must not
    // keep it waiting, so the files are opened once the drop is over.
    QTimer::singleShot(0, this, [this, names] { HandleDropFiles(names); });
    return true;
  }
  return false;
}
