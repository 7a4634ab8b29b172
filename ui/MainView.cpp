// The main window as the editing core sees it, and the window events that
// reach the core.
#include "Main.h"
#include "Messages.h"
#include "PageRuns.h"

#include "Dialogs.h"
#include "DroppedFiles.h"
#include "Positions.h"
#include "Strings.h"
#include "TextPane.h"
#include "ToolBarStatus.h"
#include "WindowManager.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <new>
#include <utility>
#include <vector>

void TFormMain::SetPaneText(Pane pane, std::string_view text) { PaneOf(pane)->SetText(text); }

void TFormMain::SelectInPane(Pane pane, int start, int length) { PaneOf(pane)->Select(start, length); }

void TFormMain::ReplacePaneChar(Pane pane, int row, int column, char c) {
  const int stride = pane == Pane::Data ? HexRowStride : pane == Pane::Char ? CharRowStride : AddrRowStride;
  PaneOf(pane)->ReplaceChar(row, column, c, stride);
}

void TFormMain::RepaintDataTable() { DataTable->viewport()->update(); }

int TFormMain::DataTableHeightPx() const { return DataTable->height(); }

void TFormMain::SetScrollBar(int highest, int pageStep) {
  const QScopedValueRollback guard(SettingScrollBar, true);
  ScrollBarV->setPageStep(pageStep);
  ScrollBarV->setRange(0, highest);
}

void TFormMain::SetScrollPos(int position) {
  const QScopedValueRollback guard(SettingScrollBar, true);
  ScrollBarV->setValue(position);
}

void TFormMain::SetPanelText(int panel, std::string_view text) {
  Panels[size_t(panel)]->setText(QString::fromLatin1(text.data(), qsizetype(text.size())));
}

void TFormMain::EnableDocumentActions(const DocumentActions& actions) {
  for (QAction* action : {AFileSave, AFileSaveAs, AFileClose})
    action->setEnabled(actions.Savable);
  for (QAction* action : {ASearchFind, ASearchNext, ASearchPrevious, ASearchReplace, ASearchGoTo, AEditWriteValue})
    action->setEnabled(actions.HasBytes);
}

void TFormMain::EnableHistoryActions(bool canUndo, bool canRedo) {
  AEditUndo->setEnabled(canUndo);
  AEditRedo->setEnabled(canRedo);
}

// Each selected run of a row, in the hex pane from its first digit to its
// last, in the character pane over its characters.
void TFormMain::ShowPageSelection(int firstByte, int count) {
  CharRuns hex, chars;
  if (count > 0)
    PaneRunsOf({{firstByte, count}}, hex, chars);
  DataTable->Mark(std::move(hex));
  CharTable->Mark(std::move(chars));
}

void TFormMain::ShowEditState(const EditState& state) {
  if (!Status)
    return; // the tool bar is made after the first document update
  Status->Show(state);
  AEditInsertMode->setChecked(state.InsertMode);
  for (QAction* action : {AEditCut, AEditCopy, AEditSaveSelection})
    action->setEnabled(state.Selection.has_value());
  AEditSelectAll->setEnabled(Editor_.Buffer.Length() != 0);
}

void TFormMain::TakeOutOfMemory(const std::function<void()>& edit) {
  try {
    edit();
  } catch (const std::bad_alloc&) {
    ShowMessage(this, BoxKind::Error, FmtMessage(MsgOutOfMemory));
  }
}

void TFormMain::DataTableKeyDown(int virtualKey, bool ctrl, bool shift) {
  // An appended or inserted byte may find no memory.
  TakeOutOfMemory([&] { Editor_.KeyDown(virtualKey, ctrl, shift); });
}

void TFormMain::DataTableMouseDown(int xPx, int yPx, bool shift) { Editor_.MousePress(xPx, yPx, shift); }

// Dragging with the left button moves the cursor with the pointer.
void TFormMain::DataTableMouseMove(int xPx, int yPx, Qt::MouseButtons buttons) {
  if (buttons.testFlag(Qt::LeftButton))
    Editor_.MouseDrag(xPx, yPx);
}

void TFormMain::DataTableMouseUp(int xPx, int yPx) { Editor_.MouseDrag(xPx, yPx); }

void TFormMain::FormMouseWheel(int angleDelta) { Editor_.MouseWheel(angleDelta); }

// The arrows and the trough step from the view's first line, not from the
// thumb: after the window grew taller the thumb cannot reach the last lines,
// and a step counted from where it stopped would jump the view.
void TFormMain::ScrollBarVAction(int action) {
  int step = 0;
  switch (action) {
  case QAbstractSlider::SliderSingleStepAdd: step = 1; break;
  case QAbstractSlider::SliderSingleStepSub: step = -1; break;
  case QAbstractSlider::SliderPageStepAdd: step = ScrollBarV->pageStep(); break;
  case QAbstractSlider::SliderPageStepSub: step = -ScrollBarV->pageStep(); break;
  default: return; // drags and jumps go by the thumb's position
  }
  Editor_.ScrollTo(int64_t{Editor_.TopLine} + step);
  // The slider is about to apply its own step; with the thumb already on the
  // view's line (or as near as it reaches) it has nothing left to move.
  const QScopedValueRollback guard(SettingScrollBar, true);
  ScrollBarV->setValue(Editor_.TopLine);
}

void TFormMain::ScrollBarVChange(int position) {
  if (!SettingScrollBar)
    Editor_.ScrollTo(position);
}

// The page follows the hex pane's height; the font has been measured by the
// time the pane first gets a size.
void TFormMain::FormResize() {
  if (Built && Editor_.CharHeight != 0)
    Editor_.ApplyLayout();
}

// The width is fixed. With no window manager to keep the size hints, a width
// the window system reports is put back, however often it comes. A window
// manager that holds the window at a width of its own (a tiling one) is
// never fought: it may refuse without a word, then the window is drawn anew
// at the width it kept, with the panes at the left; or it may grant the
// width and impose its own again at once, which is then left alone.
void TFormMain::FixClientWidth(int widthPx) {
  if (!Built || widthPx == FixedClientWidth_)
    return;
  const auto now = std::chrono::steady_clock::now();
  if (widthPx == SnappedFromWidth && now - SnappedAt < std::chrono::seconds(1) && WindowManagerRuns())
    return;
  SnappedFromWidth = widthPx;
  SnappedAt = now;
  // Asked of the window system, not of the widget: the widget follows only
  // once the width is granted, so it never believes in a width refused.
  QWindow* window = windowHandle();
  window->resize(FixedClientWidth_, window->height());
  QTimer::singleShot(std::chrono::milliseconds(300), this, [this] {
    if (windowHandle()->width() != FixedClientWidth_)
      update(); // refused: what was drawn for the asked width is drawn again
  });
}

bool TFormMain::FormCloseQuery() { return CloseFile(); }

void TFormMain::EndWithoutAsking() {
  Session_.Journal().FlushNow();
  EndingWithoutAsking = true;
  QCoreApplication::exit(0);
}

void TFormMain::SessionEnding() {
  Session_.Journal().FlushNow();
  if (Session_.Journal().HoldsTheEdits())
    EndingWithoutAsking = true;
}

void TFormMain::closeEvent(QCloseEvent* event) {
  if (EndingWithoutAsking || FormCloseQuery())
    event->accept();
  else
    event->ignore();
}

void TFormMain::wheelEvent(QWheelEvent* event) {
  FormMouseWheel(event->angleDelta().y());
  event->accept();
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DataTable && event->type() == QEvent::Resize)
    FormResize();
  if (watched == ScrollBarV && event->type() == QEvent::Wheel) {
    FormMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// Drops are always copies: a file manager told "move" might delete the
// original once we took it.
void TFormMain::dragEnterEvent(QDragEnterEvent* event) {
  if (GetDroppedFiles(*event->mimeData()).empty())
    return;
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void TFormMain::dropEvent(QDropEvent* event) {
  const std::vector<std::string> names = GetDroppedFiles(*event->mimeData());
  event->setDropAction(Qt::CopyAction);
  event->accept();
  // The file manager waits for the drop to finish; an error box must not
  // keep it waiting, so the files are opened once the drop is over.
  QTimer::singleShot(0, this, [this, names] { HandleDropFiles(names); });
}

void TFormMain::HandleDropFiles(const std::vector<std::string>& names) {
  OpenFiles(names);
  if (names.size() == 1) {
    raise();
    activateWindow();
  }
}
