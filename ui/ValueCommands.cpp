// Write value: a number typed in a chosen type and byte order, written at
// the cursor as one undo step.
#include "Main.h"

#include "Dialogs.h"
#include "Messages.h"
#include "Strings.h"
#include "ValueWriting.h"

#include <QLabel>
#include <algorithm>

bool TFormMain::WriteValueWithDialog() {
  const auto textAt = [this](ValueType type, ByteOrder order) {
    const int64_t at = Editor_.Cursor / 2;
    if (at < 0 || at > Editor_.Buffer.Length())
      return QString(); // below the last line there are no bytes
    // A value is at most ten bytes: only those are read, without moving the gap.
    unsigned char bytes[16];
    const int64_t count = std::min<int64_t>(sizeof bytes, Editor_.Buffer.Length() - at);
    Editor_.Buffer.Read(at, count, bytes);
    return QString::fromStdString(ValueText(bytes, int32_t(count), type, order, Editor_.DecimalSeparator));
  };
  WriteValueDialog dialog(this, LastValueType, Editor_.Order, textAt,
                          [this](const WriteValueRequest& request) { return WriteValue(request); });
  return dialog.exec() == QDialog::Accepted;
}

bool TFormMain::WriteValue(const WriteValueRequest& request) {
  const std::string text = request.Text.toStdString();
  const ValueBytes value = ParseValue(text, request.Type, request.Order, Editor_.DecimalSeparator);
  const QString typeName = FmtMessage(TypeNameId(request.Type));
  if (value.Error == ValueError::OutOfRange) {
    const ValueRange range = RangeOf(request.Type, Editor_.DecimalSeparator);
    ShowMessage(this, BoxKind::Error,
                FmtMessage(MsgValueOutOfRange, {request.Text, typeName, QString::fromStdString(range.Lowest),
                                                QString::fromStdString(range.Highest)}));
    return false;
  }
  if (value.Error != ValueError::None) {
    ShowMessage(this, BoxKind::Error, FmtMessage(MsgValueNotValid, {request.Text, typeName}));
    return false;
  }
  LastValueType = request.Type;
  bool outOfMemory = true, written = false;
  TakeOutOfMemory([&] {
    written = Editor_.WriteBytes(value.Bytes.data(), value.Size);
    outOfMemory = false;
  });
  // Below the last line no byte can be written: said so, never taken as done.
  if (!outOfMemory && !written)
    ShowMessage(this, BoxKind::Error,
                FmtMessage(MsgAddressOutOfRange, QString::number(Editor_.Cursor / 2, 16).toUpper()));
  return !outOfMemory && written;
}

namespace {

// What each panel reads, in panel order: the integers both ways, the floats.
QString PanelReading(int panel) {
  static constexpr ValueType Types[PanelCount] = {ValueType::Int8,    ValueType::Int16,   ValueType::Int32,
                                                  ValueType::Float32, ValueType::Float64, ValueType::Float80};
  const QString name = FmtMessage(TypeNameId(Types[panel]));
  return panel < 3 ? FmtMessage(MsgIntegerReading, name) : name;
}

} // namespace

void TFormMain::SetByteOrder(ByteOrder order) {
  Editor_.SetByteOrder(order);
  const QString orderName = FmtMessage(order == ByteOrder::BigEndian ? MsgBigEndian : MsgLittleEndian);
  for (int panel = 0; panel < PanelCount; ++panel)
    Panels[size_t(panel)]->setToolTip(FmtMessage(MsgPanelTip, {PanelReading(panel), orderName}));
  // Short on the tool bar, where the selection's line needs the room; whole
  // in the tip.
  ByteOrderLabel->setText(FmtMessage(order == ByteOrder::BigEndian ? MsgBigEndianShort : MsgLittleEndianShort));
  ByteOrderLabel->setToolTip(orderName + QStringLiteral(": ") + FmtMessage(MsgByteOrderTip));
}
