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
#include <unistd.h>

namespace {

// Well inside the promise that a step reaches the disk within a second of
// its key, with room for the write to take its time.
constexpr int FlushDelayMs = 500;

// The hash of loaded bytes runs at a low priority: beside a gigabyte's first
// paint it would otherwise hold that paint up on a machine of two cores. Not
// the lowest: on a machine kept busy by other work it must still end soon.
constexpr int HashNice = 10;

} // namespace

JournalKeeper::JournalKeeper(QWidget* window, Editor& editor, std::function<void(const QString&)> warn)
    : QObject(window), Window(window), Ed(editor), Warn(std::move(warn)),
      Flusher([this](const JournalWriter* writer) {
        // From the flusher's thread to the window's, where the keeper lives.
        QMetaObject::invokeMethod(this, [this, writer] { FlushFailed(writer); }, Qt::QueuedConnection);
      }) {
  FlushTimer.setSingleShot(true);
  FlushTimer.setInterval(FlushDelayMs);
  connect(&FlushTimer, &QTimer::timeout, this, &JournalKeeper::RequestFlush);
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

void JournalKeeper::Follow(const std::string& path, const std::optional<FileIdentity>& identity,
                           const BytesHash& hash) {
  Follow({}, std::nullopt);
  DocumentPath = path;
  Identity = identity;
  LoadedHash = hash;
}

void JournalKeeper::StartHash() {
  const unsigned char* data = Ed.Buffer.Data;
  const size_t length = size_t(Ed.Buffer.Length);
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
    Writer->Remove(); // after a flush under way, which holds the file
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
  const std::string folder = StateFolderPath();
  if (folder.empty() || !OpenStateFolder().IsOpen())
    return TurnOff(folder.empty() ? std::string("~/.local/state/kelvane") : folder);
  const std::string path = JournalPathFor(folder, DocumentPath);
  const std::optional<BytesHash> hash = WaitForHash();
  auto writer = std::make_shared<JournalWriter>();
  if (!Identity || !hash || !writer->Create(path, DocumentPath, *Identity))
    return TurnOff(path);
  writer->SetLoadedHash(*hash);
  Writer = std::move(writer);
  WrittenJournal = path;
}

void JournalKeeper::RequestFlush() {
  if (Writer && !Off)
    Flusher.Request(Writer);
}

void JournalKeeper::FlushNow() {
  FlushTimer.stop();
  if (Writer && !Off && !Flusher.FlushAndWait(Writer))
    TurnOff(Writer->Path());
}

void JournalKeeper::BeforeSave(const BytesHash& saved) {
  if (!Writer || Off)
    return;
  Writer->AppendSaved(saved);
  FlushNow();
}

// Reported from the flusher's thread; a writer that has gone since (saved,
// closed) failed only because it was removed.
void JournalKeeper::FlushFailed(const JournalWriter* writer) {
  if (Writer && Writer.get() == writer)
    TurnOff(Writer->Path());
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
  QTimer::singleShot(0, this, [this, text] { Warn(text); });
}

void JournalKeeper::OfferRecovery(const QString& shownName) {
  if (DocumentPath.empty() || !Identity)
    return;
  JournalFinding found = FindJournal(StateFolderPath(), DocumentPath, *Identity, [this] { return WaitForHash(); });
  switch (found.Verdict) {
  case JournalVerdict::None: return;
  case JournalVerdict::Remove: RemoveJournal(found.Path); return;
  case JournalVerdict::SetAside: {
    // Never applied to other bytes, but kept for whoever wants to look.
    const std::string aside = SetJournalAside(found.Path);
    ShowMessage(Window, BoxKind::Error,
                FmtMessage(MsgStaleJournal, {shownName, DisplayName(aside.empty() ? found.Path : aside)}));
    return;
  }
  case JournalVerdict::Offer:
  case JournalVerdict::OfferMoved: break;
  }
  const int question = found.Verdict == JournalVerdict::Offer ? MsgRestoreEdits : MsgRestoreEditsMoved;
  switch (CurrentDialogs().MessageBox(Window, BoxKind::Warning, BoxButtons::YesNo, FmtMessage(question, shownName))) {
  case Answer::Yes: break;
  case Answer::No: RemoveJournal(found.Path); return;
  default: return; // no answer at all (the program is ending): asked again next time
  }
  Replay(found, shownName);
}

void JournalKeeper::Replay(JournalFinding& found, const QString& shownName) {
  JournalReplayResult result;
  Ed.Restore([&](AutoList& bytes, EditHistory& history) -> std::optional<int64_t> {
    result = ReplayJournal(found.Reader, bytes, history);
    return result.Records > 0 ? std::optional<int64_t>(result.Cursor) : std::nullopt;
  });
  // The journal goes on from what was brought back.
  WrittenJournal = found.Path;
  auto writer = std::make_shared<JournalWriter>();
  if (writer->Resume(found.Path, found.Reader.Header(), result.Records))
    Writer = std::move(writer);
  else
    TurnOff(found.Path);
  if (result.Stop != ReplayStop::Complete && result.Stop != ReplayStop::TornTail)
    ShowMessage(Window, BoxKind::Error, FmtMessage(MsgPartlyRestored, shownName));
}
