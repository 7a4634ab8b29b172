#include "ToolBarStatus.h"

#include "Messages.h"
#include "Strings.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// An address as the address pane shows it: "0000:0010".
QString AddressText(int64_t address) {
  return QStringLiteral("%1:%2")
      .arg(uint64_t(address) >> 16, 4, 16, QLatin1Char('0'))
      .arg(uint64_t(address) & 0xFFFF, 4, 16, QLatin1Char('0'))
      .toUpper();
}

} // namespace

QString SelectionText(const ByteRange& range) {
  return FmtMessage(MsgStateSelection,
                    {AddressText(range.First), AddressText(range.Last), QString::number(range.Length())});
}

ToolBarStatus::ToolBarStatus(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 6, 0);
  row->setSpacing(12);
  auto make = [this, row](const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    row->addWidget(label);
    return label;
  };
  Selection = make("SelectionLabel");
  Mode = make("ModeLabel");
  Modified = make("ModifiedLabel");
  // As tall as the tool bar's buttons at most, so the bar never grows.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  Show({});
}

void ToolBarStatus::Show(const EditState& state) {
  if (Drawn && state == Shown)
    return; // every cursor move reports the state; most change nothing here
  Drawn = true;
  Shown = state;
  Modified->setText(state.Modified ? FmtMessage(MsgStateModified) : QString());
  Mode->setText(FmtMessage(state.InsertMode ? MsgStateInsert : MsgStateOverwrite));
  Selection->setText(state.Selection ? SelectionText(*state.Selection) : QString());
}
