#pragma once
// Reading a whole file into the document and writing it back, with POSIX
// calls and no toolkit.

#include "ByteArray.h"
#include "FileIdentity.h"
#include "FileIo.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>

enum class LoadResult { Loaded, CannotOpen, TooLarge, OutOfMemory };

// Reads the file at path whole into an empty buffer. Only regular files are
// read, and opening never blocks (a FIFO is refused, not waited on). A file of
// 2 GiB or more is refused as TooLarge before anything is allocated. Every
// byte must arrive: a short read is CannotOpen. On failure the buffer is
// empty and unallocated again. A 0-byte file loads without allocating.
// identity, when given, receives the identity of the file that was read.
LoadResult LoadDocument(const std::string& path, ByteArray& buffer, FileIdentity* identity = nullptr);

enum class SaveResult {
  Saved,
  Refused,          // nothing was written: the file may not be written, or cannot be made or reached there
  WriteFailed,      // the bytes did not all arrive, and the file is as it was
  CannotKeepCopy,   // it had to be written in place, and no copy of the old bytes could be made: untouched
  NotRestored,      // written in place, failed, and the old bytes could not be put back: Copy holds them
  PartlyWritten,    // a device or other special file that failed part-way: what it holds now is unknown
  UnresolvableLink, // a symbolic link whose target cannot be made out: the link is untouched
};

struct SaveOutcome {
  SaveOutcome(SaveResult result, std::string copy = {}, std::optional<FileIdentity> identity = {})
      : Result(result), Copy(std::move(copy)), Identity(identity) {}
  SaveResult Result;
  std::string Copy; // NotRestored: where the old bytes are
  // The identity of the file after the attempt, when it was written to: the
  // saved file, or the old one with its bytes put back.
  std::optional<FileIdentity> Identity;
};

// Writes length bytes to path so that a failure leaves the old file as it
// was: the bytes go to a new, unnamed file beside it, which takes the old
// file's permission bits and owner, reaches the disk, and only then gets a
// name and replaces the old one. A symbolic link is followed to its target.
// Where the file cannot be replaced (more than one hard link, a folder that
// takes no new file, a name that cannot be replaced, an owner the new file
// cannot take), it is written in place after a complete copy of its old bytes
// has reached the disk, beside it or in the state folder; a failed write puts
// them back, and the copy is removed once it is not needed. Devices and other
// special files are written in place as they are.
//
// The bytes are the runs one after the other. beforeShown, when given, is
// called once at the last moment before the new bytes can be seen at path:
// a new file is then complete and on the disk, without its name yet; a file
// written in place has its copy of the old bytes on the disk, and nothing of
// it has changed yet. It is not called when the save stops before that.
SaveOutcome SaveDocument(const std::string& path, ByteRuns runs, const std::function<void()>& beforeShown = {});
// A large file that a save replaced is freed on a thread of its own, a second
// after the save returns. Waits until every such file is freed: for benchmarks,
// which must not time that work as part of what comes next.
void WaitForReplacedFiles();

inline SaveOutcome SaveDocument(const std::string& path, const unsigned char* data, size_t length) {
  const ByteRun run(data, length);
  return SaveDocument(path, ByteRuns(&run, 1));
}
