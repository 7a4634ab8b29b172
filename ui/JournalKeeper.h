#pragma once
// Keeps the journal of a document's unsaved edits: from the first edit of a
// document that has a file, every step made, undone or redone goes to a
// journal in the state folder, on the disk within a second of the key; after
// a crash or a kill the edits are offered back the next time the file is
// loaded. A journal that cannot be written is switched off with one warning,
// and editing goes on.

#include "ContentHash.h"
#include "EditStep.h"
#include "FileIdentity.h"
#include "JournalWriter.h"

#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <thread>

class Editor;
class QWidget;

class JournalKeeper : public QObject {
public:
  JournalKeeper(QWidget* window, Editor& editor);
  // Keeps the journal file: only a save, a discard or a close removes it.
  ~JournalKeeper() override;

  // The editor now holds the bytes of the file at path (its full path) with
  // that identity, just loaded or saved; an empty path for a document with
  // no file, which is not journaled. The bytes are hashed meanwhile on
  // another thread, for the journal's header.
  void Follow(const std::string& path, const std::optional<FileIdentity>& identity);
  // Right after a load: edits that a journal for this file still holds are
  // offered back (shownName in the question). A journal that does not fit
  // the file is put aside, and said so.
  void OfferRecovery(const QString& shownName);
  // Before the bytes change: the hash of the bytes as loaded or saved must
  // be finished first.
  void BeforeEdit();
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
  void Flush();
  void TurnOff(const std::string& where);

  QWidget* Window;
  Editor& Ed;
  std::string DocumentPath;
  std::optional<FileIdentity> Identity;
  std::unique_ptr<JournalWriter> Writer;
  std::string WrittenJournal; // the journal file this document has, if any
  QTimer FlushTimer;
  bool Off = false;    // switched off for this document
  bool Warned = false; // the one warning has been shown

  // The hash of the bytes as loaded or saved, taken on another thread while
  // nothing changes them, so that the first key of a large document seldom
  // waits for it.
  std::thread Hasher;
  std::optional<BytesHash> LoadedHash;
};
