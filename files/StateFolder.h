#pragma once
// The folder where the program keeps what must outlive a run: copies of old
// bytes taken before a file is written in place, and journals of unsaved
// edits. $XDG_STATE_HOME/kelvane, or ~/.local/state/kelvane when that is
// unset or not an absolute path.
//
// What is written there is written through a descriptor of the folder, and
// only into a folder that no one but the user can change: another user who
// could plant a link there could make the program write over a file of the
// user's.

#include "FileHandle.h"

#include <string>

// The folder's path; empty when neither XDG_STATE_HOME nor HOME gives one.
std::string StateFolderPath();

// The folder opened, created first (with its parents, mode 0700) when
// missing. Closed when it cannot be had or is not private (see below).
FileHandle OpenStateFolder();

// Opens the folder at path, not through a link at its last step, provided it
// is private: owned by the user and writable by no one else. Closed otherwise.
FileHandle OpenPrivateFolder(const std::string& path);

// Whether an open file is a regular file of the user's own with no other
// name: the only kind the program writes over or cuts short for itself.
bool IsOwnPlainFile(int fd);
