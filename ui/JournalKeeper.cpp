#include "JournalKeeper.h"

#include "Dialogs.h"
#include "Editor.h"
#include "FileNames.h"
#include "JournalFiles.h"
#include "JournalReader.h"
#include "JournalReplay.h"
#include "Messages.h"
#include "StateFolder.h"
#include "Strings.h"

#include <QWidget>
#include <sys/stat.h>

namespace {

// Well inside the promise that a step reaches the disk within a second of
// its key, with room for the write to take its time.
constexpr int FlushDelayMs = 500;

bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// A journal killed before its header was whole holds no edit: nothing was
// lost with it. (Magic, version, path length, identity, hash, path, check.)
bool NeverHeldAnEdit(const std::string& journalPath, const std::string& documentPath) {
  struct stat info {};
  return lstat(journalPath.c_str(), &info) == 0 && info.st_size < off_t(8 + 4 + 4 + 32 + 16 + 8 + documentPath.size());
}

} // namespace

JournalKeeper::JournalKeeper(QWidget* window, Editor& editor) : QObject(window), Window(window), Ed(editor) {
  FlushTimer.setSingleShot(true);
  FlushTimer.setInterval(FlushDelayMs);
  connect(&FlushTimer, &QTimer::timeout, this, &JournalKeeper::Flush);
}

JournalKeeper::~JournalKeeper() { StopHash(); }

void JournalKeeper::Follow(const std::string& path, const std::optional<FileIdentity>& identity) {
  DocumentPath = path;
  Identity = identity;
  Off = false;
  Warned = false;
}

void JournalKeeper::Forget() {
  StopHash();
  FlushTimer.stop();
  if (Writer)
    Writer->Remove();
  Writer.reset();
}

void JournalKeeper::Record(const HistoryEvent& event) {
  if (DocumentPath.empty() || Off)
    return; // a document without a file is not journaled
  if (!Writer)
    Start();
  if (!Writer)
    return;
  Writer->Append(event);
  if (!FlushTimer.isActive())
    FlushTimer.start();
}

void JournalKeeper::Start() {
  const std::string folder = EnsureStateFolder();
  if (folder.empty())
    return TurnOff(StateFolderPath().empty() ? std::string("~/.local/state/kelvane") : StateFolderPath());
  const std::string path = JournalPathFor(folder, DocumentPath);
  auto writer = std::make_unique<JournalWriter>();
  if (!Identity || !writer->Create(path, DocumentPath, *Identity))
    return TurnOff(path);
  Writer = std::move(writer);
  StartHash();
}

void JournalKeeper::StartHash() {
  StopHash();
  auto job = std::make_shared<HashJob>();
  PendingHash = job;
  Hasher = std::thread([this, job, path = DocumentPath, identity = *Identity] {
    const std::optional<BytesHash> hash = HashUnchangedFile(path, identity);
    {
      const std::lock_guard lock(job->Lock);
      job->Result = hash;
      job->Done = true;
    }
    QMetaObject::invokeMethod(
        this,
        [this, job] {
          if (job == PendingHash)
            TakeHash();
        },
        Qt::QueuedConnection);
  });
}

// The file no longer being the one loaded means no journal could ever be
// applied to it again: better to say so than to write one.
void JournalKeeper::TakeHash() {
  std::optional<BytesHash> hash;
  {
    const std::lock_guard lock(PendingHash->Lock);
    if (!PendingHash->Done)
      return;
    hash = PendingHash->Result;
  }
  PendingHash.reset();
  if (!Writer)
    return;
  if (!hash)
    return TurnOff(Writer->Path());
  Writer->SetLoadedHash(*hash);
  if (!FlushTimer.isActive())
    FlushTimer.start();
}

void JournalKeeper::StopHash() {
  if (Hasher.joinable())
    Hasher.join();
  PendingHash.reset();
}

void JournalKeeper::Flush() {
  if (!Writer || Off)
    return;
  if (!Writer->Flush())
    return TurnOff(Writer->Path());
  if (Writer->HasUnflushed())
    FlushTimer.start(); // still waiting for the hash of the loaded bytes
}

void JournalKeeper::FlushNow() {
  FlushTimer.stop();
  if (PendingHash) {
    if (Hasher.joinable())
      Hasher.join();
    TakeHash();
  }
  Flush();
}

void JournalKeeper::TurnOff(const std::string& where) {
  Off = true;
  FlushTimer.stop();
  if (Warned)
    return;
  Warned = true;
  CurrentDialogs().MessageBox(Window, BoxKind::Warning, BoxButtons::Ok, FmtMessage(MsgJournalOff, DisplayName(where)));
}

void JournalKeeper::OfferRecovery(const QString& shownName) {
  const std::string folder = StateFolderPath();
  if (folder.empty() || DocumentPath.empty() || !Identity)
    return;
  const std::string path = JournalPathFor(folder, DocumentPath);
  if (!Exists(path) || JournalInUse(path))
    return; // none, or another window is writing it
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
  if (opened != JournalOpen::Opened ||
      !JournalFits(reader.Header(), DocumentPath, *Identity, HashBytes(Ed.Buffer.Data, size_t(Ed.Buffer.Length)))) {
    // Never applied to other bytes, but kept for whoever wants to look.
    const std::string aside = SetJournalAside(path);
    CurrentDialogs().MessageBox(Window, BoxKind::Error, BoxButtons::Ok,
                                FmtMessage(MsgStaleJournal, {shownName, DisplayName(aside.empty() ? path : aside)}));
    return;
  }
  if (CurrentDialogs().MessageBox(Window, BoxKind::Warning, BoxButtons::YesNo,
                                  FmtMessage(MsgRestoreEdits, shownName)) != Answer::Yes) {
    RemoveJournal(path);
    return;
  }
  JournalReplayResult result;
  Ed.Restore([&](AutoList& bytes, EditHistory& history) -> std::optional<int64_t> {
    result = ReplayJournal(reader, bytes, history);
    return result.Records > 0 ? std::optional<int64_t>(result.Cursor) : std::nullopt;
  });
  // The journal goes on from what was brought back.
  auto writer = std::make_unique<JournalWriter>();
  if (writer->Resume(path, reader.Header(), result.Records))
    Writer = std::move(writer);
  else
    TurnOff(path);
  if (result.Stop != ReplayStop::Complete && result.Stop != ReplayStop::TornTail)
    CurrentDialogs().MessageBox(Window, BoxKind::Error, BoxButtons::Ok, FmtMessage(MsgPartlyRestored, shownName));
}
