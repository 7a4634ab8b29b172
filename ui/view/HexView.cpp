#include "HexView.h"

#include "PageRuns.h"
#include "Positions.h"
#include "RowFormat.h"
#include "TextPane.h"
#include "WindowManager.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>
#include <utility>

namespace {

// The panes' fixed-pitch font. Liberation Mono has Courier New's metrics.
QFont MakePaneFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(13);
  // Click arithmetic needs whole-pixel cells: round a fractional advance up
  // with letter spacing.
  const qreal advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
  if (advance != std::ceil(advance))
    font.setLetterSpacing(QFont::AbsoluteSpacing, std::ceil(advance) - advance);
  return font;
}

// The line under the tool bar.
constexpr int BevelHeightPx = 2;

// The ruler and the side panes take the window's face colour; only the hex
// pane, which takes the keys, has the text background.
void ShowButtonFace(TextPane* pane) {
  QPalette colours = pane->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    colours.setColor(group, QPalette::Base, colours.color(group, QPalette::Window));
  pane->setPalette(colours);
}

char LocaleDecimalSeparator() {
  const QString point = QLocale::system().decimalPoint();
  if (point.isEmpty() || point.front().unicode() < 0x20 || point.front().unicode() > 0x7E)
    return '.';
  return char(point.front().unicode());
}

} // namespace

// Panel1 spans the window under the tool bar; below it Panel2 and the
// scroll bar stand side by side at the left. The panes never widen: where
// the window is held at another width, the rest shows the window's face.
HexView::HexView(QMainWindow& window) : QWidget(&window), Window(window), PaneFont(MakePaneFont()) {
  Ed_.SetDecimalSeparator(LocaleDecimalSeparator());
  const QFontMetrics metrics(PaneFont);
  Ed_.CharHeight = metrics.height();
  Ed_.CharWidth = metrics.horizontalAdvance(QLatin1Char('0'));

  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  rows->addWidget(CreateRulerPanel());
  auto* columns = new QHBoxLayout;
  columns->setSpacing(0);
  columns->addWidget(CreateDataPanel());
  ScrollBarV = new QScrollBar(Qt::Vertical, this);
  ScrollBarV->setObjectName(QStringLiteral("ScrollBarV"));
  ScrollBarV->setFocusPolicy(Qt::NoFocus);
  ScrollBarV->setRange(0, 0);
  columns->addWidget(ScrollBarV);
  columns->addStretch(1);
  rows->addLayout(columns, 1);
  CreatePanels();
  ConnectPanes();
}

HexView::~HexView() = default;

// Panel1: a bevel line and the ruler, which stands over the hex pane.
QWidget* HexView::CreateRulerPanel() {
  const int cw = Ed_.CharWidth;
  auto* panel1 = new QWidget(this);
  panel1->setObjectName(QStringLiteral("Panel1"));
  auto* panel1Rows = new QVBoxLayout(panel1);
  panel1Rows->setContentsMargins(0, 0, 0, 0);
  panel1Rows->setSpacing(0);
  auto* bevel = new QFrame(panel1);
  bevel->setObjectName(QStringLiteral("Bevel1"));
  bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  bevel->setFixedHeight(BevelHeightPx);
  panel1Rows->addWidget(bevel);
  auto* rulerRow = new QHBoxLayout;
  rulerRow->setContentsMargins(AddrPaneCells * cw, 0, 0, 0);
  TopTable = new TextPane(PaneFont, panel1);
  TopTable->setObjectName(QStringLiteral("TopTable"));
  TopTable->setFixedSize(DataPaneCells * cw, PaneHeightPx(1, Ed_.CharHeight));
  TopTable->SetText(RulerText);
  ShowButtonFace(TopTable);
  rulerRow->addWidget(TopTable);
  rulerRow->addStretch();
  panel1Rows->addLayout(rulerRow);
  panel1->setFixedHeight(BevelHeightPx + TopTable->height());
  return panel1;
}

// Panel2: addresses, hex bytes and characters side by side, each as wide as
// its rows and one cell more.
QWidget* HexView::CreateDataPanel() {
  const int cw = Ed_.CharWidth;
  auto* panel2 = new QWidget(this);
  panel2->setObjectName(QStringLiteral("Panel2"));
  auto* panes = new QHBoxLayout(panel2);
  panes->setContentsMargins(0, 0, 0, 0);
  panes->setSpacing(0);
  AddrTable = new TextPane(PaneFont, panel2);
  AddrTable->setObjectName(QStringLiteral("AddrTable"));
  AddrTable->setFixedWidth(AddrPaneCells * cw);
  ShowButtonFace(AddrTable);
  DataTable = new TextPane(PaneFont, panel2);
  DataTable->setObjectName(QStringLiteral("DataTable"));
  DataTable->setFixedWidth(DataPaneCells * cw);
  DataTable->setMinimumHeight(PaneHeightPx(1, Ed_.CharHeight)); // at least one row stays visible
  DataTable->setFocusPolicy(Qt::StrongFocus);
  CharTable = new TextPane(PaneFont, panel2);
  CharTable->setObjectName(QStringLiteral("CharTable"));
  CharTable->setFixedWidth(CharPaneCells * cw);
  ShowButtonFace(CharTable);
  panes->addWidget(AddrTable);
  panes->addWidget(DataTable);
  panes->addWidget(CharTable);
  return panel2;
}

// The value panels, made here and put into the window's status bar.
void HexView::CreatePanels() {
  for (int index = PanelCount - 1; index >= 0; --index) {
    auto* panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("Panel%1").arg(index));
    panel->setFont(PaneFont);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setIndent(1); // a framed label would indent by half a character and cut the last one
    panel->setFixedWidth(Ed_.CharWidth * PanelWidthChars[size_t(index)] + (index == 0 ? 4 : 6));
    Panels[size_t(index)] = panel;
  }
}

// The hex pane's input, the wheel over any pane, the scroll bar or the
// window, and the scroll bar's own moves.
void HexView::ConnectPanes() {
  // A right click on a selected byte leaves the selection for the menu it
  // opens to act on; anywhere else it is a click like any other.
  const auto keepsSelection = [this](int x, int y, Qt::MouseButtons buttons, Pane pane) {
    return buttons == Qt::RightButton && Nav_.IsSelectedAt(x, y, pane);
  };
  DataTable->OnKeyDown = [this](int key, bool ctrl, bool shift) {
    if (KeyDown)
      KeyDown(key, ctrl, shift);
  };
  DataTable->OnMouseDown = [this, keepsSelection](int x, int y, Qt::MouseButtons buttons, bool shift) {
    if (!keepsSelection(x, y, buttons, Pane::Data))
      DataTableMouseDown(x, y, shift);
  };
  DataTable->OnMouseMove = [this](int x, int y, Qt::MouseButtons buttons, bool) { DataTableMouseMove(x, y, buttons); };
  DataTable->OnMouseUp = [this, keepsSelection](int x, int y, Qt::MouseButtons buttons, bool) {
    if (!keepsSelection(x, y, buttons, Pane::Data))
      DataTableMouseUp(x, y);
  };
  // A click in the character pane puts the cursor on that byte's high
  // nibble; the keys stay with the hex pane.
  CharTable->OnMouseDown = [this, keepsSelection](int x, int y, Qt::MouseButtons buttons, bool) {
    if (keepsSelection(x, y, buttons, Pane::Char))
      return;
    Nav_.ClearSelection();
    Nav_.PointToCursor(x, y, Pane::Char);
  };
  for (TextPane* pane : {DataTable, CharTable}) {
    pane->setContextMenuPolicy(Qt::DefaultContextMenu);
    pane->OnContextMenu = [this](const QPoint& globalPx) {
      if (PaneMenu)
        PaneMenu->popup(globalPx);
    };
  }
  CharTable->OnMouseMove = [this](int x, int y, Qt::MouseButtons buttons, bool) {
    if (buttons.testFlag(Qt::LeftButton))
      Nav_.PointToCursor(x, y, Pane::Char);
  };
  for (TextPane* pane : AllPanes())
    pane->OnWheel = [this](int angleDelta) { FormMouseWheel(angleDelta); };
  connect(ScrollBarV, &QScrollBar::actionTriggered, this, &HexView::ScrollBarVAction);
  connect(ScrollBarV, &QScrollBar::valueChanged, this, &HexView::ScrollBarVChange);
  DataTable->installEventFilter(this);
  ScrollBarV->installEventFilter(this); // its wheel moves the cursor like everywhere else
  Window.installEventFilter(this);      // and so does the wheel over the rest of the window;
                                        // its update requests lay the panes' texts out
}

void HexView::FixWindowGeometry() {
  QStatusBar* bar = Window.statusBar();
  bar->setSizeGripEnabled(false);
  for (QLabel* panel : Panels)
    bar->addWidget(panel);
  // Width: the three panes and the scroll bar, and the user cannot change it.
  // Height: the hex pane shows exactly 32 rows to start with.
  FixedClientWidth_ = WindowCells * Ed_.CharWidth + ScrollBarV->sizeHint().width();
  Window.setFixedWidth(FixedClientWidth_);
  // Held narrower anyway, the panes and status panels keep their widths and
  // places and the window cuts them off at the right; nothing is squeezed.
  setMinimumWidth(FixedClientWidth_);
  bar->setMinimumWidth(FixedClientWidth_);
  DataTable->setFixedHeight(PaneHeightPx(32, Ed_.CharHeight));
  Window.resize(FixedClientWidth_, Window.sizeHint().height());
  DataTable->setMinimumHeight(PaneHeightPx(1, Ed_.CharHeight));
  DataTable->setMaximumHeight(QWIDGETSIZE_MAX);
}

void HexView::MarkBuilt() { Built = true; }

void HexView::HoldWindowWidth() {
  connect(Window.windowHandle(), &QWindow::widthChanged, this, &HexView::FixClientWidth);
}

TextPane* HexView::LaidOutPane(Pane pane) const {
  TextPane* table = PaneOf(pane);
  table->Flush();
  return table;
}

TextPane* HexView::PaneOf(Pane pane) const {
  switch (pane) {
  case Pane::Ruler: return TopTable;
  case Pane::Addr: return AddrTable;
  case Pane::Data: return DataTable;
  case Pane::Char: return CharTable;
  }
  return nullptr;
}

void HexView::SetPaneText(Pane pane, std::string_view text) { PaneOf(pane)->SetText(text); }

void HexView::SelectInPane(Pane pane, int start, int length) { PaneOf(pane)->Select(start, length); }

void HexView::ReplacePaneChar(Pane pane, int row, int column, char c) {
  const int stride = pane == Pane::Data ? HexRowStride : pane == Pane::Char ? CharRowStride : AddrRowStride;
  PaneOf(pane)->ReplaceChar(row, column, c, stride);
}

void HexView::RepaintDataTable() { DataTable->viewport()->update(); }

int HexView::DataTableHeightPx() const { return DataTable->height(); }

void HexView::SetScrollBar(int highest, int pageStep) {
  const QScopedValueRollback guard(SettingScrollBar, true);
  ScrollBarV->setPageStep(pageStep);
  ScrollBarV->setRange(0, highest);
}

void HexView::SetScrollPos(int position) {
  const QScopedValueRollback guard(SettingScrollBar, true);
  ScrollBarV->setValue(position);
}

void HexView::SetPanelText(int panel, std::string_view text) {
  Panels[size_t(panel)]->setText(QString::fromLatin1(text.data(), qsizetype(text.size())));
}

// The commands' rules read the document as it stands (see the window's
// table of actions); here they only hear that it changed.
void HexView::EnableDocumentActions(const DocumentActions&) {
  if (ActionsMayChange)
    ActionsMayChange();
}

void HexView::EnableHistoryActions(bool canUndo, bool canRedo) {
  CanUndo_ = canUndo;
  CanRedo_ = canRedo;
  if (ActionsMayChange)
    ActionsMayChange();
}

// Each selected run of a row, in the hex pane from its first digit to its
// last, in the character pane over its characters.
void HexView::ShowPageSelection(int firstByte, int count) {
  CharRuns hex, chars;
  if (count > 0)
    PaneRunsOf({{firstByte, count}}, hex, chars);
  DataTable->Mark(std::move(hex));
  CharTable->Mark(std::move(chars));
}

void HexView::ShowEditState(const EditState& state) {
  if (!EditStateShown)
    return; // the tool bar is made after the first document update
  EditStateShown(state);
  if (ActionsMayChange)
    ActionsMayChange();
}

void HexView::DataTableMouseDown(int xPx, int yPx, bool shift) { Nav_.MousePress(xPx, yPx, shift); }

// Dragging with the left button moves the cursor with the pointer.
void HexView::DataTableMouseMove(int xPx, int yPx, Qt::MouseButtons buttons) {
  if (buttons.testFlag(Qt::LeftButton))
    Nav_.MouseDrag(xPx, yPx);
}

void HexView::DataTableMouseUp(int xPx, int yPx) { Nav_.MouseDrag(xPx, yPx); }

void HexView::FormMouseWheel(int angleDelta) { Nav_.MouseWheel(angleDelta); }

// The arrows and the trough step from the view's first line, not from the
// thumb: after the window grew taller the thumb cannot reach the last lines,
// and a step counted from where it stopped would jump the view.
void HexView::ScrollBarVAction(int action) {
  int step = 0;
  switch (action) {
  case QAbstractSlider::SliderSingleStepAdd: step = 1; break;
  case QAbstractSlider::SliderSingleStepSub: step = -1; break;
  case QAbstractSlider::SliderPageStepAdd: step = ScrollBarV->pageStep(); break;
  case QAbstractSlider::SliderPageStepSub: step = -ScrollBarV->pageStep(); break;
  default: return; // drags and jumps go by the thumb's position
  }
  Ed_.ScrollTo(int64_t{Ed_.TopLine} + step);
  // The slider is about to apply its own step; with the thumb already on the
  // view's line (or as near as it reaches) it has nothing left to move.
  const QScopedValueRollback guard(SettingScrollBar, true);
  ScrollBarV->setValue(Ed_.TopLine);
}

void HexView::ScrollBarVChange(int position) {
  if (!SettingScrollBar)
    Ed_.ScrollTo(position);
}

// The page follows the hex pane's height; the font has been measured by the
// time the pane first gets a size.
void HexView::FormResize() {
  if (Built && Ed_.CharHeight != 0)
    Ed_.ApplyLayout();
}

// The width is fixed. With no window manager to keep the size hints, a width
// the window system reports is put back, however often it comes. A window
// manager that holds the window at a width of its own (a tiling one) is
// never fought: it may refuse without a word, then the window is drawn anew
// at the width it kept, with the panes at the left; or it may grant the
// width and impose its own again at once, which is then left alone.
void HexView::FixClientWidth(int widthPx) {
  if (!Built || widthPx == FixedClientWidth_)
    return;
  const auto now = std::chrono::steady_clock::now();
  if (widthPx == SnappedFromWidth && now - SnappedAt < std::chrono::seconds(1) && WindowManagerRuns())
    return;
  SnappedFromWidth = widthPx;
  SnappedAt = now;
  // Asked of the window system, not of the widget: the widget follows only
  // once the width is granted, so it never believes in a width refused.
  QWindow* window = Window.windowHandle();
  window->resize(FixedClientWidth_, window->height());
  QTimer::singleShot(std::chrono::milliseconds(300), this, [this] {
    if (Window.windowHandle()->width() != FixedClientWidth_)
      Window.update(); // refused: what was drawn for the asked width is drawn again
  });
}

bool HexView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DataTable && event->type() == QEvent::Resize)
    FormResize();
  // The panes take their new texts just before the window paints, not in
  // their own paint: a document whose size changes there asks for its pane
  // to be painted again, and the window's first page was painted twice.
  if (watched == &Window && event->type() == QEvent::UpdateRequest)
    for (TextPane* pane : AllPanes())
      pane->Flush();
  if ((watched == ScrollBarV || watched == &Window) && event->type() == QEvent::Wheel) {
    FormMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
    event->accept();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
