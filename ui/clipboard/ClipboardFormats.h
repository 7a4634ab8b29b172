#pragma once
// The clipboard's formats, as Copy offers them and Paste reads them.

#include <QString>
#include <optional>
#include <vector>

class QWidget;

// The raw bytes; other programs offer this too.
inline QString RawClipboardFormat() { return QStringLiteral("application/octet-stream"); }
inline QString TextClipboardFormat() { return QStringLiteral("text/plain"); }
// Beside the raw bytes when Kelvane copied them: its own raw form wins a
// paste over the text form even in the character pane, where another
// program's text is taken as text.
inline QString OwnClipboardFormat() { return QStringLiteral("application/x-kelvane-bytes"); }

// The bytes of clipboard text read as hexadecimal pairs; nothing, after a
// box that says what is wrong (quoting a refused character), when it is not.
std::optional<std::vector<unsigned char>> HexTextBytes(QWidget* parent, const QString& text);
