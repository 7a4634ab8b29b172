#pragma once
// The clipboard's formats, as Copy offers them and Paste reads them.

#include <QString>

// The raw bytes; other programs offer this too.
inline QString RawClipboardFormat() { return QStringLiteral("application/octet-stream"); }
inline QString TextClipboardFormat() { return QStringLiteral("text/plain"); }
// Beside the raw bytes when Kelvane copied them: its own raw form wins a
// paste over the text form even in the character pane, where another
// program's text is taken as text.
inline QString OwnClipboardFormat() { return QStringLiteral("application/x-kelvane-bytes"); }
