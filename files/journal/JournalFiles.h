#pragma once
// Where journals live and what can be done to one as a whole. A document
// with a file name and unsaved edits has its journal in the state folder,
// named from its full path: the base name, made safe and short, for the people who look
// there, and a hash of the whole path, which tells documents of the same
// name apart. The header inside holds the path itself, so the rare two paths
// with the same name are still told apart.

#include <string>

// The journal for the document at documentPath (its full path) in folder.
std::string JournalPathFor(const std::string& folder, const std::string& documentPath);

// Whether a window (of this process or another) is writing the journal at
// journalPath now. Such a journal is no one else's to replay or remove. A
// writer that was killed holds nothing.
bool JournalInUse(const std::string& journalPath);

// Renames a journal (or whatever stands at its name, never followed) that no longer fits its file with a ".stale"
// suffix (or
// ".2.stale", ".3.stale" ... when older ones are there), out of the way of a
// new journal but kept. Returns the new path, or empty on failure.
// Only in a private folder (see StateFolder.h).
std::string SetJournalAside(const std::string& journalPath);
// The same for the journal called name in an open folder; the new name.
std::string SetJournalAside(int folder, const std::string& name);

// A complete copy of the journal under a ".stale" name beside it, before a
// replay that stopped early goes on writing the journal from there and cuts
// off what it could not apply. The copy's path, or empty.
std::string CopyJournalAside(const std::string& journalPath);

// Deletes the journal, unless another window is writing it; true when it is
// gone (or was never there).
bool RemoveJournal(const std::string& journalPath);
