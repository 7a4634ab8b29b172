#pragma once
// The window's commands, one row each: its name, its caption in the string
// table, its keys, its tool bar picture, when it is on and what it runs, and
// where it stands in the menus, on the tool bar and in the panes' menu. The
// menus, the tool bar and the commands' states are all made from the rows,
// so that a new command is one new row. The features' controllers add their
// own rows, after the window's, each with its handler and its rules: a row
// goes to its place whenever it comes, so no one needs to know who came first.

#include "EditorView.h"
#include "Strings.h"

#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// What the rules look at: the document as it stands and the clipboard.
struct ActionFacts {
  int64_t Length = 0;
  bool Modified = false;
  bool HoldsDocument = false; // a file or a new document is open, however short
  bool CanUndo = false;
  bool CanRedo = false;
  bool Selected = false;
  bool InsertMode = false;
  bool ClipboardOffers = false; // raw bytes or text a paste can take
};

// A rule: whether a command acts (or, for one with a check, is checked). A
// feature's rule may also read the feature's own state (a comparison going
// on, text on the clipboard); the feature refreshes the table when it changes.
using ActionRule = std::function<bool(const ActionFacts& facts)>;

namespace ActionRules {
// The document's own rule (DocumentActionsFor): Find, Go to and Write value
// need bytes to act on; Save, Save As and Close also act on an emptied
// document or one that holds edits.
inline bool HasBytes(const ActionFacts& facts) {
  return DocumentActionsFor(facts.Length, facts.Modified, facts.HoldsDocument).HasBytes;
}
inline bool Savable(const ActionFacts& facts) {
  return DocumentActionsFor(facts.Length, facts.Modified, facts.HoldsDocument).Savable;
}
inline bool Selected(const ActionFacts& facts) { return facts.Selected; }
inline bool CanUndo(const ActionFacts& facts) { return facts.CanUndo; }
inline bool CanRedo(const ActionFacts& facts) { return facts.CanRedo; }
inline bool InsertMode(const ActionFacts& facts) { return facts.InsertMode; }
inline bool ClipboardOffers(const ActionFacts& facts) { return facts.ClipboardOffers; }
} // namespace ActionRules

// Where a command stands in one menu: rows go by Order, and a separator
// stands wherever the hundreds change.
struct ActionPlace {
  const char* Menu = nullptr; // the menu's object name; none: in no menu
  int Order = 0;
};

// The place of the menus on the menu bar (one group: the bar has no separators).
inline constexpr const char* MenuBarPlace = "MenuBar";

struct ActionRow {
  const char* Name;
  MessageId Caption;
  QList<QKeySequence> Keys = {};
  std::function<void(bool checked)> Run = {};
  ActionRule Enabled = nullptr; // none: always on
  ActionRule Checked = nullptr; // with a rule, the command has a check that follows it
  bool Checkable = false;       // a check that the command (or its feature) sets itself
  ActionPlace Menu = {};
  int Picture = -1;       // on the tool bar with this picture, placed by ToolBarOrder
  int ToolBarOrder = -1;  // as ActionPlace::Order; -1: not on the tool bar
  int PaneMenuOrder = -1; // in the menu of a right click in the panes
  // The row opens a menu whose object name is Name, a place for other rows;
  // its Enabled rule enables the whole menu.
  bool Submenu = false;
};

class ActionTable {
public:
  // The actions belong to owner, where their keys work; facts says how the
  // document stands whenever the rules are asked.
  ActionTable(QWidget& owner, std::function<ActionFacts()> facts);

  // The row's action (for a submenu row, its menu's), already in every
  // menu, bar or submenu made so far that has a place for it.
  QAction* Add(ActionRow row);
  // Null for a name the table does not have.
  QAction* Find(const char* name) const;
  // The menu a submenu row of that name opens; null for none.
  QMenu* Menu(const char* name) const;
  // The rows placed in the menu of that object name, in order, and those
  // that are added later.
  void FillMenu(QMenu& menu);
  // The submenu rows placed on the menu bar.
  void FillMenuBar(QMenuBar& bar);
  void FillToolBar(QToolBar& toolBar);
  void FillPaneMenu(QMenu& menu);
  // Every rule asked again; the actions follow.
  void Refresh() const;

private:
  struct Entry {
    ActionRow Row;
    QAction* Action;
  };
  // An action in a menu or bar, with the separator the table put before it.
  struct Placed {
    int Order;
    QAction* Action;
    QAction* Separator;
  };
  // A menu or bar the table fills: its actions by order, with separators
  // wherever the hundreds change.
  struct Target {
    QPointer<QWidget> Widget;
    std::function<int(const ActionRow&)> OrderOf; // -1: not placed there
    std::vector<Placed> Items;                    // by Order
  };
  void AddTarget(QWidget& widget, std::function<int(const ActionRow&)> orderOf);
  void Place(Target& target, const Entry& entry);

  QWidget& Owner;
  std::function<ActionFacts()> Facts;
  std::vector<Entry> Entries;
  std::vector<std::unique_ptr<Target>> Targets;
};
