#pragma once
// The folder where the program keeps what must outlive a run: copies of old
// bytes taken before a file is written in place, and journals of unsaved
// edits. $XDG_STATE_HOME/kelvane, or ~/.local/state/kelvane when that is
// unset or not an absolute path.

#include <string>

// The folder's path; empty when neither XDG_STATE_HOME nor HOME gives one.
std::string StateFolderPath();

// The folder, created (with its parents, private to the user) when missing;
// empty when it cannot be had.
std::string EnsureStateFolder();
