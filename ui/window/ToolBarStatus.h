#pragma once
// The state line on the tool bar's free right side: whether the document is
// modified, the typing mode and the selection, and further short labels
// others add (the byte order of the value readings), none of which ever
// moves a pane, a panel or a row, and the tool bar keeps its height.

#include "EditorView.h"

#include <QWidget>

class QLabel;
class QToolBar;

class ToolBarStatus : public QWidget {
public:
  // Placed at the end of toolBar, taking its free width, labels at the right.
  explicit ToolBarStatus(QToolBar& toolBar);

  void Show(const EditState& state);
  // A new label at the right of those already there.
  QLabel* AddLabel(const QString& objectName);
  // A new label just right of one already there.
  QLabel* AddLabelAfter(const QLabel* before, const QString& objectName);

  QLabel* ModifiedLabel() const { return Modified; }
  QLabel* ModeLabel() const { return Mode; }
  QLabel* SelectionLabel() const { return Selection; }

private:
  int HeightPx;
  QLabel* Modified = nullptr;
  QLabel* Mode = nullptr;
  QLabel* Selection = nullptr;
  EditState Shown;
  bool Drawn = false;
};

// "0001:002A": an address as the state line and the lists show it.
QString AddressText(int64_t address);
// "選択: 0000:0010 – 0000:001F (16 バイト)"
QString SelectionText(const ByteRange& range);
