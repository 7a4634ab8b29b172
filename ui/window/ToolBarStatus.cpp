#include "ToolBarStatus.h"

#include "Messages.h"
#include "Strings.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolBar>

// An address as the address pane shows it: "0000:0010".
QString AddressText(int64_t address) {
  return QStringLiteral("%1:%2")
      .arg(uint64_t(address) >> 16, 4, 16, QLatin1Char('0'))
      .arg(uint64_t(address) & 0xFFFF, 4, 16, QLatin1Char('0'))
      .toUpper();
}

QString SelectionText(const ByteRange& range) {
  return FmtMessage(MsgStateSelection,
                    {AddressText(range.First), AddressText(range.Last), QString::number(range.Length())});
}

ToolBarStatus::ToolBarStatus(QToolBar& toolBar) : QWidget(&toolBar), HeightPx(toolBar.iconSize().height()) {
  setObjectName(QStringLiteral("ToolBarStatus"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 4, 0);
  row->setSpacing(10);
  // The line takes all the bar's free width itself, its labels at the right:
  // a label that grows then never finds the bar's width already given away.
  row->addStretch(1);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  toolBar.addWidget(this);
  // No taller than the buttons' pictures, so the tool bar keeps its height.
  setFixedHeight(HeightPx);
  Selection = AddLabel(QStringLiteral("SelectionLabel"));
  Mode = AddLabel(QStringLiteral("ModeLabel"));
  Modified = AddLabel(QStringLiteral("ModifiedLabel"));
  Show({});
}

QLabel* ToolBarStatus::AddLabel(const QString& objectName) { return AddLabelAfter(nullptr, objectName); }

QLabel* ToolBarStatus::AddLabelAfter(const QLabel* before, const QString& objectName) {
  auto* label = new QLabel(this);
  label->setObjectName(objectName);
  label->setFixedHeight(HeightPx);
  QFont small = label->font();
  small.setPixelSize(HeightPx - 4);
  label->setFont(small);
  label->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
  auto* row = static_cast<QHBoxLayout*>(layout());
  row->insertWidget(before ? row->indexOf(const_cast<QLabel*>(before)) + 1 : row->count(), label);
  return label;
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
