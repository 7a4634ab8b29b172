// New, Open, Save, Save As and Close.
#include "Main.h"

#include "Bcbutil.h"
#include "Dialogs.h"
#include "DocumentFile.h"
#include "Strings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

QString OwnPath() { return QCoreApplication::applicationFilePath(); }

void ShowError(QWidget* parent, const QString& text) {
  CurrentDialogs().MessageBox(parent, BoxKind::Error, BoxButtons::Ok, text);
}

std::string AbsolutePath(const QString& name) {
  return QFile::encodeName(QFileInfo(name).absoluteFilePath()).toStdString();
}

} // namespace

bool TFormMain::OpenFile(const QString& name) {
  if (Editor_.HoldsDocument())
    return LaunchProgramWith(OwnPath(), name) != -1; // this window keeps its document

  const std::string path = AbsolutePath(name);
  switch (LoadDocument(path, Editor_.Buffer)) {
  case LoadResult::CannotOpen: ShowError(this, FmtMessage(MsgCannotOpen, name)); return false;
  case LoadResult::OutOfMemory: ShowError(this, FmtMessage(MsgOutOfMemory)); return false;
  case LoadResult::Loaded: break;
  }
  FileName_ = name;
  FilePath = path;
  SetCaption();
  Editor_.ResetView();
  Editor_.UpdateDocument();
  Editor_.Modified = false;
  SaveDialogName = FileName_;
  return true;
}

bool TFormMain::OpenFiles(const QStringList& names) {
  for (const QString& name : names)
    if (!OpenFile(name))
      return false;
  return true;
}

bool TFormMain::OpenWithDialog() {
  const std::optional<QString> name = CurrentDialogs().OpenFileName(this, OpenDialogName);
  if (!name)
    return false;
  OpenDialogName = *name;
  return OpenFile(*name);
}

bool TFormMain::NewWindow() {
  if (!Editor_.HoldsDocument())
    return true;
  return LaunchProgram(OwnPath()) != -1;
}

bool TFormMain::SaveFile() {
  if (FileName_.isEmpty())
    return SaveFileAs();
  const SaveResult result = SaveDocument(FilePath, Editor_.Buffer.Data, size_t(Editor_.Buffer.Length));
  if (result != SaveResult::Saved) {
    // A write that failed part-way is reported too, and the document stays
    // modified so it can go elsewhere; the file on disk is still the old one
    // unless it had to be written in place.
    ShowError(this, FmtMessage(MsgCannotOverwrite, FileName_));
    return false;
  }
  Editor_.Modified = false;
  return true;
}

bool TFormMain::SaveFileAs() {
  QString name;
  for (;;) {
    const std::optional<QString> chosen = CurrentDialogs().SaveFileName(this, SaveDialogName);
    if (!chosen)
      return false;
    name = *chosen;
    SaveDialogName = name; // the dialog proposes its last choice next time
    if (!QFileInfo::exists(name))
      break;
    if (CurrentDialogs().MessageBox(this, BoxKind::Warning, BoxButtons::YesNo, FmtMessage(MsgAlreadyExists, name)) ==
        Answer::Yes)
      break;
  }
  const std::string path = AbsolutePath(name);
  if (SaveDocument(path, Editor_.Buffer.Data, size_t(Editor_.Buffer.Length)) != SaveResult::Saved) {
    ShowError(this, FmtMessage(MsgCannotCreate, name));
    return false;
  }
  Editor_.Modified = false;
  FileName_ = name;
  FilePath = path;
  SetCaption();
  return true;
}

bool TFormMain::CloseFile() {
  while (Editor_.Modified) {
    switch (CurrentDialogs().MessageBox(this, BoxKind::Warning, BoxButtons::YesNoCancel,
                                        FmtMessage(MsgSaveChanges, FileName_))) {
    case Answer::Yes:
      SaveFile(); // a failed save leaves Modified set and asks again
      break;
    case Answer::No: Editor_.Modified = false; break;
    case Answer::Ok:
    case Answer::Cancel: return false;
    }
  }
  if (Editor_.HoldsDocument()) {
    FileName_.clear();
    FilePath.clear();
    SetCaption();
    Editor_.CloseDocument();
  }
  SaveDialogName = FmtMessage(MsgUntitled);
  return true;
}
