#pragma once
// File names are bytes; people read text. Names are kept as bytes and turned
// into text only to be shown.

#include <QString>
#include <string>

// A name as text for captions and messages; bytes that are not UTF-8 show
// as U+FFFD.
QString DisplayName(const std::string& name);

// A name relative to the current folder made absolute, so that saves reach
// the same file after the current folder changed. Leading "./" and "../"
// are resolved against the current folder, which the system gives without
// symbolic links, so that a dialog can show the folder itself.
std::string AbsolutePath(const std::string& name);

// The bytes of a name chosen in a file dialog, which hands back text. The
// name proposed to the dialog comes back as its own bytes; a name holding
// U+FFFD is matched, folder by folder, against the names on disk that show
// that way, preferring the one whose bytes are that very text.
std::string NameBytes(const QString& chosen, const std::string& proposal);
