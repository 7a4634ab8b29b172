#pragma once
// The Write value dialog: a type, a value and a byte order. The field starts
// with the value the bytes at the cursor hold in the chosen type and order,
// and follows a new choice until the user types in it. Enter hands the
// request to the caller, who writes it and closes the dialog, or shows what
// is wrong and leaves it open.

#include "Strings.h"
#include "ValueWriting.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QRadioButton;

struct WriteValueRequest {
  ValueType Type = ValueType::Int32;
  ByteOrder Order = ByteOrder::LittleEndian;
  QString Text;
};

// The message number of a type's name, as the list shows it.
MessageId TypeNameId(ValueType type);

class WriteValueDialog : public QDialog {
public:
  // textAt: the value at the cursor in a type and order, empty where there
  // are not enough bytes. write: true when the value was written and the
  // dialog may close.
  WriteValueDialog(QWidget* parent, ValueType type, ByteOrder order,
                   std::function<QString(ValueType, ByteOrder)> textAt,
                   std::function<bool(const WriteValueRequest&)> write);
  WriteValueRequest Request() const;

private:
  void Write();
  void ShowValueAtCursor();

  QComboBox* Type;
  QLineEdit* Value;
  QRadioButton* LittleButton;
  QRadioButton* BigButton;
  QString Offered; // the text the field was last given, to tell whether the user typed
  std::function<QString(ValueType, ByteOrder)> TextAt;
  std::function<bool(const WriteValueRequest&)> OnWrite;
};
