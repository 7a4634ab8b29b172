#pragma once
// The journal of a document's unsaved edits: from the first edit of a
// document that has a file, every step made, undone or redone goes to a
// journal in the state folder, on the disk within a second of the key (a
// large paste as fast as the disk writes it, without waiting); after
// a crash or a kill the edits are offered back the next time the file is
// loaded. The journal is written and synced on a thread of its own, never on
// the thread the edits are made on. A journal that cannot be written is
// switched off with one warning, and editing goes on.

#include "ContentHash.h"
#include "DocumentListener.h"
#include "EditStep.h"
#include "FileIdentity.h"
#include "JournalFlusher.h"
#include "JournalRecovery.h"
#include "JournalReplay.h"
#include "JournalWriter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

class Document;

// What the journal needs from the program around it: a timer, a way back to
// its own thread, and a place for the warning.
class JournalHost {
public:
  virtual ~JournalHost() = default;
  // Calls FlushDue() once, FlushDelayMs from now, unless already asked.
  virtual void ScheduleFlush() = 0;
  virtual void CancelFlush() = 0;
  // Runs work on the journal's own thread; called from the flusher's.
  virtual void Post(std::function<void()> work) = 0;
  // The journal is off for this document: the one warning, shown where it
  // takes no key from a user who is typing. where: the file it failed on.
  virtual void JournalOff(const std::string& where) = 0;
};

// It follows the document as its first listener, so that a step is kept
// before anything else hears of it.
class EditJournal : public DocumentListener {
public:
  // Well inside the promise that a step reaches the disk within a second of
  // its key, with room for the write to take its time.
  static constexpr int FlushDelayMs = 500;
  // A step that puts in this many bytes or more is handed to the flusher
  // at once: the timer's wait would come on top of the time it takes to write.
  static constexpr size_t LargeStepBytes = size_t{1} << 20;

  EditJournal(Document& document, JournalHost& host);
  EditJournal(const EditJournal&) = delete;
  EditJournal& operator=(const EditJournal&) = delete;
  // Keeps the journal file: only a save, a discard or a close removes it.
  ~EditJournal() override;

  // The document now holds the bytes of the file at path (its full path) with
  // that identity, just loaded; an empty path for a document with no file,
  // which is not journaled. The bytes are hashed meanwhile on another
  // thread, for the journal's header.
  void Follow(const std::string& path, const std::optional<FileIdentity>& identity);
  // The same after a save, whose bytes' hash is known already.
  void Follow(const std::string& path, const std::optional<FileIdentity>& identity, const BytesHash& hash);

  void BeforeStep() override { BeforeEdit(); }
  void StepTaken(const HistoryEvent& event) override { Record(event); }

  // Right after a load: what a journal left for this file means.
  JournalFinding Find();
  // Brings the edits of a journal found to fit back into the document and
  // goes on writing that journal. How far the replay went.
  ReplayStop Replay(JournalFinding& found);

  // Before the bytes change: the hash of the bytes as loaded or saved must
  // be finished first.
  void BeforeEdit();
  // A save is about to put bytes with this hash in the file: noted in the
  // journal, on the disk, before the file gets them, so that a journal left
  // by an end between the save and Forget is known for one the file holds.
  void BeforeSave(const BytesHash& saved);
  // The edits were saved, dropped or closed: the journal goes.
  void Forget();
  // A step made, undone or redone.
  void Record(const HistoryEvent& event);
  // The host's timer: hands what has gathered to the flusher.
  void FlushDue();
  // Writes what is waiting and waits for it to reach the disk: for an end
  // that comes without asking (a signal, the end of the desktop session).
  void FlushNow();

  // Whether every unsaved edit is in the journal, on the disk once flushed.
  bool HoldsTheEdits() const { return !DocumentPath.empty() && !Off && Writer && Writer->IsOn(); }
  // Where the journal is; empty while there is none.
  std::string JournalPath() const { return Writer ? Writer->Path() : std::string(); }
  bool IsOff() const { return Off; }

private:
  void Start();
  void StartHash();
  std::optional<BytesHash> WaitForHash();
  void FlushFailed(const JournalWriter* writer);
  void TurnOff(const std::string& where);

  Document& Doc;
  JournalHost& Host;
  std::string DocumentPath;
  std::optional<FileIdentity> Identity;
  std::shared_ptr<JournalWriter> Writer; // shared with a flush under way
  std::string WrittenJournal;            // the journal file this document has, if any
  bool Off = false;                      // switched off for this document
  bool Warned = false;                   // the one warning has been given

  // The hash of the bytes as loaded or saved, taken on another thread while
  // nothing changes them, so that the first key of a large document seldom
  // waits for it.
  std::thread Hasher;
  std::optional<BytesHash> LoadedHash;

  // Last: it stops, finishing its flush, before the rest goes.
  JournalFlusher Flusher;
};
