#pragma once
// Keeps the journal of a document's unsaved edits: from the first edit of a
// document that has a file, every step made, undone or redone goes to a
// journal in the state folder, on the disk within a second of the key; after
// a crash or a kill the edits are offered back the next time the file is
// loaded. The journal is written and synced on a thread of its own, never on
// the window's. A journal that cannot be written is switched off with one
// warning, shown where it takes no key, and editing goes on.

#include "ContentHash.h"
#include "EditStep.h"
#include "FileIdentity.h"
#include "JournalFlusher.h"
#include "JournalRecovery.h"
#include "JournalWriter.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

class Editor;
class QWidget;

class JournalKeeper : public QObject {
public:
  // warn shows the one warning of a journal switched off; it must not take
  // the keyboard from a user who is typing.
  JournalKeeper(QWidget* window, Editor& editor, std::function<void(const QString&)> warn);
  // Keeps the journal file: only a save, a discard or a close removes it.
  ~JournalKeeper() override;

  // The editor now holds the bytes of the file at path (its full path) with
  // that identity, just loaded or saved; an empty path for a document with
  // no file, which is not journaled. The bytes are hashed meanwhile on
  // another thread, for the journal's header.
  void Follow(const std::string& path, const std::optional<FileIdentity>& identity);
  // The same after a save, whose bytes' hash is known already.
  void Follow(const std::string& path, const std::optional<FileIdentity>& identity, const BytesHash& hash);
  // Right after a load: edits that a journal for this file still holds are
  // offered back (shownName in the question). A journal that does not fit
  // the file is put aside, and said so.
  void OfferRecovery(const QString& shownName);
  // Before the bytes change: the hash of the bytes as loaded or saved must
  // be finished first.
  void BeforeEdit();
  // A save is about to put bytes with this hash in the file: noted in the
  // journal, on the disk, before the file gets them, so that a journal left
  // by an end between the save and Forget is known for one the file holds.
  void BeforeSave(const BytesHash& saved);
  // The edits were saved, dropped or closed: the journal goes.
  void Forget();
  // Writes what is waiting now, for an end that comes without asking (a
  // signal, the end of the desktop session).
  void FlushNow();
  // A step made, undone or redone.
  void Record(const HistoryEvent& event);
  // Whether every unsaved edit is in the journal, on the disk once flushed.
  bool HoldsTheEdits() const { return !DocumentPath.empty() && !Off && Writer; }

  // Where the journal is, for tests; empty while there is none.
  std::string JournalPath() const { return Writer ? Writer->Path() : std::string(); }
  bool IsOff() const { return Off; }

private:
  void Start();
  void StartHash();
  std::optional<BytesHash> WaitForHash();
  void RequestFlush();
  void FlushFailed(const JournalWriter* writer);
  void TurnOff(const std::string& where);
  void Replay(JournalFinding& found, const QString& shownName);

  QWidget* Window;
  Editor& Ed;
  std::function<void(const QString&)> Warn;
  std::string DocumentPath;
  std::optional<FileIdentity> Identity;
  std::shared_ptr<JournalWriter> Writer; // shared with a flush under way
  std::string WrittenJournal; // the journal file this document has, if any
  QTimer FlushTimer;
  bool Off = false;    // switched off for this document
  bool Warned = false; // the one warning has been shown

  // The hash of the bytes as loaded or saved, taken on another thread while
  // nothing changes them, so that the first key of a large document seldom
  // waits for it.
  std::thread Hasher;
  std::optional<BytesHash> LoadedHash;

  // Last: it stops, finishing its flush, before the writer goes.
  JournalFlusher Flusher;
};
