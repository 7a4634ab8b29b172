#include "JournalKeeper.h"

#include "Dialogs.h"
#include "Editor.h"
#include "FileNames.h"
#include "JournalFiles.h"
#include "JournalFormat.h"
#include "JournalReader.h"
#include "JournalReplay.h"
#include "Messages.h"
#include "StateFolder.h"
#include "Strings.h"

#include <QWidget>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Well inside the promise that a step reaches the disk within a second of
// its key, with room for the write to take its time.
constexpr int FlushDelayMs = 500;

// The hash of loaded bytes runs at a low priority: beside a gigabyte's first
// paint it would otherwise hold that paint up on a machine of two cores. Not
// the lowest: on a machine kept busy by other work it must still end soon.
constexpr int HashNice = 10;

// A journal killed before its header was whole holds no edit: nothing was
// lost with it.
bool NeverHeldAnEdit(const std::string& journalPath, const std::string& documentPath) {
  struct stat info {};
  return lstat(journalPath.c_str(), &info) == 0 && info.st_size < off_t(JournalHeaderBytes(documentPath.size()));
}

} // namespace

JournalKeeper::JournalKeeper(QWidget* window, Editor& editor) : QObject(window), Window(window), Ed(editor) {
  FlushTimer.setSingleShot(true);
  FlushTimer.setInterval(FlushDelayMs);
  connect(&FlushTimer, &QTimer::timeout, this, &JournalKeeper::Flush);
}

JournalKeeper::~JournalKeeper() { WaitForHash(); }

void JournalKeeper::Follow(const std::string& path, const std::optional<FileIdentity>& identity) {
  WaitForHash();
  DocumentPath = path;
  Identity = identity;
  Off = false;
  Warned = false;
  LoadedHash.reset();
  if (!path.empty())
    StartHash();
}

void JournalKeeper::StartHash() {
  const unsigned char* data = Ed.ContiguousBytes();
  const size_t length = size_t(Ed.Buffer.Length());
  try {
    Hasher = std::thread([this, data, length] {
      setpriority(PRIO_PROCESS, id_t(gettid()), HashNice);
      LoadedHash = HashBytes(data, length);
    });
  } catch (const std::exception&) {
    LoadedHash = HashBytes(data, length); // no thread to be had: here, then
  }
}

std::optional<BytesHash> JournalKeeper::WaitForHash() {
  if (Hasher.joinable())
    Hasher.join();
  return LoadedHash;
}

void JournalKeeper::BeforeEdit() { WaitForHash(); }

void JournalKeeper::Forget() {
  FlushTimer.stop();
  // The writer removes its journal while it still holds the lock, so that no
  // other window takes the journal up in between; a journal whose resume
  // failed has no writer.
  if (Writer)
    Writer->Remove();
  else if (!WrittenJournal.empty())
    RemoveJournal(WrittenJournal);
  Writer.reset();
  WrittenJournal.clear();
}

void JournalKeeper::Record(const HistoryEvent& event) {
  if (DocumentPath.empty() || Off)
    return; // a document without a file is not journaled
  // The edit has happened whatever becomes of its journal: nothing thrown
  // here may reach the editor.
  try {
    if (!Writer)
      Start();
    if (!Writer)
      return;
    Writer->Append(event);
    if (!FlushTimer.isActive())
      FlushTimer.start();
  } catch (const std::exception&) {
    TurnOff(Writer ? Writer->Path() : StateFolderPath());
  }
}

void JournalKeeper::Start() {
  const std::string folder = EnsureStateFolder();
  if (folder.empty())
    return TurnOff(StateFolderPath().empty() ? std::string("~/.local/state/kelvane") : StateFolderPath());
  const std::string path = JournalPathFor(folder, DocumentPath);
  const std::optional<BytesHash> hash = WaitForHash();
  auto writer = std::make_unique<JournalWriter>();
  if (!Identity || !hash || !writer->Create(path, DocumentPath, *Identity))
    return TurnOff(path);
  writer->SetLoadedHash(*hash);
  Writer = std::move(writer);
  WrittenJournal = path;
}

void JournalKeeper::Flush() {
  if (!Writer || Off)
    return;
  if (!Writer->Flush())
    TurnOff(Writer->Path());
}

void JournalKeeper::FlushNow() {
  FlushTimer.stop();
  Flush();
}

// The warning waits for the edit under way to finish, and never holds up an
// end that comes without asking.
void JournalKeeper::TurnOff(const std::string& where) {
  Off = true;
  FlushTimer.stop();
  if (Warned)
    return;
  Warned = true;
  const QString text = FmtMessage(MsgJournalOff, DisplayName(where));
  QTimer::singleShot(0, this, [this, text] { ShowMessage(Window, BoxKind::Warning, text); });
}

void JournalKeeper::OfferRecovery(const QString& shownName) {
  const std::string folder = StateFolderPath();
  if (folder.empty() || DocumentPath.empty() || !Identity)
    return;
  const std::string path = JournalPathFor(folder, DocumentPath);
  if (JournalInUse(path))
    return; // another window is writing it
  JournalReader reader;
  const JournalOpen opened = reader.Open(path);
  if (opened == JournalOpen::Missing || opened == JournalOpen::CannotRead)
    return;
  if (opened == JournalOpen::NotAJournal && NeverHeldAnEdit(path, DocumentPath)) {
    RemoveJournal(path);
    return;
  }
  if (opened == JournalOpen::Opened && reader.Header().DocumentPath != DocumentPath)
    return; // another file's, whose name happens to give the same journal name
  const std::optional<BytesHash> hash = WaitForHash();
  if (opened != JournalOpen::Opened || !hash || !JournalFits(reader.Header(), DocumentPath, *Identity, *hash)) {
    // Never applied to other bytes, but kept for whoever wants to look.
    const std::string aside = SetJournalAside(path);
    ShowMessage(Window, BoxKind::Error,
                FmtMessage(MsgStaleJournal, {shownName, DisplayName(aside.empty() ? path : aside)}));
    return;
  }
  switch (CurrentDialogs().MessageBox(Window, BoxKind::Warning, BoxButtons::YesNo,
                                      FmtMessage(MsgRestoreEdits, shownName))) {
  case Answer::Yes: break;
  case Answer::No: RemoveJournal(path); return;
  default: return; // no answer at all (the program is ending): asked again next time
  }
  JournalReplayResult result;
  Ed.Restore([&](AutoList& bytes, EditHistory& history) -> std::optional<int64_t> {
    result = ReplayJournal(reader, bytes, history);
    return result.Records > 0 ? std::optional<int64_t>(result.Cursor) : std::nullopt;
  });
  // The journal goes on from what was brought back.
  WrittenJournal = path;
  auto writer = std::make_unique<JournalWriter>();
  if (writer->Resume(path, reader.Header(), result.Records, result.RecordBytes))
    Writer = std::move(writer);
  else
    TurnOff(path);
  if (result.Stop != ReplayStop::Complete && result.Stop != ReplayStop::TornTail)
    ShowMessage(Window, BoxKind::Error, FmtMessage(MsgPartlyRestored, shownName));
}
