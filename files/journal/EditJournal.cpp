#include "EditJournal.h"

#include "Document.h"
#include "JournalFiles.h"
#include "StateFolder.h"

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The hash of loaded bytes runs at a low priority: beside a gigabyte's first
// paint it would otherwise hold that paint up on a machine of two cores. Not
// the lowest: on a machine kept busy by other work it must still end soon.
constexpr int HashNice = 10;

// The bytes a step's record holds, at most: those it puts in.
size_t RecordedBytes(const HistoryEvent& event) {
  if (!event.Range)
    return 0;
  return event.Action == HistoryAction::Undo ? event.Range->Removed.size() : event.Range->Inserted.size();
}

} // namespace

EditJournal::EditJournal(Document& document, JournalHost& host)
    : Doc(document), Host(host),
      Flusher([this](const JournalWriter* writer) { Host.Post([this, writer] { FlushFailed(writer); }); }) {
  Doc.AddListener(this);
}

EditJournal::~EditJournal() {
  Doc.RemoveListener(this);
  WaitForHash();
}

void EditJournal::Follow(const std::string& path, const std::optional<FileIdentity>& identity) {
  WaitForHash();
  DocumentPath = path;
  Identity = identity;
  Off = false;
  Warned = false;
  LoadedHash.reset();
  if (!path.empty())
    StartHash();
}

void EditJournal::Follow(const std::string& path, const std::optional<FileIdentity>& identity, const BytesHash& hash) {
  Follow({}, std::nullopt);
  DocumentPath = path;
  Identity = identity;
  LoadedHash = hash;
}

void EditJournal::StartHash() {
  const unsigned char* data = Doc.ContiguousBytes();
  const size_t length = size_t(Doc.Length());
  try {
    Hasher = std::thread([this, data, length] {
      setpriority(PRIO_PROCESS, id_t(gettid()), HashNice);
      LoadedHash = HashBytes(data, length);
    });
  } catch (const std::exception&) {
    LoadedHash = HashBytes(data, length); // no thread to be had: here, then
  }
}

std::optional<BytesHash> EditJournal::WaitForHash() {
  if (Hasher.joinable())
    Hasher.join();
  return LoadedHash;
}

void EditJournal::BeforeEdit() { WaitForHash(); }

JournalFinding EditJournal::Find() {
  if (DocumentPath.empty() || !Identity)
    return {};
  return FindJournal(StateFolderPath(), DocumentPath, *Identity, [this] { return WaitForHash(); });
}

ReplayStop EditJournal::Replay(JournalFinding& found) {
  JournalReplayResult result;
  ReplayedHistory replayed;
  Doc.Restore([&](ByteArray& bytes, EditHistory& history) -> std::optional<int64_t> {
    result = ReplayJournal(found.Reader, bytes, history);
    replayed = ReplayedHistory(history.DoneSteps(), history.StepCount());
    return result.Records > 0 ? std::optional<int64_t>(result.Cursor) : std::nullopt;
  });
  // What could not be applied is kept whole before the journal goes on from
  // what was brought back and cuts it off.
  if (result.Stop != ReplayStop::Complete && result.Stop != ReplayStop::TornTail)
    CopyJournalAside(found.Path);
  WrittenJournal = found.Path;
  auto writer = std::make_shared<JournalWriter>();
  if (writer->Resume(found.Path, found.Reader.Header(), result.Records, result.RecordBytes, replayed))
    Writer = std::move(writer);
  else
    TurnOff(found.Path);
  return result.Stop;
}

void EditJournal::Forget() {
  Host.CancelFlush();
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

void EditJournal::Record(const HistoryEvent& event) {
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
    // A large paste goes to the disk at once, as fast as the disk writes it:
    // waiting for the timer would leave it unkept for as long again.
    if (RecordedBytes(event) >= LargeStepBytes) {
      Host.CancelFlush();
      Flusher.Request(Writer);
    } else {
      Host.ScheduleFlush();
    }
  } catch (const std::exception&) {
    TurnOff(Writer ? Writer->Path() : StateFolderPath());
  }
}

void EditJournal::Start() {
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

void EditJournal::FlushDue() {
  if (Writer && !Off)
    Flusher.Request(Writer);
}

void EditJournal::FlushNow() {
  Host.CancelFlush();
  if (Writer && !Off && !Flusher.FlushAndWait(Writer))
    TurnOff(Writer->Path());
}

void EditJournal::BeforeSave(const BytesHash& saved) {
  if (!Writer || Off)
    return;
  Writer->AppendSaved(saved);
  FlushNow();
}

// Reported from the flusher's thread; a writer that has gone since (saved,
// closed) failed only because it was removed.
void EditJournal::FlushFailed(const JournalWriter* writer) {
  if (Writer && Writer.get() == writer)
    TurnOff(Writer->Path());
}

void EditJournal::TurnOff(const std::string& where) {
  Off = true;
  Host.CancelFlush();
  if (Warned)
    return;
  Warned = true;
  Host.JournalOff(where);
}
