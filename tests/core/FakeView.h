#pragma once
// A recording stand-in for the window's panes, scroll bar and panels. It
// behaves as the real panes do where the core relies on it: an identical
// text is ignored and keeps the selection, a new text drops it, and the
// scroll bar keeps its position within its range, reporting back as
// ScrollTo only what the user does to it.

#include "EditorView.h"
#include "RowFormat.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct FakeSelection {
  int Start = 0;
  int Length = 0;
  bool operator==(const FakeSelection&) const = default;
};

class FakeView : public EditorView {
public:
  FakeView();
  bool Visible = true;
  int HeightPx = 32 * 13 + 2;
  std::map<Pane, std::string> Texts;
  std::map<Pane, FakeSelection> Selections;
  std::map<Pane, int> TextReplacements; // whole-text replacements that changed something
  int CharPatches = 0;
  int ScrollHighest = 0;
  int ScrollPageStep = 0;
  int ScrollPosition = 0;
  std::array<std::string, 6> Panels;
  bool ActionsEnabled = true; // Find, Go to, Write value
  bool SaveEnabled = true;    // Save, Save As, Close
  bool UndoEnabled = false;
  bool RedoEnabled = false;
  FakeSelection PageSelection; // bytes from the page's first, as ShowPageSelection set them
  EditState State;
  std::function<void(int)> OnScrollChange; // the scroll bar's change event, from the user
  // The next pane update (text, selection or character) throws, as a
  // redraw that runs out of memory would; the ones after it work again.
  bool FailNextPaneUpdate = false;

  bool IsBuilt() const override { return Visible; }
  void SetPaneText(Pane pane, std::string_view text) override;
  void SelectInPane(Pane pane, int start, int length) override;
  void ReplacePaneChar(Pane pane, int row, int column, char c) override;
  void RepaintDataTable() override {}
  void ShowPageSelection(int firstByte, int count) override { PageSelection = {firstByte, count}; }
  void ShowEditState(const EditState& state) override { State = state; }
  int DataTableHeightPx() const override { return HeightPx; }
  void SetScrollBar(int highest, int pageStep) override;
  void SetScrollPos(int position) override;
  void SetPanelText(int panel, std::string_view text) override { Panels.at(panel) = text; }
  void EnableDocumentActions(const DocumentActions& actions) override {
    ActionsEnabled = actions.HasBytes;
    SaveEnabled = actions.Savable;
  }
  void EnableHistoryActions(bool canUndo, bool canRedo) override {
    UndoEnabled = canUndo;
    RedoEnabled = canRedo;
  }

  void MaybeFail();

  // The user drags the thumb.
  void DragThumbTo(int position);
  // The text of one row of a pane, without its line break.
  std::string Row(Pane pane, int row) const;
  // The characters a selection covers.
  std::string Selected(Pane pane) const;
};
