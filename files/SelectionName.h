#pragma once
// Where a saved selection goes unless the user says otherwise: a name of
// its own beside the document's file, never the file itself.

#include <string>

// "NAME-selection.bin" in the folder of path, NAME being path's name
// without its last extension (a leading dot starts no extension); when that
// name is taken (by anything, a dangling link too), "NAME-selection-2.bin",
// "-3" and so on.
std::string FreeSelectionName(const std::string& path);
