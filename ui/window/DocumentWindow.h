#pragma once
// What a feature's controller needs of the window it serves, and no more:
// the window itself (the parent of its boxes and dialogs), its one document,
// the editor that keeps the view state, the view that shows it, the session that loads and saves
// it, the table of commands and the state line on the tool bar. The main
// window is one; a test may build a bare one.

class ActionTable;
class Document;
class DocumentSession;
class Editor;
class HexView;
class QMainWindow;
class ToolBarStatus;

class DocumentWindow {
public:
  virtual ~DocumentWindow() = default;
  virtual QMainWindow& Widget() = 0;
  virtual Document& Doc() = 0;
  virtual Editor& Ed() = 0;
  virtual HexView& View() = 0;
  virtual DocumentSession& Session() = 0;
  virtual ActionTable& Actions() = 0;
  virtual ToolBarStatus* StateLine() = 0;
};
