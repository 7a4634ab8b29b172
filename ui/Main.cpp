#include "Main.h"

#include "About.h"
#include "HexPane.h"
#include "Pictures.h"
#include "RowFormat.h"
#include "Strings.h"
#include "ValueReadings.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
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

char LocaleDecimalSeparator() {
  const QString point = QLocale::system().decimalPoint();
  if (point.isEmpty() || point.front().unicode() < 0x20 || point.front().unicode() > 0x7E)
    return '.';
  return char(point.front().unicode());
}

} // namespace

TFormMain::TFormMain(const std::string& commandLineFile, QWidget* parent)
    : QMainWindow(parent), PaneFont(MakePaneFont()) {
  setWindowTitle(QStringLiteral("Kelvane"));
  setWindowIcon(ProgramIcon());
  BaseCaption = windowTitle();
  Editor_.DecimalSeparator = LocaleDecimalSeparator();

  const QFontMetrics metrics(PaneFont);
  Editor_.CharHeight = metrics.height();
  Editor_.CharWidth = metrics.horizontalAdvance(QLatin1Char('0'));

  CreateActions();
  CreateMenuAndToolBar();
  CreatePanes();
  CreateStatusBar();
  FixGeometry();
  FormAbout = new TFormAbout(this);

  Built = true;
  show();
  Editor_.ApplyLayout();
  if (commandLineFile.empty() || !OpenFile(commandLineFile)) {
    Editor_.TakeDocument({});
    SetCurrentFile({});
  }
  setAcceptDrops(true);
}

TFormMain::~TFormMain() = default;

void TFormMain::CreateActions() {
  auto make = [this](const char* name, const char* caption, int picture) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QLatin1String(name));
    if (picture >= 0)
      action->setIcon(ToolBarPicture(picture));
    return action;
  };
  AFileNew = make("AFileNew", "新規作成(&N)", 0);
  AFileOpen = make("AFileOpen", "開く(&O)...", 1);
  AFileSave = make("AFileSave", "上書き保存(&S)", 2);
  AFileSaveAs = make("AFileSaveAs", "名前を付けて保存(&A)...", -1);
  AFileClose = make("AFileClose", "閉じる(&C)", -1);
  AFileExit = make("AFileExit", "終了(&X)", -1);
  AHelpAbout = make("AHelpAbout", "バージョン情報(&A)...", -1);
  AFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  AFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  AFileExit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));

  connect(AFileNew, &QAction::triggered, this, &TFormMain::AFileNewExecute);
  connect(AFileOpen, &QAction::triggered, this, &TFormMain::AFileOpenExecute);
  connect(AFileSave, &QAction::triggered, this, &TFormMain::AFileSaveExecute);
  connect(AFileSaveAs, &QAction::triggered, this, &TFormMain::AFileSaveAsExecute);
  connect(AFileClose, &QAction::triggered, this, &TFormMain::AFileCloseExecute);
  connect(AFileExit, &QAction::triggered, this, &TFormMain::AFileExitExecute);
  connect(AHelpAbout, &QAction::triggered, this, &TFormMain::AHelpAboutExecute);
}

void TFormMain::CreateMenuAndToolBar() {
  QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
  fileMenu->setObjectName(QStringLiteral("FileMenu"));
  fileMenu->addActions({AFileNew, AFileOpen, AFileSave, AFileSaveAs, AFileClose});
  fileMenu->addSeparator();
  fileMenu->addAction(AFileExit);
  QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
  helpMenu->setObjectName(QStringLiteral("Help1"));
  helpMenu->addAction(AHelpAbout);

  QToolBar* toolBar = addToolBar(QStringLiteral("ToolBar"));
  toolBar->setObjectName(QStringLiteral("ToolBar"));
  toolBar->setMovable(false);
  toolBar->setFloatable(false);
  toolBar->setIconSize(QSize(16, 16));
  toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
  toolBar->addActions({AFileNew, AFileOpen, AFileSave});
  setContextMenuPolicy(Qt::NoContextMenu); // no tool-bar hiding menu
}

void TFormMain::CreatePanes() {
  const int cw = Editor_.CharWidth;
  const int ch = Editor_.CharHeight;
  // Panel1 spans the window under the tool bar; below it Panel2 and the
  // scroll bar stand side by side.
  auto* central = new QWidget(this);
  auto* rows = new QVBoxLayout(central);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  auto* columns = new QHBoxLayout;
  columns->setSpacing(0);

  // Panel1: a bevel line and the ruler, which stands over the hex pane.
  auto* panel1 = new QWidget(central);
  panel1->setObjectName(QStringLiteral("Panel1"));
  auto* panel1Rows = new QVBoxLayout(panel1);
  panel1Rows->setContentsMargins(0, 0, 0, 0);
  panel1Rows->setSpacing(0);
  auto* bevel = new QFrame(panel1);
  bevel->setObjectName(QStringLiteral("Bevel1"));
  bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  bevel->setFixedHeight(2);
  panel1Rows->addWidget(bevel);
  auto* rulerRow = new QHBoxLayout;
  rulerRow->setContentsMargins(11 * cw, 0, 0, 0);
  TopTable = new HexPane(PaneFont, panel1);
  TopTable->setObjectName(QStringLiteral("TopTable"));
  TopTable->setFixedSize(50 * cw, ch + 2);
  TopTable->SetText(RulerText);
  rulerRow->addWidget(TopTable);
  rulerRow->addStretch();
  panel1Rows->addLayout(rulerRow);
  panel1->setFixedHeight(2 + ch + 2);
  rows->addWidget(panel1);

  // Panel2: addresses, hex bytes and characters side by side.
  auto* panel2 = new QWidget(central);
  panel2->setObjectName(QStringLiteral("Panel2"));
  auto* panes = new QHBoxLayout(panel2);
  panes->setContentsMargins(0, 0, 0, 0);
  panes->setSpacing(0);
  AddrTable = new HexPane(PaneFont, panel2);
  AddrTable->setObjectName(QStringLiteral("AddrTable"));
  AddrTable->setFixedWidth(11 * cw);
  DataTable = new HexPane(PaneFont, panel2);
  DataTable->setObjectName(QStringLiteral("DataTable"));
  DataTable->setMinimumSize(50 * cw, ch + 2); // at least one row stays visible
  DataTable->setFocusPolicy(Qt::StrongFocus);
  CharTable = new HexPane(PaneFont, panel2);
  CharTable->setObjectName(QStringLiteral("CharTable"));
  CharTable->setFixedWidth(19 * cw);
  panes->addWidget(AddrTable);
  panes->addWidget(DataTable, 1);
  panes->addWidget(CharTable);
  columns->addWidget(panel2, 1);

  // The side panes and the ruler take the window's face colour.
  for (HexPane* pane : {TopTable, AddrTable, CharTable}) {
    QPalette colours = pane->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      colours.setColor(group, QPalette::Base, colours.color(group, QPalette::Window));
    pane->setPalette(colours);
  }

  ScrollBarV = new QScrollBar(Qt::Vertical, central);
  ScrollBarV->setObjectName(QStringLiteral("ScrollBarV"));
  ScrollBarV->setFocusPolicy(Qt::NoFocus);
  ScrollBarV->setRange(0, 0);
  columns->addWidget(ScrollBarV);
  rows->addLayout(columns, 1);
  setCentralWidget(central);

  DataTable->OnKeyDown = [this](int key, bool ctrl) { DataTableKeyDown(key, ctrl); };
  DataTable->OnMouseDown = [this](int x, int y, Qt::MouseButtons) { DataTableMouseDown(x, y); };
  DataTable->OnMouseMove = [this](int x, int y, Qt::MouseButtons buttons) { DataTableMouseMove(x, y, buttons); };
  DataTable->OnMouseUp = [this](int x, int y, Qt::MouseButtons) { DataTableMouseUp(x, y); };
  for (HexPane* pane : {TopTable, AddrTable, DataTable, CharTable})
    pane->OnWheel = [this](int angleDelta) { FormMouseWheel(angleDelta); };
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
  // Width: 80 character cells and the scroll bar, and the user cannot change
  // it. Height: the hex pane shows exactly 32 rows to start with.
  FixedClientWidth_ = 80 * Editor_.CharWidth + ScrollBarV->sizeHint().width();
  setFixedWidth(FixedClientWidth_);
  const int pageHeight = 32 * Editor_.CharHeight + 2;
  DataTable->setFixedHeight(pageHeight);
  resize(FixedClientWidth_, sizeHint().height());
  DataTable->setMinimumHeight(Editor_.CharHeight + 2);
  DataTable->setMaximumHeight(QWIDGETSIZE_MAX);
}

QAction* TFormMain::Action(const char* name) const { return findChild<QAction*>(QLatin1String(name)); }

HexPane* TFormMain::Table(Pane pane) const {
  HexPane* table = PaneOf(pane);
  table->Flush();
  return table;
}

HexPane* TFormMain::PaneOf(Pane pane) const {
  switch (pane) {
  case Pane::Ruler: return TopTable;
  case Pane::Addr: return AddrTable;
  case Pane::Data: return DataTable;
  case Pane::Char: return CharTable;
  }
  return nullptr;
}

void TFormMain::AFileNewExecute() { NewWindow(); }
void TFormMain::AFileOpenExecute() { OpenWithDialog(); }
void TFormMain::AFileSaveExecute() { SaveFile(); }
void TFormMain::AFileSaveAsExecute() { SaveFileAs(); }
void TFormMain::AFileCloseExecute() { CloseFile(); }
void TFormMain::AFileExitExecute() { close(); } // runs FormCloseQuery
void TFormMain::AHelpAboutExecute() { FormAbout->exec(); }
