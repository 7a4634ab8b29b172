#pragma once
// The Go to dialog: one field for an address. Enter hands the text to the
// caller, who moves the cursor and closes the dialog, or shows what is
// wrong and leaves it open.

#include <QDialog>
#include <functional>

class QLineEdit;

class GoToDialog : public QDialog {
public:
  // go: true when the address was taken and the dialog may close.
  GoToDialog(QWidget* parent, const QString& lastAddress, std::function<bool(const QString&)> go);

private:
  void Go();

  QLineEdit* Address;
  std::function<bool(const QString&)> OnGo;
};
