/*
 * Builds one dialog for both Find and Replace: given ReplaceHandlers it adds a replacement field
 * and Replace and Replace All buttons, and Cancel becomes Close. Each button reads the fields
 * through Request and hands them to a handler from the caller. In Find mode a true result from
 * OnFind accepts the dialog and a false one returns focus to the pattern; in Replace mode the
 * dialog stays open whatever a handler returns. The choices passed in fill the histories, the
 * mode, the encoding and the case box.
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

QString NameOf(TextEncoding encoding) {
  // An encoding that is not offered gives an empty name.
  for (const EncodingName& offered : OfferedEncodings)
    if (offered.Encoding == encoding)
      return QString::fromLatin1(offered.Name);
  return {};
}

namespace {

// An editable combo box of this run's earlier entries, the latest shown.
QComboBox* HistoryBox(QWidget* parent, const char* name, const QStringList& entries) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert); // the history is kept by the caller, in its own order
  // Enter searches what was typed: no earlier entry completes it unasked.
  box->setCompleter(nullptr);
  box->addItems(entries);
  // With no history the field starts empty; otherwise it shows the latest entry, which the caller
  // keeps first.
  box->setCurrentIndex(entries.isEmpty() ? -1 : 0);
  // Wide enough for about forty digits of the current font.
  box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 40);
  return box;
}

} // namespace

FindDialog::FindDialog(QWidget* parent, const FindChoices& choices, std::function<bool(const FindRequest&)> find,
                       const ReplaceHandlers* replace)
    : QDialog(parent), OnFind(std::move(find)), Replacing(replace != nullptr) {
  // The handlers are copied, so the caller's struct need not outlive the constructor.
  if (replace)
    OnReplace = *replace;
  setObjectName(QLatin1String(Replacing ? "ReplaceDialog" : "FindDialog"));
  setWindowTitle(FmtMessage(Replacing ? MsgReplaceTitle : MsgFindTitle));
  auto* grid = new QGridLayout(this);
  int row = 0;

  auto* patternLabel = new QLabel(FmtMessage(MsgFindPatternLabel), this);
  Pattern = HistoryBox(this, "Pattern", choices.Patterns);
  patternLabel->setBuddy(Pattern);
  grid->addWidget(patternLabel, row, 0);
  grid->addWidget(Pattern, row++, 1, 1, 2);

  if (Replacing) {
    auto* replacementLabel = new QLabel(FmtMessage(MsgReplaceWithLabel), this);
    Replacement = HistoryBox(this, "Replacement", choices.Replacements);
    replacementLabel->setBuddy(Replacement);
    grid->addWidget(replacementLabel, row, 0);
    grid->addWidget(Replacement, row++, 1, 1, 2);
  }

  HexButton = new QRadioButton(FmtMessage(MsgFindHex), this);
  HexButton->setObjectName(QStringLiteral("Hex"));
  TextButton = new QRadioButton(FmtMessage(MsgFindText), this);
  TextButton->setObjectName(QStringLiteral("Text"));
  (choices.Hex ? HexButton : TextButton)->setChecked(true);
  grid->addWidget(HexButton, row, 1);
  grid->addWidget(TextButton, row++, 2);

  auto* encodingLabel = new QLabel(FmtMessage(MsgFindEncodingLabel), this);
  Encoding = new QComboBox(this);
  Encoding->setObjectName(QStringLiteral("Encoding"));
  for (const EncodingName& offered : OfferedEncodings) {
    // The item data holds the enum as an int, which Request reads back.
    Encoding->addItem(QString::fromLatin1(offered.Name), int(offered.Encoding));
    // An encoding that is not offered leaves the first item, which QComboBox makes current when it
    // is added.
    if (offered.Encoding == choices.Encoding)
      Encoding->setCurrentIndex(Encoding->count() - 1);
  }
  encodingLabel->setBuddy(Encoding);
  grid->addWidget(encodingLabel, row, 0);
  grid->addWidget(Encoding, row++, 1, 1, 2);

  IgnoreCase = new QCheckBox(FmtMessage(MsgFindIgnoreCase), this);
  IgnoreCase->setObjectName(QStringLiteral("IgnoreCase"));
  IgnoreCase->setChecked(choices.IgnoreCase);
  grid->addWidget(IgnoreCase, row++, 1, 1, 2);

  auto* buttons = new QDialogButtonBox(this);
  // One role keeps the buttons in this order whatever the desktop's usual one.
  QPushButton* findButton =
      buttons->addButton(FmtMessage(Replacing ? MsgReplaceFindNext : MsgFindNextButton), QDialogButtonBox::ActionRole);
  findButton->setObjectName(QStringLiteral("FindNext"));
  connect(findButton, &QPushButton::clicked, this, &FindDialog::Find);
  if (Replacing) {
    QPushButton* replaceButton = buttons->addButton(FmtMessage(MsgReplaceButton), QDialogButtonBox::ActionRole);
    replaceButton->setObjectName(QStringLiteral("Replace"));
    connect(replaceButton, &QPushButton::clicked, this, [this] { Run(OnReplace.Replace); });
    QPushButton* allButton = buttons->addButton(FmtMessage(MsgReplaceAllButton), QDialogButtonBox::ActionRole);
    allButton->setObjectName(QStringLiteral("ReplaceAll"));
    connect(allButton, &QPushButton::clicked, this, [this] { Run(OnReplace.ReplaceAll); });
  }
  QPushButton* cancelButton =
      buttons->addButton(FmtMessage(Replacing ? MsgButtonClose : MsgButtonCancel), QDialogButtonBox::ActionRole);
  cancelButton->setObjectName(QStringLiteral("Close"));
  // Enter presses Find Next, or Find Next in Replace mode.
  findButton->setDefault(true);
  grid->addWidget(buttons, row, 0, 1, 3);
  // A rejected dialog counts as not found in FindWithDialog, though its choices are still kept.
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(TextButton, &QRadioButton::toggled, this, &FindDialog::ShowTextChoices);
  // Sets the enabled state for the mode chosen above, before any toggle happens.
  ShowTextChoices();
  setFixedSize(sizeHint());

  Pattern->setFocus();
  // Selecting the shown entry lets typing replace it at once.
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
  // In Find mode there is no replacement field, so this entry is left as the request's default.
  if (Replacement)
    request.Replacement = Replacement->currentText();
  request.Hex = HexButton->isChecked();
  request.Encoding = TextEncoding(Encoding->currentData().toInt());
  request.IgnoreCase = IgnoreCase->isChecked();
  return request;
}

void FindDialog::Find() {
  // OnFind is called once in either mode; only Find mode closes the dialog, and only on success.
  if (!Replacing && OnFind(Request()))
    accept();
  else if (Replacing)
    Run(OnFind);
  else
    Pattern->setFocus();
}

// The Replace dialog stays open: what it did shows in the window.
void FindDialog::Run(const std::function<bool(const FindRequest&)>& handler) {
  // A handler that was never set, as for Replace buttons without handlers, does nothing.
  if (handler)
    handler(Request());
}
