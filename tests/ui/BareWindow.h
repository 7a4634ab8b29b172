/*
 * Builds a window whose view, session and command table are linked only by plain callbacks. The
 * view's key presses go to its navigator, its edit state goes to the tool bar's state line, and
 * any change that may affect commands makes the table refresh itself from facts read off the
 * editor's document. The journal timer serves the session's journal, and the destructor detaches
 * the callbacks before members go.
 */
#pragma once
// A window with a hex view, a document session, an empty table of commands
// and a state line, and no controller at all: a test adds the one it is
// about, which then works without the others.

#include "ActionTable.h"
#include "DocumentSession.h"
#include "DocumentWindow.h"
#include "HexView.h"
#include "JournalTimer.h"
#include "ToolBarStatus.h"

#include <QMainWindow>
#include <QToolBar>
#include <memory>

class BareWindow : public QMainWindow, public DocumentWindow {
public:
  // Members are built in declaration order, so the session gets an already built view and timer;
  // reordering the fields would break that.
  BareWindow()
      : View_(new HexView(*this)), Journals(nullptr, [](const QString&) {}), Session_(View_->Doc(), Journals),
        Actions_(*this, [this] {
          // Read afresh on each refresh; with no selection, Selected is false.
          const Editor& ed = View_->Ed();
          ActionFacts facts;
          facts.Length = ed.Doc().Bytes().Length();
          facts.Modified = ed.Doc().Modified();
          facts.HoldsDocument = ed.Doc().HoldsMemory();
          facts.Selected = ed.Doc().Selection().has_value();
          return facts;
        }) {
    Journals.Serve(Session_.Journal());
    setCentralWidget(View_);
    Status = new ToolBarStatus(*addToolBar(QStringLiteral("ToolBar")));
    View_->KeyDown = [this](int key, bool ctrl, bool shift) { View_->Nav().KeyDown(key, ctrl, shift); };
    View_->EditStateShown = [this](const EditState& state) { Status->Show(state); };
    View_->ActionsMayChange = [this] { Actions_.Refresh(); };
    View_->FixWindowGeometry();
    View_->MarkBuilt();
    show();
    View_->Ed().ApplyLayout();
    View_->Doc().TakeBytes({});
  }

  // The view is the central widget, destroyed later by QMainWindow after the table is gone, so
  // callbacks reaching Actions_ or Status are cleared first.
  ~BareWindow() override {
    View_->ActionsMayChange = nullptr;
    View_->KeyDown = [this](int key, bool ctrl, bool shift) { View_->Nav().KeyDown(key, ctrl, shift); };
    View_->EditStateShown = nullptr;
  }

  QMainWindow& Widget() override { return *this; }
  Document& Doc() override { return View_->Doc(); }
  Editor& Ed() override { return View_->Ed(); }
  HexView& View() override { return *View_; }
  DocumentSession& Session() override { return Session_; }
  ActionTable& Actions() override { return Actions_; }
  ToolBarStatus* StateLine() override { return Status; }

private:
  HexView* View_;
  JournalTimer Journals;
  DocumentSession Session_;
  ActionTable Actions_;
  ToolBarStatus* Status = nullptr;
};
