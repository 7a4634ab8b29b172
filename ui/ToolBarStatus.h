#pragma once
// The state line on the tool bar's free right side: whether the document is
// modified, the typing mode and the selection, one label for each, so that
// none of them ever moves a pane, a panel or a row.

#include "EditorView.h"

#include <QWidget>

class QLabel;

class ToolBarStatus : public QWidget {
public:
  explicit ToolBarStatus(QWidget* parent = nullptr);

  void Show(const EditState& state);

  QLabel* ModifiedLabel() const { return Modified; }
  QLabel* ModeLabel() const { return Mode; }
  QLabel* SelectionLabel() const { return Selection; }

private:
  QLabel* Modified = nullptr;
  QLabel* Mode = nullptr;
  QLabel* Selection = nullptr;
  EditState Shown;
  bool Drawn = false;
};

// "選択: 0000:0010 – 0000:001F (16 バイト)"
QString SelectionText(const ByteRange& range);
