#pragma once
// Write value (Ctrl+E): a number typed in a chosen type and byte order,
// written at the cursor as one undo step. The dialog's type stays for the
// rest of the run.

#include "ValueReadings.h"
#include "WriteValueDialog.h"

#include <QObject>

class DocumentWindow;

class ValueCommands : public QObject {
public:
  explicit ValueCommands(DocumentWindow& window);
  ~ValueCommands() override;

  bool WriteValueWithDialog();
  // What Enter in its dialog does: false leaves the dialog open.
  bool WriteValue(const WriteValueRequest& request);

private:
  DocumentWindow& Window;
  ValueType LastValueType = ValueType::Int32;
};
