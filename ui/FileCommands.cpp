// New, Open, Save, Save As and Close.
#include "Main.h"

#include "Bcbutil.h"
#include "Dialogs.h"
#include "DocumentFile.h"
#include "FileNames.h"
#include "JournalKeeper.h"
#include "Messages.h"
#include "Strings.h"

void TFormMain::SetCurrentFile(const std::string& name) {
  FileName_ = name;
  FilePath = AbsolutePath(name);
  // Qt reads "[*]" in a title as its modified mark; doubled, it shows as written.
  QString caption = CaptionFor(DisplayName(name), BaseCaption);
  setWindowTitle(caption.replace(QLatin1String("[*]"), QLatin1String("[*][*]")));
  // Save As proposes the file itself, by its full path: a relative name would
  // be taken in whatever folder the dialog shows.
  SaveDialogName = name.empty() ? FmtMessage(MsgUntitled).toStdString() : FilePath;
}

bool TFormMain::OpenFile(const std::string& name) {
  if (Editor_.HoldsDocument()) {
    // This window keeps its document; another instance opens the file.
    if (LaunchProgramWith(OwnExecutablePath(), name) != -1)
      return true;
    ShowMessage(this, BoxKind::Error, FmtMessage(MsgCannotLaunchFor, DisplayName(name)));
    return false;
  }

  FileIdentity identity;
  AutoList bytes;
  switch (LoadDocument(AbsolutePath(name), bytes, &identity)) {
  case LoadResult::CannotOpen:
    ShowMessage(this, BoxKind::Error, FmtMessage(MsgCannotOpen, DisplayName(name)));
    return false;
  case LoadResult::OutOfMemory: ShowMessage(this, BoxKind::Error, FmtMessage(MsgOutOfMemory)); return false;
  case LoadResult::Loaded: break;
  }
  SetCurrentFile(name);
  DiskIdentity = identity;
  Editor_.TakeDocument(std::move(bytes));
  Journal->Follow(FilePath, DiskIdentity);
  Journal->OfferRecovery(DisplayName(name));
  return true;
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

bool TFormMain::ChangedOnDisk() const {
  const std::optional<FileIdentity> now = IdentityAt(FilePath);
  return now && DiskIdentity && *now != *DiskIdentity; // a removed file is simply made again
}

bool TFormMain::WriteDocument(const std::string& path, const std::string& name, int cannotId) {
  const SaveOutcome outcome = SaveDocument(path, Editor_.ContiguousBytes(), size_t(Editor_.Buffer.Length()));
  // Also after a failure that wrote the document's own file: the program was
  // the last to write it, and must not take that for another program's work.
  if (outcome.Identity && (outcome.Result == SaveResult::Saved || path == FilePath))
    DiskIdentity = outcome.Identity;
  if (!Reported(outcome, name, cannotId))
    return false; // the document stays modified, so that it can still go elsewhere
  Editor_.MarkSaved();
  return true;
}

bool TFormMain::Reported(const SaveOutcome& outcome, const std::string& name, int cannotId) {
  const QString shown = DisplayName(name);
  switch (outcome.Result) {
  case SaveResult::Saved: return true;
  case SaveResult::CannotCreate:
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
  if (FileName_.empty())
    return SaveFileAs();
  if (ChangedOnDisk() &&
      CurrentDialogs().MessageBox(this, BoxKind::Warning, BoxButtons::YesNoDefaultNo,
                                  FmtMessage(MsgChangedOnDisk, DisplayName(FileName_))) != Answer::Yes)
    return false;
  if (!WriteDocument(FilePath, FileName_, MsgCannotOverwrite))
    return false;
  FollowSavedFile();
  return true;
}

// The journal's edits are in the file now; the next edit starts a new one.
void TFormMain::FollowSavedFile() {
  Journal->Forget();
  Journal->Follow(FilePath, DiskIdentity);
}

bool TFormMain::SaveFileAs() {
  const std::optional<std::string> name = ChooseSaveName();
  if (!name || !WriteDocument(AbsolutePath(*name), *name, MsgCannotCreate))
    return false;
  SetCurrentFile(*name);
  FollowSavedFile();
  return true;
}

// Only the selected bytes go, by the same safe save; the document keeps
// its file, its bytes and its modified state.
bool TFormMain::SaveSelectionAs() {
  const std::optional<ByteRange> selection = Editor_.Selection();
  if (!selection)
    return false;
  const std::optional<std::string> name = ChooseSaveName();
  if (!name)
    return false;
  const std::string path = AbsolutePath(*name);
  const SaveOutcome outcome =
      SaveDocument(path, Editor_.ContiguousBytes() + selection->First, size_t(selection->Length()));
  if (outcome.Identity && path == FilePath)
    DiskIdentity = outcome.Identity; // the program's own write is no other program's change
  return Reported(outcome, *name, MsgCannotCreate);
}

std::optional<std::string> TFormMain::ChooseSaveName() {
  std::string name;
  for (;;) {
    const std::optional<QString> chosen = CurrentDialogs().SaveFileName(this, DisplayName(SaveDialogName));
    if (!chosen)
      return std::nullopt;
    name = NameBytes(*chosen, SaveDialogName);
    SaveDialogName = name; // the dialog proposes its last choice next time
    // A link that leads nowhere counts as no file: the save makes its target.
    if (!IdentityAt(name))
      break;
    if (CurrentDialogs().MessageBox(this, BoxKind::Warning, BoxButtons::YesNo,
                                    FmtMessage(MsgAlreadyExists, DisplayName(name))) == Answer::Yes)
      break;
  }
  return name;
}

bool TFormMain::CloseFile() {
  while (Editor_.Modified) {
    switch (CurrentDialogs().MessageBox(this, BoxKind::Warning, BoxButtons::YesNoCancel,
                                        FmtMessage(MsgSaveChanges, DisplayName(FileName_)))) {
    case Answer::Yes:
      SaveFile(); // a failed save leaves Modified set and asks again
      break;
    case Answer::No: Editor_.DiscardChanges(); break;
    case Answer::Ok:
    case Answer::Cancel: return false;
    }
  }
  // Saved or dropped, the edits need no journal any more.
  Journal->Forget();
  if (Editor_.HoldsDocument()) {
    SetCurrentFile({});
    DiskIdentity.reset();
    Journal->Follow({}, std::nullopt);
    Editor_.CloseDocument();
  }
  SaveDialogName = FmtMessage(MsgUntitled).toStdString();
  return true;
}
