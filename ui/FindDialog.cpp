/*
 * Builds the Find dialog from the caller's FindChoices and hands each Find press to the caller's
 * callback. The pattern box, the Hex and Text buttons, the encoding list and the Ignore case box
 * are read back together by Request, which the caller can also call after exec to keep the choices
 * of a cancelled dialog. A successful search closes the dialog as accepted; a refused or unfound
 * one leaves it open. NameOf turns an encoding into the name shown in its list.
 */
#include "FindDialog.h"
#include "Messages.h"
#include "Strings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// Looks the encoding up in OfferedEncodings; one that is not offered gets an empty string.
QString NameOf(TextEncoding encoding) {
  for (const EncodingName& offered : OfferedEncodings)
    if (offered.Encoding == encoding)
      return QString::fromLatin1(offered.Name);
  return {};
}

FindDialog::FindDialog(QWidget* parent, const FindChoices& choices, std::function<bool(const FindRequest&)> find)
    : QDialog(parent), OnFind(std::move(find)) {
  setObjectName(QStringLiteral("FindDialog"));
  setWindowTitle(FmtMessage(MsgFindTitle));
  auto* grid = new QGridLayout(this);

  auto* patternLabel = new QLabel(FmtMessage(MsgFindPatternLabel), this);
  Pattern = new QComboBox(this);
  Pattern->setObjectName(QStringLiteral("Pattern"));
  Pattern->setEditable(true);
  Pattern->setInsertPolicy(QComboBox::NoInsert); // the history is kept by the caller, in its own order
  // Enter searches what was typed: no earlier pattern completes it unasked.
  Pattern->setCompleter(nullptr);
  Pattern->addItems(choices.Patterns);
  // Index -1 leaves the box empty when there is no history; otherwise it shows the first, most
  // recent pattern.
  Pattern->setCurrentIndex(choices.Patterns.isEmpty() ? -1 : 0);
  // Room for about forty zero digits in the dialog's font.
  Pattern->setMinimumWidth(Pattern->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 40);
  patternLabel->setBuddy(Pattern);
  grid->addWidget(patternLabel, 0, 0);
  grid->addWidget(Pattern, 0, 1, 1, 2);

  HexButton = new QRadioButton(FmtMessage(MsgFindHex), this);
  HexButton->setObjectName(QStringLiteral("Hex"));
  TextButton = new QRadioButton(FmtMessage(MsgFindText), this);
  TextButton->setObjectName(QStringLiteral("Text"));
  (choices.Hex ? HexButton : TextButton)->setChecked(true);
  grid->addWidget(HexButton, 1, 1);
  grid->addWidget(TextButton, 1, 2);

  auto* encodingLabel = new QLabel(FmtMessage(MsgFindEncodingLabel), this);
  Encoding = new QComboBox(this);
  Encoding->setObjectName(QStringLiteral("Encoding"));
  for (const EncodingName& offered : OfferedEncodings) {
    // The item's data holds the enum as an int, which Request reads back; an unoffered choice
    // leaves the first item current.
    Encoding->addItem(QString::fromLatin1(offered.Name), int(offered.Encoding));
    if (offered.Encoding == choices.Encoding)
      Encoding->setCurrentIndex(Encoding->count() - 1);
  }
  encodingLabel->setBuddy(Encoding);
  grid->addWidget(encodingLabel, 2, 0);
  grid->addWidget(Encoding, 2, 1, 1, 2);

  IgnoreCase = new QCheckBox(FmtMessage(MsgFindIgnoreCase), this);
  IgnoreCase->setObjectName(QStringLiteral("IgnoreCase"));
  IgnoreCase->setChecked(choices.IgnoreCase);
  grid->addWidget(IgnoreCase, 3, 1, 1, 2);

  auto* buttons = new QDialogButtonBox(this);
  // One role keeps the buttons in this order whatever the desktop's usual one.
  QPushButton* findButton = buttons->addButton(FmtMessage(MsgFindNextButton), QDialogButtonBox::ActionRole);
  QPushButton* cancelButton = buttons->addButton(FmtMessage(MsgButtonCancel), QDialogButtonBox::ActionRole);
  // Enter in the pattern box presses Find.
  findButton->setDefault(true);
  grid->addWidget(buttons, 4, 0, 1, 3);
  connect(findButton, &QPushButton::clicked, this, &FindDialog::Find);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(TextButton, &QRadioButton::toggled, this, &FindDialog::ShowTextChoices);
  // Called once here, so the enabled state matches the starting button before any toggle.
  ShowTextChoices();
  setFixedSize(sizeHint());

  Pattern->setFocus();
  // Typing replaces the proposed pattern rather than adding to it.
  Pattern->lineEdit()->selectAll();
}

// The encoding and the case only mean something for text.
void FindDialog::ShowTextChoices() {
  Encoding->setEnabled(TextButton->isChecked());
  IgnoreCase->setEnabled(TextButton->isChecked());
}

FindRequest FindDialog::Request() const {
  FindRequest request;
  request.Pattern = Pattern->currentText();
  request.Hex = HexButton->isChecked();
  request.Encoding = TextEncoding(Encoding->currentData().toInt());
  request.IgnoreCase = IgnoreCase->isChecked();
  return request;
}

// OnFind returning true ends exec as Accepted; false keeps the dialog open for another try.
void FindDialog::Find() {
  if (OnFind(Request()))
    accept();
  else
    Pattern->setFocus();
}
