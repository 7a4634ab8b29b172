#include "Main.h"

#include "About.h"
#include "BookmarkController.h"
#include "CompareController.h"
#include "CopyFormsController.h"
#include "InspectorController.h"
#include "Messages.h"
#include "Pictures.h"
#include "Positions.h"
#include "RangeTools.h"
#include "RowFormat.h"
#include "Strings.h"
#include "TextPane.h"
#include "TextTypingController.h"
#include "ValueReadings.h"
#include "WindowNotice.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QWindow>
#include <cmath>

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

TFormMain::TFormMain(const std::string& commandLineFile, QWidget* parent)
    : QMainWindow(parent),
      JournalHost_(nullptr, [this](const QString& text) { Notice->Show(FmtMessage(MsgJournalOffNotice), text); }),
      PaneFont(MakePaneFont()) {
  JournalHost_.Serve(Session_.Journal());
  setWindowTitle(QStringLiteral("Kelvane"));
  setWindowIcon(ProgramIcon());
  BaseCaption = windowTitle();
  Editor_.DecimalSeparator = LocaleDecimalSeparator();

  const QFontMetrics metrics(PaneFont);
  Editor_.CharHeight = metrics.height();
  Editor_.CharWidth = metrics.horizontalAdvance(QLatin1Char('0'));

  Editor_.OnHistoryEvent = [this](const HistoryEvent& event) { Session_.Journal().Record(event); };
  Editor_.OnBeforeEdit = [this] { Session_.Journal().BeforeEdit(); };
  CreateActions();
  Inspector_ = std::make_unique<InspectorController>(this, Editor_);
  CreateMenuAndToolBar();
  RangeTools_ = std::make_unique<RangeTools>(*this, Editor_);
  CreatePanes();
  CreateStatusBar();
  CreateControllers();
  RestoreViewChoices();
  Typing = std::make_unique<TextTypingController>(*this);
  Forms = std::make_unique<CopyFormsController>(*this, *findChild<QMenu*>(QStringLiteral("EditMenu")), AEditPaste);
  FixGeometry();
  CreateFileWatcher();

  Built = true;
  show();
  connect(windowHandle(), &QWindow::widthChanged, this, &TFormMain::FixClientWidth);
  Editor_.ApplyLayout();
  if (commandLineFile.empty() || !OpenFile(commandLineFile)) {
    Editor_.TakeDocument({});
    ShowCurrentFile();
  }
  setAcceptDrops(true);
}

TFormMain::~TFormMain() = default;

void TFormMain::CreatePanes() {
  // Panel1 spans the window under the tool bar; below it Panel2 and the
  // scroll bar stand side by side at the left. The panes never widen: where
  // the window is held at another width, the rest shows the window's face.
  auto* central = new QWidget(this);
  auto* rows = new QVBoxLayout(central);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  rows->addWidget(CreateRulerPanel(central));
  auto* columns = new QHBoxLayout;
  columns->setSpacing(0);
  columns->addWidget(CreateDataPanel(central));
  ScrollBarV = new QScrollBar(Qt::Vertical, central);
  ScrollBarV->setObjectName(QStringLiteral("ScrollBarV"));
  ScrollBarV->setFocusPolicy(Qt::NoFocus);
  ScrollBarV->setRange(0, 0);
  columns->addWidget(ScrollBarV);
  columns->addStretch(1);
  rows->addLayout(columns, 1);
  setCentralWidget(central);
  ConnectPanes();
}

// Panel1: a bevel line and the ruler, which stands over the hex pane.
QWidget* TFormMain::CreateRulerPanel(QWidget* parent) {
  const int cw = Editor_.CharWidth;
  auto* panel1 = new QWidget(parent);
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
  TopTable->setFixedSize(DataPaneCells * cw, PaneHeightPx(1, Editor_.CharHeight));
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
QWidget* TFormMain::CreateDataPanel(QWidget* parent) {
  const int cw = Editor_.CharWidth;
  auto* panel2 = new QWidget(parent);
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
  DataTable->setMinimumHeight(PaneHeightPx(1, Editor_.CharHeight)); // at least one row stays visible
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

// The hex pane's input, the wheel over any pane or the scroll bar, and the
// scroll bar's own moves.
void TFormMain::ConnectPanes() {
  // A right click on a selected byte leaves the selection for the menu it
  // opens to act on; anywhere else it is a click like any other.
  const auto keepsSelection = [this](int x, int y, Qt::MouseButtons buttons, Pane pane) {
    return buttons == Qt::RightButton && Editor_.IsSelectedAt(x, y, pane);
  };
  DataTable->OnKeyDown = [this](int key, bool ctrl, bool shift) { DataTableKeyDown(key, ctrl, shift); };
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
    Editor_.ClearSelection();
    Editor_.PointToCursor(x, y, Pane::Char);
  };
  for (TextPane* pane : {DataTable, CharTable}) {
    pane->setContextMenuPolicy(Qt::DefaultContextMenu);
    pane->OnContextMenu = [this](const QPoint& globalPx) { PaneMenu->popup(globalPx); };
  }
  CharTable->OnMouseMove = [this](int x, int y, Qt::MouseButtons buttons, bool) {
    if (buttons.testFlag(Qt::LeftButton))
      Editor_.PointToCursor(x, y, Pane::Char);
  };
  for (TextPane* pane : {TopTable, AddrTable, DataTable, CharTable})
    pane->OnWheel = [this](int angleDelta) { FormMouseWheel(angleDelta); };
  connect(ScrollBarV, &QScrollBar::actionTriggered, this, &TFormMain::ScrollBarVAction);
  connect(ScrollBarV, &QScrollBar::valueChanged, this, &TFormMain::ScrollBarVChange);
  DataTable->installEventFilter(this);
  ScrollBarV->installEventFilter(this); // its wheel moves the cursor like everywhere else
}

void TFormMain::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setSizeGripEnabled(false);
  for (int index = PanelCount - 1; index >= 0; --index) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("Panel%1").arg(index));
    panel->setFont(PaneFont);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setIndent(1); // a framed label would indent by half a character and cut the last one
    panel->setFixedWidth(Editor_.CharWidth * PanelWidthChars[size_t(index)] + (index == 0 ? 4 : 6));
    Panels[size_t(index)] = panel;
  }
  for (QLabel* panel : Panels)
    bar->addWidget(panel);
}

void TFormMain::FixGeometry() {
  // Width: the three panes and the scroll bar, and the user cannot change it.
  // Height: the hex pane shows exactly 32 rows to start with.
  FixedClientWidth_ = WindowCells * Editor_.CharWidth + ScrollBarV->sizeHint().width();
  setFixedWidth(FixedClientWidth_);
  // Held narrower anyway, the panes and status panels keep their widths and
  // places and the window cuts them off at the right; nothing is squeezed.
  centralWidget()->setMinimumWidth(FixedClientWidth_);
  statusBar()->setMinimumWidth(FixedClientWidth_);
  DataTable->setFixedHeight(PaneHeightPx(32, Editor_.CharHeight));
  resize(FixedClientWidth_, sizeHint().height());
  DataTable->setMinimumHeight(PaneHeightPx(1, Editor_.CharHeight));
  DataTable->setMaximumHeight(QWIDGETSIZE_MAX);
}

QAction* TFormMain::Action(const char* name) const { return findChild<QAction*>(QLatin1String(name)); }

TextPane* TFormMain::Table(Pane pane) const {
  TextPane* table = PaneOf(pane);
  table->Flush();
  return table;
}

TextPane* TFormMain::PaneOf(Pane pane) const {
  switch (pane) {
  case Pane::Ruler: return TopTable;
  case Pane::Addr: return AddrTable;
  case Pane::Data: return DataTable;
  case Pane::Char: return CharTable;
  }
  return nullptr;
}
