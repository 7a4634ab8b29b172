#pragma once
// The file named on the command line, read while the window is being made.
// A gigabyte's read and the toolkit's start each keep one core busy for a
// few hundred milliseconds: side by side on a machine of two cores the
// first page comes as soon as the slower of them ends, not after both.
//
// The load is the one the window would make (LoadDocument), only started
// sooner; a change to the file after it is found as after any load.

#include "ByteArray.h"
#include "DocumentFile.h"
#include "FileIdentity.h"

#include <optional>
#include <string>

// Starts loading the file at path (absolute) on a thread of its own. Once.
void StartEarlyLoad(const std::string& path);

// The early load of path, waited for: its result, with bytes and identity
// set as LoadDocument sets them. Nothing when no early load of that path
// was started or it was taken already. What is never taken is dropped when
// the program ends.
std::optional<LoadResult> TakeEarlyLoad(const std::string& path, ByteArray& bytes, FileIdentity& identity);
