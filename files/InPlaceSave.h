#pragma once
// Writing over a file's own bytes, for files that cannot be replaced by a
// new one: a copy of the old bytes comes first, so that a failure, a full
// disk or a kill part-way never costs what the file held.

#include "DocumentFile.h"

#include <string>
#include <sys/stat.h>

// Writes a regular file in place. folder is an open descriptor of the folder
// at folderPath that holds name; old is what stat said of the file.
// beforeShown, if any, is called once the copy is on the disk, before the
// first byte is written over.
SaveOutcome SaveInPlace(int folder, const std::string& folderPath, const std::string& name, const struct stat& old,
                        ByteRuns runs, const std::function<void()>& beforeShown);

// Writes a device, a pipe or another special file as it is: no copy can be
// taken, and it is not cut to length. beforeShown, if any, is called before
// the first byte is written.
SaveOutcome WriteSpecialFile(int folder, const std::string& name, ByteRuns runs,
                             const std::function<void()>& beforeShown);
