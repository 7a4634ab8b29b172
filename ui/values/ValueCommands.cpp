/*
 * Runs the Write value command. It opens a WriteValueDialog with a reader that shows the bytes at
 * the cursor as a value, then writes the dialog's request back at the cursor. WriteValue parses
 * the text and reports a range or format error in a box, returning false so the dialog stays open.
 * When the value is valid, it remembers the type for the next dialog and writes the bytes as one
 * step.
 */
#include "ValueCommands.h"

#include "Dialogs.h"
#include "DocumentWindow.h"
#include "Editor.h"
#include "Messages.h"
#include "Strings.h"
#include "ValueWriting.h"

#include <QMainWindow>
#include <algorithm>

ValueCommands::ValueCommands(DocumentWindow& window) : QObject(&window.Widget()), Window(window) {}

ValueCommands::~ValueCommands() = default;

bool ValueCommands::WriteValueWithDialog() {
  const Editor& ed = Window.Ed();
  const auto textAt = [&ed](ValueType type, ByteOrder order) {
    // The cursor counts nibbles, so nibble 9 is byte 4. An address equal to the length passes the
    // check and reads zero bytes.
    const int64_t at = ed.Doc().Cursor() / 2;
    if (at < 0 || at > ed.Doc().Bytes().Length())
      return QString(); // below the last line there are no bytes
    // A value is at most ten bytes: only those are read, without moving the gap.
    unsigned char bytes[16];
    // At most 16 bytes are read, fewer near the end. ValueText is handed the real count to judge
    // whether the type fits.
    const int64_t count = std::min<int64_t>(sizeof bytes, ed.Doc().Bytes().Length() - at);
    ed.Doc().Bytes().Read(at, count, bytes);
    return QString::fromStdString(ValueText(bytes, int32_t(count), type, order, ed.Drawing.DecimalSeparator));
  };
  WriteValueDialog dialog(&Window.Widget(), LastValueType, ed.Drawing.Order(), textAt,
                          [this](const WriteValueRequest& request) { return WriteValue(request); });
  return dialog.exec() == QDialog::Accepted;
}

bool ValueCommands::WriteValue(const WriteValueRequest& request) {
  Editor& ed = Window.Ed();
  QWidget* parent = &Window.Widget();
  const std::string text = request.Text.toStdString();
  const ValueBytes value = ParseValue(text, request.Type, request.Order, ed.Drawing.DecimalSeparator);
  const QString typeName = FmtMessage(TypeNameId(request.Type));
  if (value.Error == ValueError::OutOfRange) {
    const ValueRange range = RangeOf(request.Type, ed.Drawing.DecimalSeparator);
    ShowMessage(parent, BoxKind::Error,
                FmtMessage(MsgValueOutOfRange, {request.Text, typeName, QString::fromStdString(range.Lowest),
                                                QString::fromStdString(range.Highest)}));
    return false;
  }
  if (value.Error != ValueError::None) {
    ShowMessage(parent, BoxKind::Error, FmtMessage(MsgValueNotValid, {request.Text, typeName}));
    return false;
  }
  // The type is remembered once the value parses, even if the write then fails.
  LastValueType = request.Type;
  bool written = false;
  if (!TakeOutOfMemory(parent, [&] { written = ed.Doc().WriteBytes(value.Bytes.data(), value.Size); }))
    return false;
  // Below the last line no byte can be written: said so, never taken as done.
  if (!written)
    ShowMessage(parent, BoxKind::Error,
                FmtMessage(MsgAddressOutOfRange, QString::number(ed.Doc().Cursor() / 2, 16).toUpper()));
  return written;
}
