#pragma once
// The document's view: the ruler over the hex pane, the address, hex and
// character panes side by side, the scroll bar and the six value panels.
// It owns the editor and is the editing core's view of the window; the
// keys of the hex pane go to whoever listens (the window's DataTableKeyDown),
// the mouse, the wheel and the scroll bar straight to the editor. The view
// is as wide as its panes, and holds its window at that width.

#include "Editor.h"
#include "EditorView.h"
#include "Navigator.h"

#include <QFont>
#include <QWidget>
#include <array>
#include <chrono>
#include <functional>

class QLabel;
class QMainWindow;
class QMenu;
class QScrollBar;
class TextPane;

class HexView : public QWidget, public EditorView {
public:
  explicit HexView(QMainWindow& window);
  ~HexView() override;

  Document& Doc() { return Doc_; }
  Editor& Ed() { return Ed_; }
  const Editor& Ed() const { return Ed_; }
  Navigator& Nav() { return Nav_; }

  // What the window hears: a key in the hex pane; the commands' states may
  // have changed; the edit state to show beside the panes.
  std::function<void(int virtualKey, bool ctrl, bool shift)> KeyDown;
  std::function<void()> ActionsMayChange;
  std::function<void(const EditState& state)> EditStateShown;
  // What a right click in the hex or the character pane opens.
  void SetPaneMenu(QMenu* menu) { PaneMenu = menu; }

  // Puts the panels into the window's status bar, fixes the window's width
  // at the panes' and starts it 32 rows tall; from then on the core draws.
  void FixWindowGeometry();
  void MarkBuilt();
  // Once the window is shown: a width the window system reports is put back.
  void HoldWindowWidth();

  // The pane itself, for the controllers that draw on it or take its keys.
  TextPane* PaneOf(Pane pane) const;
  // The pane with any text still waiting for the next paint laid out.
  TextPane* LaidOutPane(Pane pane) const;
  QLabel* StatusPanel(int index) const { return Panels[size_t(index)]; }
  QScrollBar* ScrollBar() const { return ScrollBarV; }
  // Undo and Redo can act, as the editor last said.
  bool CanUndo() const { return CanUndo_; }
  bool CanRedo() const { return CanRedo_; }

  // The editing core's view.
  bool IsBuilt() const override { return Built; }
  void SetPaneText(Pane pane, std::string_view text) override;
  void SelectInPane(Pane pane, int start, int length) override;
  void ReplacePaneChar(Pane pane, int row, int column, char c) override;
  void RepaintDataTable() override;
  int DataTableHeightPx() const override;
  void SetScrollBar(int highest, int pageStep) override;
  void SetScrollPos(int position) override;
  void SetPanelText(int panel, std::string_view text) override;
  void EnableDocumentActions(const DocumentActions& actions) override;
  void EnableHistoryActions(bool canUndo, bool canRedo) override;
  void ShowPageSelection(int firstByte, int count) override;
  void ShowEditState(const EditState& state) override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* CreateRulerPanel();
  QWidget* CreateDataPanel();
  void CreatePanels();
  void ConnectPanes();
  void DataTableMouseDown(int xPx, int yPx, bool shift);
  void DataTableMouseMove(int xPx, int yPx, Qt::MouseButtons buttons);
  void DataTableMouseUp(int xPx, int yPx);
  void FormMouseWheel(int angleDelta);
  void ScrollBarVAction(int action);
  void ScrollBarVChange(int position);
  void FormResize();
  void FixClientWidth(int widthPx);

  QMainWindow& Window;
  QFont PaneFont;
  // The document lives as long as the view that draws it: the window's
  // session and controllers, which follow it too, go first.
  Document Doc_;
  Editor Ed_{*this, Doc_};
  Navigator Nav_{Ed_};
  bool Built = false;
  bool CanUndo_ = false;
  bool CanRedo_ = false;
  bool SettingScrollBar = false; // the core's own settings are no user scroll
  int FixedClientWidth_ = 0;
  int SnappedFromWidth = 0; // the last width put back to FixedClientWidth_
  std::chrono::steady_clock::time_point SnappedAt;
  TextPane* TopTable = nullptr;
  TextPane* AddrTable = nullptr;
  TextPane* DataTable = nullptr;
  TextPane* CharTable = nullptr;
  std::array<TextPane*, 4> AllPanes() const { return {TopTable, AddrTable, DataTable, CharTable}; }
  QScrollBar* ScrollBarV = nullptr;
  std::array<QLabel*, 6> Panels{};
  QMenu* PaneMenu = nullptr;
};
