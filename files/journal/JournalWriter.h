#pragma once
// Writes a document's journal: a header naming the bytes it starts from,
// then one record for every step made, undone or redone.
//
// Append only adds the event to memory, cheap enough for every key; Flush
// writes what has gathered and waits for it to reach the disk, and is meant
// to run from a timer, not once a key. A step's bytes are written from the
// step's own change, which the event shares, never copied; a record larger
// than TornTailLimit is written on its own with one sync. Append may be called while a Flush is
// running on another thread; only one Flush or Remove runs at a time. A
// journal that fails to write is switched off: it takes no more events and
// every Flush reports false; the file keeps what reached it.
//
// While a window writes its journal it holds a lock on it (released also
// when the process is killed), so a second window on the same file neither
// replaces it nor offers to replay it.

#include "ContentHash.h"
#include "EditStep.h"
#include "FileHandle.h"
#include "FileIdentity.h"
#include "JournalFormat.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

class JournalWriter {
public:
  JournalWriter() = default;
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;
  // Closes the file and keeps it: only Remove deletes a journal.
  ~JournalWriter() = default;

  // Starts a journal at journalPath for the document at documentPath (its
  // full path), loaded from the file with that identity. A journal that lies
  // there unused is set aside as ".stale", never cut short. The header, and so any record, is written by
  // the first Flush after SetLoadedHash. False, with the writer off, when
  // the file cannot be made or another window holds it.
  bool Create(const std::string& journalPath, const std::string& documentPath, const FileIdentity& identity);
  // The hash of the bytes as loaded, which completes the header.
  void SetLoadedHash(const BytesHash& hash);

  // Goes on with a journal that was replayed: its first records (the
  // recordBytes after the header) are kept and anything after them (a torn
  // or unreplayable tail) is cut off. replayed: the history the replay
  // rebuilt, which the records that follow build on. False, with the writer
  // off, when the file cannot be opened, another window holds it, or its
  // header is not this one. A journal of an earlier format goes on in it.
  bool Resume(const std::string& journalPath, const JournalHeader& header, int64_t records, int64_t recordBytes,
              ReplayedHistory replayed = ReplayedHistory());

  // Throws std::bad_alloc (an undo whose bytes must be kept, see Lasting, or
  // a fill's bytes written out for a journal of an earlier format).
  void Append(const HistoryEvent& event);
  // Notes that a save is about to name a file holding bytes with this hash.
  void AppendSaved(const BytesHash& saved);
  // Writes the events gathered since the last Flush (and the header the
  // first time) and waits for them to reach the disk. True when all of it
  // did, or when there was nothing to write.
  bool Flush();

  // Deletes the journal: after a save, or when the document is closed or
  // its edits discarded. True when it is gone.
  bool Remove();

  // Created or resumed, and nothing has failed since.
  bool IsOn() const { return On; }
  const std::string& Path() const { return JournalPath; }

private:
  bool OpenLocked(const std::string& journalPath, bool create);
  bool StillNamed() const;
  struct Splice { // bytes written from where they are, at an offset of the encoded bytes
    size_t At;
    const unsigned char* Bytes;
    size_t Size;
  };
  bool WriteAndSync(const std::vector<unsigned char>& encoded, size_t from, size_t to,
                    const std::vector<Splice>& splices, size_t& nextSplice);
  void SwitchOff();

  mutable std::mutex PendingLock; // Append's side
  struct PendingEvent {
    HistoryEvent Event;
    bool BytesFromHistory;
  };
  using PendingRecord = std::variant<PendingEvent, BytesHash>;
  std::vector<PendingRecord> Pending;
  ReplayedHistory Replayed; // as a replay of the records appended so far rebuilds it
  // The format of the journal's header, whose records are written as that
  // format has them: an earlier version's journal, resumed, stays readable
  // by that version. Set and read on the editor's thread only.
  uint32_t Format = JournalFormatVersion;
  std::vector<unsigned char> Header; // encoded, once the hash is known
  std::atomic<bool> On{false};

  std::mutex FileLock; // Flush's side
  FileHandle Folder;   // the journal's folder, which every name is taken in
  FileHandle File;
  std::string Name; // in Folder
  std::string JournalPath;
  std::string DocumentPath;
  FileIdentity Identity;
  std::atomic<bool> HeaderWritten{false};
  bool FolderSynced = false;
  int64_t WrittenBytes = 0;
  uint64_t NextRecord = 0;
};
