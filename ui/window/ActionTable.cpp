#include "ActionTable.h"

#include "CommandBars.h"
#include "Messages.h"
#include "Pictures.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

ActionTable::ActionTable(QWidget& owner, std::function<ActionFacts()> facts) : Owner(owner), Facts(std::move(facts)) {}

QAction* ActionTable::Add(ActionRow row) {
  QMenu* menu = nullptr;
  QAction* action;
  if (row.Submenu) {
    // Under the owner until it is placed: then under the menu or bar it
    // stands in, as a menu made by hand would be.
    menu = new QMenu(FmtMessage(row.Caption), &Owner);
    menu->setObjectName(QLatin1String(row.Name));
    action = menu->menuAction();
  } else {
    action = new QAction(FmtMessage(row.Caption), &Owner);
    action->setObjectName(QLatin1String(row.Name));
    // Its keys work wherever the window's focus is, whatever menu it is in.
    Owner.addAction(action);
  }
  if (row.Picture >= 0)
    action->setIcon(ToolBarPicture(row.Picture));
  action->setShortcuts(row.Keys);
  action->setCheckable(row.Checkable || row.Checked);
  // A tool button's tip names the command and its keys.
  if (row.ToolBarOrder >= 0)
    action->setToolTip(ToolTipFor(*action));
  if (row.Run)
    QObject::connect(action, &QAction::triggered, &Owner, row.Run);
  const char* name = row.Name;
  Entries.push_back({std::move(row), action});
  for (const std::unique_ptr<Target>& target : Targets)
    Place(*target, Entries.back());
  if (menu)
    AddTarget(*menu, [name](const ActionRow& r) {
      return r.Menu.Menu && std::strcmp(r.Menu.Menu, name) == 0 ? r.Menu.Order : -1;
    });
  return action;
}

QAction* ActionTable::Find(const char* name) const {
  for (const Entry& entry : Entries)
    if (std::strcmp(entry.Row.Name, name) == 0)
      return entry.Action;
  return nullptr;
}

QMenu* ActionTable::Menu(const char* name) const {
  const QAction* action = Find(name);
  return action ? action->menu() : nullptr;
}

void ActionTable::AddTarget(QWidget& widget, std::function<int(const ActionRow&)> orderOf) {
  Targets.push_back(std::make_unique<Target>(Target{&widget, std::move(orderOf), {}}));
  // In the order they came: rows of the same order stay in that order.
  for (const Entry& entry : Entries)
    Place(*Targets.back(), entry);
}

// The action goes after every one of its order or less; a separator stands
// between it and its neighbours wherever the hundreds change, and the one
// that stood between them moves or stays as the groups need.
void ActionTable::Place(Target& target, const Entry& entry) {
  QWidget* widget = target.Widget;
  const int order = target.OrderOf(entry.Row);
  if (!widget || order < 0)
    return;
  const int group = order / 100;
  const auto at = std::upper_bound(target.Items.begin(), target.Items.end(), order,
                                   [](int o, const Placed& placed) { return o < placed.Order; });
  const auto separator = [widget] {
    auto* made = new QAction(widget);
    made->setSeparator(true);
    return made;
  };
  Placed item{order, entry.Action, nullptr};
  QAction* before = nullptr; // the end
  if (at != target.Items.end()) {
    Placed& next = *at;
    before = next.Action;
    if (next.Separator && next.Order / 100 == group) {
      // It joins the next group at its head: the group's separator is its own.
      item.Separator = std::exchange(next.Separator, nullptr);
    } else if (next.Separator) {
      before = next.Separator; // it ends the group before, or stands alone
    } else if (next.Order / 100 != group) {
      // First of all, in a group of its own: the next one is set apart now.
      next.Separator = separator();
      widget->insertAction(before, next.Separator);
      before = next.Separator;
    }
  }
  if (at != target.Items.begin() && std::prev(at)->Order / 100 != group && !item.Separator) {
    item.Separator = separator();
    widget->insertAction(before, item.Separator);
  }
  // A menu belongs to what it stands in.
  if (QMenu* menu = entry.Row.Submenu ? entry.Action->menu() : nullptr; menu && menu->parentWidget() != widget)
    menu->setParent(widget, menu->windowFlags());
  widget->insertAction(before, entry.Action);
  target.Items.insert(at, item);
}

void ActionTable::FillMenu(QMenu& menu) {
  const QString name = menu.objectName();
  AddTarget(menu, [name](const ActionRow& row) {
    return row.Menu.Menu && name == QLatin1String(row.Menu.Menu) ? row.Menu.Order : -1;
  });
}

void ActionTable::FillMenuBar(QMenuBar& bar) {
  AddTarget(bar, [](const ActionRow& row) {
    return row.Menu.Menu && std::strcmp(row.Menu.Menu, MenuBarPlace) == 0 ? row.Menu.Order : -1;
  });
}

void ActionTable::FillToolBar(QToolBar& toolBar) {
  AddTarget(toolBar, [](const ActionRow& row) { return row.ToolBarOrder; });
}

void ActionTable::FillPaneMenu(QMenu& menu) {
  AddTarget(menu, [](const ActionRow& row) { return row.PaneMenuOrder; });
}

void ActionTable::Refresh() const {
  const ActionFacts facts = Facts();
  for (const Entry& entry : Entries) {
    if (entry.Row.Enabled) {
      // A menu is enabled as a whole: its own action follows it.
      if (QMenu* menu = entry.Row.Submenu ? entry.Action->menu() : nullptr)
        menu->setEnabled(entry.Row.Enabled(facts));
      else
        entry.Action->setEnabled(entry.Row.Enabled(facts));
    }
    if (entry.Row.Checked)
      entry.Action->setChecked(entry.Row.Checked(facts));
  }
}
