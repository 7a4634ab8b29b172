#pragma once
// A file made in a folder without a name, and named only once it is
// complete, so that a program killed while writing it leaves nothing behind.
// Where the file system cannot make unnamed files it falls back to a hidden
// temporary name, removed again unless the file is named.

#include "FileHandle.h"

#include <string>

class NewFile {
public:
  // Makes the file in the open folder; on failure IsOpen() is false and
  // Error() holds errno. Created with mode 0666, so the umask applies.
  explicit NewFile(int folder);
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() { Discard(); }

  bool IsOpen() const { return File.IsOpen(); }
  int Fd() const { return File.Get(); }
  int Error() const { return Errno; }

  // Gives the file its name in the folder, atomically replacing a file of
  // that name. False, with errno set, when it cannot.
  bool ReplaceAs(const std::string& name);
  // Gives the file a name that no file has yet; false, with errno set (EEXIST
  // when the name is taken), when it cannot.
  bool NameAs(const std::string& name);
  // Removes the file unless it has been named; closes it either way.
  void Discard();

private:
  // A hidden temporary name for the file: its own with the fallback, or a
  // fresh link to the unnamed one.
  bool LinkTemporary();

  int Folder;
  FileHandle File;
  int Errno = 0;
  bool Unnamed = false;
  bool Named = false;
  std::string Temporary; // the hidden name the file has in the folder, if any
};

// Tests switch unnamed files off to try the fallback; true restores them.
void SetUnnamedFilesAllowed(bool allowed);
