#pragma once
// Files dropped on the window from a file manager.

#include <string>
#include <vector>

class QMimeData;

// The local files a drop carries, in the order given, as the bytes of their
// names; other URLs are ignored.
std::vector<std::string> GetDroppedFiles(const QMimeData& drop);
