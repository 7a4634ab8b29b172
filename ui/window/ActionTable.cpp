#include "ActionTable.h"

#include "CommandBars.h"
#include "Messages.h"
#include "Pictures.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <algorithm>
#include <cstring>

ActionTable::ActionTable(QWidget& owner, std::function<ActionFacts()> facts) : Owner(owner), Facts(std::move(facts)) {}

QAction* ActionTable::Add(ActionRow row) {
  auto* action = new QAction(FmtMessage(row.Caption), &Owner);
  action->setObjectName(QLatin1String(row.Name));
  if (row.Picture >= 0)
    action->setIcon(ToolBarPicture(row.Picture));
  action->setShortcuts(row.Keys);
  action->setCheckable(row.Checkable || row.Checked);
  // A tool button's tip names the command and its keys.
  if (row.ToolBarOrder >= 0)
    action->setToolTip(ToolTipFor(*action));
  if (row.Run)
    QObject::connect(action, &QAction::triggered, &Owner, row.Run);
  Entries.push_back({std::move(row), action});
  return action;
}

QAction* ActionTable::Find(const char* name) const {
  for (const Entry& entry : Entries)
    if (std::strcmp(entry.Row.Name, name) == 0)
      return entry.Action;
  return nullptr;
}

void ActionTable::Fill(QWidget& target, const std::function<int(const ActionRow&)>& orderOf) const {
  std::vector<const Entry*> placed;
  for (const Entry& entry : Entries)
    if (orderOf(entry.Row) >= 0)
      placed.push_back(&entry);
  std::stable_sort(placed.begin(), placed.end(),
                   [&](const Entry* a, const Entry* b) { return orderOf(a->Row) < orderOf(b->Row); });
  int group = -1;
  for (const Entry* entry : placed) {
    const int order = orderOf(entry->Row);
    if (group != -1 && order / 100 != group) {
      auto* separator = new QAction(&target);
      separator->setSeparator(true);
      target.addAction(separator);
    }
    group = order / 100;
    target.addAction(entry->Action);
  }
}

void ActionTable::FillMenu(QMenu& menu) const {
  const QString name = menu.objectName();
  Fill(menu, [&](const ActionRow& row) {
    return row.Menu.Menu && name == QLatin1String(row.Menu.Menu) ? row.Menu.Order : -1;
  });
}

void ActionTable::FillToolBar(QToolBar& toolBar) const {
  Fill(toolBar, [](const ActionRow& row) { return row.ToolBarOrder; });
}

void ActionTable::FillPaneMenu(QMenu& menu) const {
  Fill(menu, [](const ActionRow& row) { return row.PaneMenuOrder; });
}

void ActionTable::Refresh() const {
  const ActionFacts facts = Facts();
  for (const Entry& entry : Entries) {
    if (entry.Row.Enabled)
      entry.Action->setEnabled(entry.Row.Enabled(facts));
    if (entry.Row.Checked)
      entry.Action->setChecked(entry.Row.Checked(facts));
  }
}
