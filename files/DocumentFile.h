#pragma once
// Reading a whole file into the document and writing it back, with POSIX
// calls and no toolkit.

#include "AutoList.h"

#include <cstddef>
#include <string>
#include <sys/types.h>

enum class LoadResult { Loaded, CannotOpen, OutOfMemory };

// Reads the file at path whole into an empty buffer. Only regular files are
// read, and opening never blocks (a FIFO is refused, not waited on). A file of
// 2 GiB or more is refused as OutOfMemory before anything is allocated. Every
// byte must arrive: a short read is CannotOpen. On failure the buffer is
// empty and unallocated again. A 0-byte file loads without allocating.
LoadResult LoadDocument(const std::string& path, AutoList& buffer);

enum class SaveResult { Saved, CannotCreate, WriteFailed };

// Writes length bytes to path so that a failure leaves the old file as it
// was: the bytes go to a new file beside it, which takes the old file's
// permission bits and owner, reaches the disk, and is renamed over the name.
// A symbolic link is followed to its target. Where a rename would change what
// the file is (not a regular file, more than one hard link), the folder takes
// no new file or the name cannot be replaced, the file is written in place
// instead. CannotCreate: the
// file cannot be created or may not be written; WriteFailed: it could, but
// the bytes did not all reach it.
SaveResult SaveDocument(const std::string& path, const unsigned char* data, size_t length);

// Tests replace write(2) to fail part-way; nullptr restores it.
using WriteFunction = ssize_t (*)(int fd, const void* data, size_t count);
void SetWriteFunction(WriteFunction write);
