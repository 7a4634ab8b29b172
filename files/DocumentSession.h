#pragma once
// A document's life on disk: which file it is, what that file was when last
// loaded or saved, and the journal of its unsaved edits, kept in the order
// that loading, saving, saving under another name and closing require. The
// window asks and shows; every decision about the file and the journal is
// made here, without a toolkit.

#include "ContentHash.h"
#include "DocumentFile.h"
#include "EditJournal.h"
#include "FileIdentity.h"

#include <optional>
#include <string>

class Document;

// What a journal left by an earlier run asks of the user after a load.
enum class LeftEdits {
  None,       // nothing to ask (none, or one needing no question, already removed)
  Offer,      // edits made on these bytes: bring them back?
  OfferMoved, // the same, for a file whose date or identity changed since
  SetAside,   // edits made on other bytes: put aside, and the user told where
};

class DocumentSession {
public:
  DocumentSession(Document& document, JournalHost& host);

  // The file as the user named it (for captions and messages) and its
  // absolute path (where saves go); both empty for a document with no file.
  const std::string& Name() const { return FileName; }
  const std::string& Path() const { return FilePath; }
  EditJournal& Journal() { return Journal_; }

  // Loads the file named name at path (its absolute form) into the document
  // and starts following it; on failure nothing changes.
  LoadResult Load(const std::string& name, const std::string& path);
  // Right after a load: a journal the file left. SetAside has already been
  // done; AsideAt() names where it went.
  LeftEdits FindLeftEdits();
  const std::string& AsideAt() const { return Aside; }
  // The user's answer to Offer: Yes brings the edits back (true when all of
  // them came, false when the journal was damaged part-way), No drops them.
  // Without an answer nothing is done, and the question comes again next time.
  bool TakeLeftEdits();
  void DropLeftEdits();

  // What the file on disk is now when another program replaced or rewrote
  // it since it was loaded or saved; nothing when it is as it was, removed
  // (a removed file is simply made again), or the document has no file.
  std::optional<FileIdentity> ChangeOnDisk() const;
  // Loads the file afresh in place of the document, whose unsaved edits go
  // with their journal; on failure nothing changes.
  LoadResult Reload();
  // Writes the document to its file, or to another file named name at path,
  // which it then is. The document is saved, and the journal starts anew,
  // only when the outcome is Saved.
  SaveOutcome Save();
  SaveOutcome SaveAs(const std::string& name, const std::string& path);
  // Writes some bytes (a selection) to another file at path by the same
  // safe save; the document keeps its file, its bytes, its modified state
  // and what it knows of its file on disk. The document's own file, under
  // whatever name or link leads to it, is Refused untouched.
  SaveOutcome SaveSelection(const std::string& path, const unsigned char* bytes, size_t length);
  // Whether path leads to the file the document was loaded from or saved to
  // (the same file on disk, also when it was renamed since, or the same path
  // however spelt when it is not there now).
  bool IsOwnFile(const std::string& path) const;
  // The edits are saved or dropped: the journal goes, the document is emptied,
  // and the document has no file any more.
  void Close();

private:
  LoadResult LoadFrom(const std::string& path);
  SaveOutcome Write(const std::string& path);
  SaveOutcome SaveCopy(const std::string& path, const unsigned char* bytes, size_t length);
  void Follow(const std::string& name, const std::string& path);

  Document& Doc;
  EditJournal Journal_;
  std::string FileName;
  std::string FilePath;
  std::optional<FileIdentity> DiskIdentity; // the file as last loaded or saved
  BytesHash SavedHash;                      // of the bytes the last save wrote
  JournalFinding Found;                     // between FindLeftEdits and the answer
  std::string Aside;
};
