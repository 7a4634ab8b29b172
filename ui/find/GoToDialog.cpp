/*
 * Builds the Go to dialog: a field holding the last address, then OK and Cancel. OK, which Enter
 * reaches as the default button, passes the field's text to the caller's handler. The dialog
 * closes only when the handler returns true; otherwise it stays open with the focus back in the
 * field.
 */
#include "GoToDialog.h"
#include "Messages.h"
#include "Strings.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

GoToDialog::GoToDialog(QWidget* parent, const QString& lastAddress, std::function<bool(const QString&)> go)
    : QDialog(parent), OnGo(std::move(go)) {
  setObjectName(QStringLiteral("GoToDialog"));
  setWindowTitle(FmtMessage(MsgGoToTitle));
  auto* rows = new QVBoxLayout(this);
  auto* label = new QLabel(FmtMessage(MsgGoToAddressLabel), this);
  Address = new QLineEdit(lastAddress, this);
  Address->setObjectName(QStringLiteral("Address"));
  // Wide enough for 24 zero digits, so a long address fits without scrolling.
  Address->setMinimumWidth(Address->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 24);
  label->setBuddy(Address);
  rows->addWidget(label);
  rows->addWidget(Address);
  auto* buttons = new QDialogButtonBox(this);
  // One role keeps the buttons in this order whatever the desktop's usual one.
  QPushButton* ok = buttons->addButton(FmtMessage(MsgButtonOk), QDialogButtonBox::ActionRole);
  QPushButton* cancel = buttons->addButton(FmtMessage(MsgButtonCancel), QDialogButtonBox::ActionRole);
  ok->setDefault(true);
  rows->addWidget(buttons);
  connect(ok, &QPushButton::clicked, this, &GoToDialog::Go);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Fixed at the size the layout asks for, so the dialog cannot be resized.
  setFixedSize(sizeHint());
  // The last address, ready to be typed over.
  Address->setFocus();
  Address->selectAll();
}

void GoToDialog::Go() {
  if (OnGo(Address->text()))
    accept();
  else
    Address->setFocus();
}
