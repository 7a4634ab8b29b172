#include "WriteValueDialog.h"

#include "Strings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString Text(MessageId id) { return QString::fromUtf8(LoadStr(id)); }

} // namespace

// This relies on the messages from MsgTypeInt8 onward following ValueType's order: type 2 gets
// MsgTypeInt8 + 2.
MessageId TypeNameId(ValueType type) { return MessageId(MsgTypeInt8 + int(type)); }

WriteValueDialog::WriteValueDialog(QWidget* parent, ValueType type, ByteOrder order,
                                   std::function<QString(ValueType, ByteOrder)> textAt,
                                   std::function<bool(const WriteValueRequest&)> write)
    : QDialog(parent), TextAt(std::move(textAt)), OnWrite(std::move(write)) {
  setObjectName(QStringLiteral("WriteValueDialog"));
  setWindowTitle(Text(MsgWriteValueCaption));
  auto* grid = new QGridLayout(this);

  auto* typeLabel = new QLabel(Text(MsgValueTypeLabel), this);
  Type = new QComboBox(this);
  Type->setObjectName(QStringLiteral("Type"));
  // Each item stores its type number as data, and Request reads that. setCurrentIndex(int(type))
  // below still relies on the list being in type order.
  for (int t = 0; t < ValueTypeCount; ++t)
    Type->addItem(Text(TypeNameId(ValueType(t))), t);
  Type->setCurrentIndex(int(type));
  typeLabel->setBuddy(Type);
  grid->addWidget(typeLabel, 0, 0);
  grid->addWidget(Type, 0, 1, 1, 2);

  auto* valueLabel = new QLabel(Text(MsgValueLabel), this);
  Value = new QLineEdit(this);
  Value->setObjectName(QStringLiteral("Value"));
  // The field is wide enough for 28 zero digits.
  Value->setMinimumWidth(Value->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 28);
  valueLabel->setBuddy(Value);
  grid->addWidget(valueLabel, 1, 0);
  grid->addWidget(Value, 1, 1, 1, 2);

  LittleButton = new QRadioButton(Text(MsgLittleEndianChoice), this);
  LittleButton->setObjectName(QStringLiteral("LittleEndian"));
  BigButton = new QRadioButton(Text(MsgBigEndianChoice), this);
  BigButton->setObjectName(QStringLiteral("BigEndian"));
  (order == ByteOrder::BigEndian ? BigButton : LittleButton)->setChecked(true);
  grid->addWidget(LittleButton, 2, 1);
  grid->addWidget(BigButton, 2, 2);

  auto* buttons = new QDialogButtonBox(this);
  // One role keeps the buttons in this order whatever the desktop's usual one.
  QPushButton* writeButton = buttons->addButton(Text(MsgWriteButton), QDialogButtonBox::ActionRole);
  QPushButton* cancelButton = buttons->addButton(Text(MsgCancelButton), QDialogButtonBox::ActionRole);
  writeButton->setDefault(true);
  grid->addWidget(buttons, 3, 0, 1, 3);
  connect(writeButton, &QPushButton::clicked, this, &WriteValueDialog::Write);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(Type, &QComboBox::currentIndexChanged, this, &WriteValueDialog::ShowValueAtCursor);
  // Only BigButton is connected: the two buttons are exclusive, so checking either toggles it.
  connect(BigButton, &QRadioButton::toggled, this, &WriteValueDialog::ShowValueAtCursor);
  // Offered and the field are both empty here, so this first call always fills the field.
  ShowValueAtCursor();
  // The size is fixed once the first value is in, so later text never resizes the dialog.
  setFixedSize(sizeHint());
  Value->setFocus();
}

// The field follows the choices while it holds what it was given; what the
// user typed stays.
void WriteValueDialog::ShowValueAtCursor() {
  // Any difference from the offered text means the user typed. If typing "123" over "12" is then
  // trimmed back to "12", the field follows the choices again.
  if (Value->text() != Offered)
    return;
  const WriteValueRequest request = Request();
  Offered = TextAt(request.Type, request.Order);
  Value->setText(Offered);
  Value->selectAll(); // focus stays where it is: the type list may be stepped through with the arrows
}

WriteValueRequest WriteValueDialog::Request() const {
  return {ValueType(Type->currentData().toInt()),
          BigButton->isChecked() ? ByteOrder::BigEndian : ByteOrder::LittleEndian, Value->text()};
}

void WriteValueDialog::Write() {
  // On false the writer has already shown what is wrong; the field is selected again for retyping.
  if (OnWrite(Request())) {
    accept();
    return;
  }
  Value->setFocus();
  Value->selectAll();
}
