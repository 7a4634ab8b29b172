// New, Open, Save, Save As and Close: the window asks the document session
// and shows what it answers.
#include "Main.h"

#include "Dialogs.h"
#include "FileNames.h"
#include "Launch.h"
#include "Messages.h"
#include "RecentFiles.h"
#include "SelectionName.h"
#include "Strings.h"

// The caption and the name the Save dialog proposes follow the session's file.
void TFormMain::ShowCurrentFile() {
  const std::string& name = Session_.Name();
  // Qt reads "[*]" in a title as its modified mark; doubled, it shows as written.
  QString caption = CaptionFor(DisplayName(name), BaseCaption);
  setWindowTitle(caption.replace(QLatin1String("[*]"), QLatin1String("[*][*]")));
  // Save As proposes the file itself, by its full path: a relative name would
  // be taken in whatever folder the dialog shows.
  SaveDialogName = name.empty() ? FmtMessage(MsgUntitled).toStdString() : Session_.Path();
  WatchFile();
}

bool TFormMain::OpenFile(const std::string& name) {
  if (Editor_.HoldsDocument()) {
    // This window keeps its document; another instance opens the file.
    if (LaunchProgramWith(OwnExecutablePath(), name) != -1)
      return true;
    ShowMessage(this, BoxKind::Error, FmtMessage(MsgCannotLaunchFor, DisplayName(name)));
    return false;
  }
  const std::string path = AbsolutePath(name);
  if (!ShowLoadOutcome(Session_.Load(name, path), name))
    return false;
  AskedAbout.reset();
  ShowCurrentFile();
  RememberRecentFile(path);
  OfferLeftEdits();
  return true;
}

bool TFormMain::OpenFileAt(const std::string& name, const QString& address) {
  if (!OpenFile(name))
    return false;
  if (!address.isEmpty())
    GoTo(address); // an address the file does not have gets Go to's own box
  return true;
}

// What went wrong with a load, if anything; true when it loaded.
bool TFormMain::ShowLoadOutcome(LoadResult result, const std::string& name) {
  switch (result) {
  case LoadResult::CannotOpen:
    ShowMessage(this, BoxKind::Error, FmtMessage(MsgCannotOpen, DisplayName(name)));
    ForgetRecentFile(AbsolutePath(name)); // a name that no longer opens leaves the list
    return false;
  case LoadResult::TooLarge: // however much memory is free: the limit, not the memory, refuses it
    ShowMessage(this, BoxKind::Error, FmtMessage(MsgFileTooLarge, DisplayName(name)));
    return false;
  case LoadResult::OutOfMemory: ShowMessage(this, BoxKind::Error, FmtMessage(MsgOutOfMemory)); return false;
  case LoadResult::Loaded: break;
  }
  return true;
}

// Edits that a journal for the file still holds are offered back; a journal
// that does not fit the file has been put aside, and the user is told where.
void TFormMain::OfferLeftEdits() {
  const QString shown = DisplayName(Session_.Name());
  const LeftEdits left = Session_.FindLeftEdits();
  switch (left) {
  case LeftEdits::None: return;
  case LeftEdits::SetAside:
    ShowMessage(this, BoxKind::Error, FmtMessage(MsgStaleJournal, {shown, DisplayName(Session_.AsideAt())}));
    return;
  case LeftEdits::Offer:
  case LeftEdits::OfferMoved: break;
  }
  const int question = left == LeftEdits::Offer ? MsgRestoreEdits : MsgRestoreEditsMoved;
  switch (CurrentDialogs().MessageBox(this, BoxKind::Warning, BoxButtons::YesNo, FmtMessage(question, shown))) {
  case Answer::Yes: break;
  case Answer::No: Session_.DropLeftEdits(); return;
  default: return; // no answer at all (the program is ending): asked again next time
  }
  if (!Session_.TakeLeftEdits())
    ShowMessage(this, BoxKind::Error, FmtMessage(MsgPartlyRestored, shown));
}

bool TFormMain::OpenFiles(const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (!OpenFile(name))
      return false;
  return true;
}

bool TFormMain::OpenWithDialog() {
  const std::optional<QString> chosen = CurrentDialogs().OpenFileName(this, DisplayName(OpenDialogName));
  if (!chosen)
    return false;
  OpenDialogName = NameBytes(*chosen, OpenDialogName);
  return OpenFile(OpenDialogName);
}

bool TFormMain::NewWindow() {
  if (!Editor_.HoldsDocument())
    return true;
  if (LaunchProgram(OwnExecutablePath()) != -1)
    return true;
  ShowMessage(this, BoxKind::Error, FmtMessage(MsgCannotLaunch));
  return false;
}

// What went wrong with a save, if anything; true when it saved. cannotId is
// the message for a file that could not be written at all.
bool TFormMain::ShowSaveOutcome(const SaveOutcome& outcome, const std::string& name, int cannotId) {
  const QString shown = DisplayName(name);
  switch (outcome.Result) {
  case SaveResult::Saved: return true;
  case SaveResult::Refused:
  case SaveResult::WriteFailed: ShowMessage(this, BoxKind::Error, FmtMessage(cannotId, shown)); break;
  case SaveResult::CannotKeepCopy: ShowMessage(this, BoxKind::Error, FmtMessage(MsgCannotKeepCopy, shown)); break;
  case SaveResult::NotRestored:
    ShowMessage(this, BoxKind::Error, FmtMessage(MsgNotRestored, {shown, DisplayName(outcome.Copy)}));
    break;
  case SaveResult::PartlyWritten: ShowMessage(this, BoxKind::Error, FmtMessage(MsgPartlyWritten, shown)); break;
  case SaveResult::UnresolvableLink: ShowMessage(this, BoxKind::Error, FmtMessage(MsgUnresolvableLink, shown)); break;
  }
  return false;
}

bool TFormMain::SaveFile() {
  if (Session_.Name().empty())
    return SaveFileAs();
  if (Session_.ChangeOnDisk() &&
      CurrentDialogs().MessageBox(this, BoxKind::Warning, BoxButtons::YesNoDefaultNo,
                                  FmtMessage(MsgChangedOnDisk, DisplayName(Session_.Name()))) != Answer::Yes)
    return false;
  if (!ShowSaveOutcome(Session_.Save(), Session_.Name(), MsgCannotOverwrite))
    return false;
  RememberRecentFile(Session_.Path());
  return true;
}

bool TFormMain::SaveFileAs() {
  const std::optional<std::string> name = ChooseSaveName(SaveDialogName, QString(), BoxButtons::YesNo);
  if (!name || !ShowSaveOutcome(Session_.SaveAs(*name, AbsolutePath(*name)), *name, MsgCannotCreate))
    return false;
  ShowCurrentFile();
  RememberRecentFile(Session_.Path());
  return true;
}

// Only the selected bytes go, by the same safe save, and never over the
// document's own file; the document keeps its file, its bytes, its modified
// state and what it knows of its file on disk.
bool TFormMain::SaveSelectionAs() {
  const std::optional<ByteRange> selection = Editor_.Selection();
  if (!selection)
    return false;
  const auto proposeFreeName = [this] {
    const std::string beside =
        Session_.Path().empty() ? AbsolutePath(FmtMessage(MsgUntitled).toStdString()) : Session_.Path();
    SelectionDialogName = FreeSelectionName(beside);
  };
  // The last name chosen is proposed again, unless it names the open file
  // now (that file was opened since).
  if (SelectionDialogName.empty() || Session_.IsOwnFile(AbsolutePath(SelectionDialogName)))
    proposeFreeName();
  // Replacing another file is asked with No as the default: two Enters
  // must not overwrite anything.
  const std::optional<std::string> name =
      ChooseSaveName(SelectionDialogName, FmtMessage(MsgSaveSelectionTitle), BoxButtons::YesNoDefaultNo,
                     [&](const std::string& chosen) {
                       if (!Session_.IsOwnFile(AbsolutePath(chosen)))
                         return false;
                       ShowMessage(this, BoxKind::Error, FmtMessage(MsgSelectionOverOwnFile, DisplayName(chosen)));
                       proposeFreeName();
                       return true;
                     });
  if (!name)
    return false;
  return ShowSaveOutcome(Session_.SaveSelection(AbsolutePath(*name), Editor_.ContiguousBytes() + selection->First,
                                                size_t(selection->Length())),
                         *name, MsgCannotCreate);
}

// The name chosen in a save dialog that starts at proposal, which follows
// the choice. A name refused (which says why) opens the dialog again; an
// existing file is asked about before it is taken.
std::optional<std::string> TFormMain::ChooseSaveName(std::string& proposal, const QString& caption,
                                                     BoxButtons replaceButtons, const RefuseName& refused) {
  std::string name;
  for (;;) {
    const std::optional<QString> chosen = CurrentDialogs().SaveFileName(this, DisplayName(proposal), caption);
    if (!chosen)
      return std::nullopt;
    name = NameBytes(*chosen, proposal);
    proposal = name; // the dialog proposes its last choice next time
    if (refused && refused(name))
      continue;
    // A link that leads nowhere counts as no file: the save makes its target.
    if (!IdentityAt(name))
      break;
    if (CurrentDialogs().MessageBox(this, BoxKind::Warning, replaceButtons,
                                    FmtMessage(MsgAlreadyExists, DisplayName(name))) == Answer::Yes)
      break;
  }
  return name;
}

bool TFormMain::CloseFile() {
  while (Editor_.Modified) {
    switch (CurrentDialogs().MessageBox(this, BoxKind::Warning, BoxButtons::YesNoCancel,
                                        FmtMessage(MsgSaveChanges, DisplayName(Session_.Name())))) {
    case Answer::Yes:
      SaveFile(); // a failed save leaves Modified set and asks again
      break;
    case Answer::No: Editor_.DiscardChanges(); break;
    case Answer::Ok:
    case Answer::Cancel: return false;
    }
  }
  // Saved or dropped, the edits need no journal any more.
  Session_.Close();
  ShowCurrentFile();
  return true;
}
