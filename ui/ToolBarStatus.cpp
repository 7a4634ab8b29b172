#include "ToolBarStatus.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolBar>

ToolBarStatus::ToolBarStatus(QToolBar& toolBar) : QWidget(&toolBar), HeightPx(toolBar.iconSize().height()) {
  setObjectName(QStringLiteral("ToolBarStatus"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 4, 0);
  row->setSpacing(8);
  auto* stretch = new QWidget(&toolBar);
  stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  toolBar.addWidget(stretch);
  toolBar.addWidget(this);
  // No taller than the buttons' pictures, so the tool bar keeps its height.
  setFixedHeight(HeightPx);
}

QLabel* ToolBarStatus::AddLabel(const QString& objectName) {
  auto* label = new QLabel(this);
  label->setObjectName(objectName);
  label->setFixedHeight(HeightPx);
  QFont small = label->font();
  small.setPixelSize(HeightPx - 4);
  label->setFont(small);
  label->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
  layout()->addWidget(label);
  return label;
}
