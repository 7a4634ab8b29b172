#pragma once
// What a journal left in the state folder means for a file just loaded:
// nothing to do, edits to offer back, edits that are already in the file, or
// edits made on other bytes.

#include "ContentHash.h"
#include "FileIdentity.h"
#include "JournalReader.h"

#include <functional>
#include <optional>
#include <string>

enum class JournalVerdict {
  None,       // no journal, one that another window is writing, or a folder others could change
  Remove,     // one that never held an edit, or whose edits a save already put in the file
  Offer,      // made on the bytes just loaded, by the same file as it is on disk
  OfferMoved, // made on the bytes just loaded, though the file's date or identity changed since
  SetAside,   // made on other bytes, or not readable as a journal: never applied
};

struct JournalFinding {
  JournalVerdict Verdict = JournalVerdict::None;
  std::string Path;     // the journal's
  JournalReader Reader; // Offer and OfferMoved: opened at its first record
};

// Looks at the journal for the document at documentPath (its full path) in
// the state folder at folder. loadedHash gives the hash of the bytes just
// loaded, and is asked only when there is a journal to judge.
JournalFinding FindJournal(const std::string& folder, const std::string& documentPath, const FileIdentity& onDisk,
                           const std::function<std::optional<BytesHash>()>& loadedHash);
