#pragma once
// The window's commands, one row each: its name, its caption in the string
// table, its keys, its tool bar picture, when it is on and what it runs, and
// where it stands in the menus, on the tool bar and in the panes' menu. The
// menus, the tool bar and the commands' states are all made from the rows,
// so that a new command is one new row.

#include "Strings.h"

#include <QKeySequence>
#include <QList>
#include <functional>
#include <vector>

class QAction;
class QMenu;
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

// A rule: whether a command acts (or, for one with a check, is checked).
using ActionRule = bool (*)(const ActionFacts& facts);

namespace ActionRules {
// Find, Go to and Write value need bytes to act on.
inline bool HasBytes(const ActionFacts& facts) { return facts.Length != 0; }
// Save, Save As and Close also act on an emptied document: the user may want
// to keep the empty file, and whatever holds unsaved edits must be saveable,
// however the edits came (typing, deletes, undo, redo, restore). A window
// that never held a byte and holds no edits (new, or an empty file loaded)
// leaves them off.
inline bool Savable(const ActionFacts& facts) { return facts.Length != 0 || facts.Modified || facts.HoldsDocument; }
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

struct ActionRow {
  const char* Name;
  MessageId Caption;
  QList<QKeySequence> Keys = {};
  std::function<void(bool checked)> Run = {};
  ActionRule Enabled = nullptr; // none: always on
  ActionRule Checked = nullptr; // with a rule, the command has a check that follows it
  bool Checkable = false;       // a check that the command sets itself
  ActionPlace Menu = {};
  int Picture = -1;       // on the tool bar with this picture, placed by ToolBarOrder
  int ToolBarOrder = -1;  // as ActionPlace::Order; -1: not on the tool bar
  int PaneMenuOrder = -1; // in the menu of a right click in the panes
};

class ActionTable {
public:
  // The actions belong to owner, where their keys work; facts says how the
  // document stands whenever the rules are asked.
  ActionTable(QWidget& owner, std::function<ActionFacts()> facts);

  QAction* Add(ActionRow row);
  // Null for a name the table does not have.
  QAction* Find(const char* name) const;
  // The rows placed in the menu of that object name, in order.
  void FillMenu(QMenu& menu) const;
  void FillToolBar(QToolBar& toolBar) const;
  void FillPaneMenu(QMenu& menu) const;
  // Every rule asked again; the actions follow.
  void Refresh() const;

private:
  struct Entry {
    ActionRow Row;
    QAction* Action;
  };
  // The actions of the rows that have an order, in order and with separators.
  void Fill(QWidget& target, const std::function<int(const ActionRow&)>& orderOf) const;

  QWidget& Owner;
  std::function<ActionFacts()> Facts;
  std::vector<Entry> Entries;
};
