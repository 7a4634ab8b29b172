#pragma once
// The right end of the tool bar: short labels telling how the window reads
// and edits the document (the byte order of the value readings, and so on).
// Each part adds its own label; none of them moves a pane, a panel or a row,
// and the tool bar keeps its height.

#include <QWidget>

class QLabel;
class QToolBar;

class ToolBarStatus : public QWidget {
public:
  // Placed at the right end of toolBar, after a stretch.
  explicit ToolBarStatus(QToolBar& toolBar);

  // A new label at the right of those already there.
  QLabel* AddLabel(const QString& objectName);

private:
  int HeightPx;
};
