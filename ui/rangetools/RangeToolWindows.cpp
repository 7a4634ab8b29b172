/*
 * Builds the range tools' windows and the widgets inside them. HashesDialog lists each hash kind's
 * value in a three-column tree; Check fills the third column and a verdict label as the verify
 * field changes. FillDialog collects a pattern and its kind and hands them to the caller's fill
 * callback, closing only when that returns true. FindAllWindow owns a HitsModel whose rows are
 * bare hit offsets, formatted on demand from the live document, and reports a chosen row's hit
 * through OnGo. StatisticsWindow stacks the range label, the entropy, a HistogramView and an
 * EntropyStrip inside Picture, which is what SavePng captures.
 */
#include "RangeToolWindows.h"

#include "Dialogs.h"
#include "Document.h"
#include "Messages.h"
#include "RangeTools.h"
#include "Strings.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// An address as the address pane shows it: "0000:0010".
QString AddressText(int64_t address) {
  // The high bits go before the colon and the low 16 bits after it, each zero-padded to at least
  // four upper-case hex digits: 0x12345 gives "0001:2345". The width is only a minimum, so an
  // address of 2^32 or more puts more digits before the colon.
  return QStringLiteral("%1:%2")
      .arg(uint64_t(address) >> 16, 4, 16, QLatin1Char('0'))
      .arg(uint64_t(address) & 0xFFFF, 4, 16, QLatin1Char('0'))
      .toUpper();
}

// A fixed English locale groups digits with commas whatever the system locale is: 1234567 gives
// "1,234,567".
QString Thousands(int64_t n) { return QLocale(QLocale::English).toString(qlonglong(n)); }

// Keeps the widget's own font size and weight and changes only the family to a fixed-pitch one.
// The style hint lets Qt pick some other monospaced font when neither named family is installed.
QFont FixedFont(const QWidget* like) {
  QFont font = like->font();
  font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}

} // namespace

// One line naming the start address and the byte count, shared by the hashes and statistics
// windows.
QString RangeText(int64_t first, int64_t length) {
  return FmtMessage(MsgRangeLine, {AddressText(first), Thousands(length)});
}

// --- hashes ------------------------------------------------------------------

HashesDialog::HashesDialog(QWidget* parent, int64_t first, int64_t length, const HashValues& values)
    : QDialog(parent), Values(values) {
  // The object names let code find these widgets by name, as the accessors in the header do for
  // tests.
  setObjectName(QStringLiteral("HashesDialog"));
  setWindowTitle(FmtMessage(MsgHashesTitle));
  // The dialog deletes itself when closed, so the owner must not keep using its pointer after a
  // close.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* rows = new QVBoxLayout(this);
  auto* range = new QLabel(RangeText(first, length), this);
  range->setObjectName(QStringLiteral("Range"));
  rows->addWidget(range);
  Rows = new QTreeWidget(this);
  Rows->setObjectName(QStringLiteral("Values"));
  // Columns: hash name, value, and a third, unlabelled column that Check fills with the match
  // mark.
  Rows->setColumnCount(3);
  Rows->setHeaderLabels({FmtMessage(MsgHashNameColumn), FmtMessage(MsgHashValueColumn), QString()});
  Rows->setRootIsDecorated(false);
  Rows->setFont(FixedFont(this));
  // Rows are created in HashKind order, so top-level item k belongs to kind k; Check and AllLines
  // depend on that order.
  for (int k = 0; k < HashKindCount; ++k)
    new QTreeWidgetItem(Rows, {QString::fromLatin1(HashName(HashKind(k))), QString::fromStdString(Values[size_t(k)])});
  Rows->resizeColumnToContents(0);
  Rows->resizeColumnToContents(1);
  // The extra 80 pixels leave room for the match column, which is empty when the widths are
  // measured.
  Rows->setMinimumWidth(Rows->columnWidth(0) + Rows->columnWidth(1) + 80);
  // Room for every row plus two row heights, covering the header and a little slack.
  Rows->setMinimumHeight(Rows->sizeHintForRow(0) * (HashKindCount + 2));
  rows->addWidget(Rows);
  auto* verifyRow = new QHBoxLayout;
  auto* verifyLabel = new QLabel(FmtMessage(MsgHashVerifyLabel), this);
  Verify = new QLineEdit(this);
  Verify->setObjectName(QStringLiteral("Verify"));
  verifyLabel->setBuddy(Verify);
  Verdict = new QLabel(this);
  Verdict->setObjectName(QStringLiteral("Verdict"));
  verifyRow->addWidget(verifyLabel);
  verifyRow->addWidget(Verify, 1);
  verifyRow->addWidget(Verdict);
  rows->addLayout(verifyRow);
  auto* buttons = new QDialogButtonBox(this);
  // Both buttons use ActionRole, so neither accepts nor rejects the dialog by itself; only the
  // connections below act on a click.
  QPushButton* copy = buttons->addButton(FmtMessage(MsgEditCopy), QDialogButtonBox::ActionRole);
  copy->setObjectName(QStringLiteral("Copy"));
  QPushButton* close = buttons->addButton(FmtMessage(MsgButtonClose), QDialogButtonBox::ActionRole);
  rows->addWidget(buttons);
  // Copy puts every line on the clipboard, while Ctrl+C on a row copies only that row's value (see
  // keyPressEvent).
  connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(AllLines()); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  // Every edit of the verify field checks it again, so the verdict follows the typing.
  connect(Verify, &QLineEdit::textChanged, this, &HashesDialog::Check);
}

// One "NAME: value" line per hash kind, each ending in a newline, in the table's order.
QString HashesDialog::AllLines() const {
  QString text;
  for (int k = 0; k < HashKindCount; ++k)
    text += QStringLiteral("%1: %2\n")
                .arg(QString::fromLatin1(HashName(HashKind(k))), QString::fromStdString(Values[size_t(k)]));
  return text;
}

// Accepting the ShortcutOverride makes Qt deliver Ctrl+C to keyPressEvent as a key press, instead
// of firing a Copy shortcut of the parent window.
bool HashesDialog::event(QEvent* event) {
  // Ctrl+C is the dialog's own here, before any shortcut of the main window.
  if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    event->accept();
    return true;
  }
  return QDialog::event(event);
}

// With no current row, Ctrl+C falls through to QDialog and copies nothing.
void HashesDialog::keyPressEvent(QKeyEvent* event) {
  // Ctrl+C on a row: that value alone, ready to paste elsewhere.
  if (event->matches(QKeySequence::Copy) && Rows->currentItem()) {
    QApplication::clipboard()->setText(Rows->currentItem()->text(1));
    return;
  }
  QDialog::keyPressEvent(event);
}

// Tests the typed text against each value in turn and marks every match, so more than one row can
// show the mark.
void HashesDialog::Check() {
  const std::string typed = Verify->text().toStdString();
  bool any = false;
  for (int k = 0; k < HashKindCount; ++k) {
    const bool match = HashMatches(typed, Values[size_t(k)]);
    Rows->topLevelItem(k)->setText(2, match ? FmtMessage(MsgHashMatch) : QString());
    any = any || match;
  }
  // The no-match text appears only when the field holds something other than spaces and no value
  // matched; an empty field clears the verdict.
  Verdict->setText(any || Verify->text().trimmed().isEmpty() ? QString() : FmtMessage(MsgHashNoMatch));
}

// --- fill ----------------------------------------------------------------------

FillDialog::FillDialog(QWidget* parent, const FillRequest& last, std::function<bool(const FillRequest&)> fill)
    : QDialog(parent) {
  setObjectName(QStringLiteral("FillDialog"));
  setWindowTitle(FmtMessage(MsgFillTitle));
  auto* grid = new QGridLayout(this);
  auto* label = new QLabel(FmtMessage(MsgFillPatternLabel), this);
  // The dialog opens with the last request's pattern and kind, so a repeated fill needs only OK.
  Pattern = new QLineEdit(last.Pattern, this);
  Pattern->setObjectName(QStringLiteral("Pattern"));
  // Wide enough for 32 digits of the current font, whatever that font is.
  Pattern->setMinimumWidth(Pattern->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 32);
  label->setBuddy(Pattern);
  grid->addWidget(label, 0, 0);
  grid->addWidget(Pattern, 0, 1, 1, 2);
  HexButton = new QRadioButton(FmtMessage(MsgFillHex), this);
  HexButton->setObjectName(QStringLiteral("Hex"));
  ByteButton = new QRadioButton(FmtMessage(MsgFillByte), this);
  ByteButton->setObjectName(QStringLiteral("Byte"));
  (last.Kind == FillPatternKind::HexPairs ? HexButton : ByteButton)->setChecked(true);
  grid->addWidget(HexButton, 1, 1);
  grid->addWidget(ByteButton, 1, 2);
  auto* buttons = new QDialogButtonBox(this);
  // ActionRole again: the dialog closes only through the fill callback's result, not through the
  // button box.
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::ActionRole);
  ok->setObjectName(QStringLiteral("OK"));
  QPushButton* cancel = buttons->addButton(FmtMessage(MsgButtonCancel), QDialogButtonBox::ActionRole);
  ok->setDefault(true);
  grid->addWidget(buttons, 2, 0, 1, 3);
  // The callback decides: true accepts the dialog, false keeps it open and returns focus to the
  // pattern so it can be corrected.
  connect(ok, &QPushButton::clicked, this, [this, fill = std::move(fill)] {
    if (fill(Request()))
      accept();
    else
      Pattern->setFocus();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The size is fixed at the layout's preferred size, so the dialog cannot be resized.
  setFixedSize(sizeHint());
  Pattern->setFocus();
  // The whole pattern is selected, so typing replaces the last one.
  Pattern->selectAll();
}

// Reads the widgets at call time; the owner also calls it after exec() returns, to remember what
// was typed even when cancelled.
FillRequest FillDialog::Request() const {
  return {Pattern->text(), HexButton->isChecked() ? FillPatternKind::HexPairs : FillPatternKind::ByteValue};
}

// --- Find all --------------------------------------------------------------------

HitsModel::HitsModel(QObject* parent, const Document& document, int64_t patternLength)
    : QAbstractTableModel(parent), Doc(document), Length(patternLength) {}

// Adds the offsets as new rows at the end. The call returns early on zero, because beginInsertRows
// with a last row before the first row is not a valid range.
void HitsModel::Append(const int32_t* offsets, size_t n) {
  if (n == 0)
    return;
  // Views must hear of the new rows before the vector grows and again after it, so the begin and
  // end calls bracket the insert.
  beginInsertRows({}, int(Hits.size()), int(Hits.size() + n - 1));
  Hits.insert(Hits.end(), offsets, offsets + n);
  endInsertRows();
}

// A flat table: only the invisible root has children.
int HitsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(Hits.size()); }
int HitsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

// Column 0 is the hit's address; column 1 is up to AroundBytes document bytes around it, read on
// each request so nothing but the offset is stored.
QVariant HitsModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid())
    return {};
  const int64_t hit = Hits[size_t(index.row())];
  if (index.column() == 0)
    return AddressText(hit);
  // The bytes around the hit, the hit's own in brackets; after an edit the
  // document may have shrunk below them.
  const int64_t length = Doc.Bytes().Length();
  // The window starts (AroundBytes - Length) / 2 bytes before the hit, so the hit sits near the
  // middle, and is clamped so that it neither starts before byte 0 nor runs past the end. With a
  // 4-byte pattern, hit 100 and a 1000-byte document: from = 100 - 6 = 94.
  const int64_t from =
      std::clamp<int64_t>(hit - (AroundBytes - Length) / 2, 0, std::max<int64_t>(length - AroundBytes, 0));
  // Fewer bytes are read only when the document is shorter than AroundBytes. In the example n =
  // 16, bytes 94 to 109.
  const int64_t n = std::clamp<int64_t>(length - from, 0, AroundBytes);
  unsigned char bytes[AroundBytes];
  Doc.Bytes().Read(from, n, bytes);
  QStringList tokens;
  for (int64_t i = 0; i < n; ++i) {
    const int64_t at = from + i;
    QString token = QStringLiteral("%1").arg(bytes[i], 2, 16, QLatin1Char('0')).toUpper();
    // An opening bracket on the hit's first byte and a closing one on its last, 100 and 103 in the
    // example; a byte outside the window gets no bracket.
    if (at == hit)
      token.prepend(QLatin1Char('['));
    if (at == hit + Length - 1)
      token.append(QLatin1Char(']'));
    tokens.append(token);
  }
  const QString text = tokens.join(QLatin1Char(' '));
  return text;
}

// Only horizontal display headers: section 0 is the address, any other section the bytes.
QVariant HitsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
    return {};
  return FmtMessage(section == 0 ? MsgResultsAddressColumn : MsgResultsBytesColumn);
}

FindAllWindow::FindAllWindow(QWidget* parent, const Document& document, int64_t patternLength,
                             std::function<void(int64_t)> go)
    : QDialog(parent), OnGo(std::move(go)) {
  setObjectName(QStringLiteral("FindAllWindow"));
  setWindowTitle(FmtMessage(MsgResultsTitle));
  // Deletes itself on close; the owner therefore closes the old window rather than reusing it.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* rows = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  Count = new QLabel(this);
  Count->setObjectName(QStringLiteral("Count"));
  StaleLabel = new QLabel(FmtMessage(MsgResultsStale), this);
  StaleLabel->setObjectName(QStringLiteral("Stale"));
  StaleLabel->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
  // Hidden until MarkStale shows it after the document changes.
  StaleLabel->hide();
  top->addWidget(Count);
  top->addStretch(1);
  top->addWidget(StaleLabel);
  rows->addLayout(top);
  Hits = new HitsModel(this, document, patternLength);
  View = new QTreeView(this);
  View->setObjectName(QStringLiteral("Hits"));
  View->setRootIsDecorated(false);
  View->setUniformRowHeights(true); // a million rows scroll without measuring each
  View->setFont(FixedFont(this));
  View->setModel(Hits);
  View->header()->setStretchLastSection(true);
  // The address column fits the address pattern plus a few characters of padding, in the view's
  // own font.
  View->setColumnWidth(0, View->fontMetrics().horizontalAdvance(QStringLiteral("0000:0000____")));
  View->setMinimumSize(View->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 80, 300);
  rows->addWidget(View);
  // Activating a row (double click or Enter) goes through GoToRow, which checks the row number
  // first.
  connect(View, &QTreeView::activated, this, [this](const QModelIndex& index) { GoToRow(index.row()); });
  // Shows a zero count until the first hits arrive.
  ShowCount(false, false);
}

void FindAllWindow::ShowCount(bool ended, bool cancelled) {
  // The cancelled wording appears only once the scan has ended through a cancel; during the scan
  // and after a full one the plain count is shown.
  Count->setText(FmtMessage(ended && cancelled ? MsgResultsCancelled : MsgResultsCount, Thousands(Hits->Count())));
}

void FindAllWindow::MarkStale() {
  Stale = true;
  StaleLabel->show();
}

// Rows out of range are ignored; a valid row hands its offset to OnGo.
void FindAllWindow::GoToRow(int row) {
  if (row >= 0 && row < Hits->Count())
    OnGo(Hits->HitAt(row));
}

// --- statistics ------------------------------------------------------------------

HistogramView::HistogramView(QWidget* parent, const ByteCounts& counts) : QWidget(parent), Counts(counts) {
  setObjectName(QStringLiteral("Histogram"));
  setMouseTracking(true);
  // Two pixels per byte value plus a two-pixel margin at the least.
  setMinimumSize(2 * 256 + 2, 200);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Only the drawing changes; the counts stay as they are.
void HistogramView::SetLogScale(bool on) {
  LogScale = on;
  update();
}

// Maps a pixel column to the byte value whose bar covers it: at a width of 512, x = 2 gives 1.
// Columns at or past the width give -1.
int HistogramView::ValueAt(int x) const {
  const int value = int(int64_t(x) * 256 / std::max(width(), 1));
  return value >= 0 && value < 256 ? value : -1;
}

void HistogramView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  // A range with no bytes has every count zero; the background is then all that is drawn, which
  // also keeps the division below away from zero.
  const uint64_t highest = *std::max_element(Counts.begin(), Counts.end());
  if (highest == 0)
    return;
  // log1p keeps a zero count at height zero and still gives a positive height to a count of one in
  // log scale.
  const auto scaled = [this](uint64_t n) { return LogScale ? std::log1p(double(n)) : double(n); };
  const double top = scaled(highest);
  const QColor bar = palette().color(QPalette::Highlight);
  for (int v = 0; v < 256; ++v) {
    // Bar edges come from dividing the width by 256, so bars may differ by a pixel; each bar is at
    // least one pixel wide.
    const int left = v * width() / 256, right = (v + 1) * width() / 256;
    // Bars are scaled against the highest count, which fills the height less one pixel.
    const int height = int(std::lround(scaled(Counts[size_t(v)]) / top * (this->height() - 1)));
    if (height > 0)
      painter.fillRect(left, this->height() - height, std::max(right - left, 1), height, bar);
  }
}

void HistogramView::mouseMoveEvent(QMouseEvent* event) {
  if (OnHover)
    OnHover(ValueAt(event->position().toPoint().x()));
}

// -1 tells the hover callback that the mouse is no longer over any bar.
void HistogramView::leaveEvent(QEvent*) {
  if (OnHover)
    OnHover(-1);
}

EntropyStrip::EntropyStrip(QWidget* parent, std::vector<float> strip, int64_t sliceBytes)
    : QWidget(parent), Strip(std::move(strip)), SliceBytes(sliceBytes) {
  setObjectName(QStringLiteral("EntropyStrip"));
  setMinimumHeight(28);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
}

// Maps a pixel column to a slice, clamped to the strip, and returns that slice's first byte. At a
// width of 512 and 2048 slices, x = 10 gives slice 40, i.e. byte 40 * SliceBytes; an empty strip
// gives -1.
int64_t EntropyStrip::ByteAt(int x) const {
  if (Strip.empty())
    return -1;
  const int64_t slice =
      std::clamp<int64_t>(int64_t(x) * int64_t(Strip.size()) / std::max(width(), 1), 0, int64_t(Strip.size()) - 1);
  return slice * SliceBytes;
}

void EntropyStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  const int64_t n = int64_t(Strip.size());
  // One vertical line per pixel column, sampling the slice under it; with more slices than pixels,
  // some slices are never drawn.
  for (int x = 0; x < width() && n > 0; ++x) {
    const float bits = Strip[size_t(int64_t(x) * n / width())];
    // Blue (0 bits) through green to red (8 bits): packed or encrypted
    // bytes stand out at the hot end.
    painter.setPen(QColor::fromHsvF(std::clamp(0.66f * (1.0f - bits / 8.0f), 0.0f, 0.66f), 0.85f, 0.95f));
    painter.drawLine(x, 0, x, height() - 1);
  }
}

// A click outside any slice, or with no callback set, does nothing.
void EntropyStrip::mousePressEvent(QMouseEvent* event) {
  const int64_t byte = ByteAt(event->position().toPoint().x());
  if (byte >= 0 && OnClick)
    OnClick(byte);
}

StatisticsWindow::StatisticsWindow(QWidget* parent, int64_t first, int64_t length, const ByteStatistics& stats,
                                   std::function<void(int64_t)> moveTo)
    : QDialog(parent) {
  setObjectName(QStringLiteral("StatisticsWindow"));
  setWindowTitle(FmtMessage(MsgStatisticsTitle));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* outer = new QVBoxLayout(this);
  Picture = new QWidget(this);
  // The background is painted, so the grabbed PNG does not come out with an empty background.
  Picture->setAutoFillBackground(true);
  auto* rows = new QVBoxLayout(Picture);
  // Every row of the picture is a child of Picture, not of the dialog, so the saved image holds
  // them and leaves out the buttons below.
  rows->addWidget(new QLabel(RangeText(first, length), Picture));
  Entropy = new QLabel(FmtMessage(MsgStatisticsEntropy, QString::number(stats.Entropy, 'f', 4)), Picture);
  Entropy->setObjectName(QStringLiteral("Entropy"));
  rows->addWidget(Entropy);
  Bars = new HistogramView(Picture, stats.Counts);
  rows->addWidget(Bars, 1);
  // A single space keeps the label's height while nothing is hovered, so the layout does not jump.
  Hover = new QLabel(QStringLiteral(" "), Picture);
  Hover->setObjectName(QStringLiteral("Hover"));
  rows->addWidget(Hover);
  rows->addWidget(new QLabel(FmtMessage(MsgStatisticsStrip), Picture));
  StripView = new EntropyStrip(Picture, stats.Strip, stats.SliceBytes);
  rows->addWidget(StripView);
  outer->addWidget(Picture, 1);
  auto* bottom = new QHBoxLayout;
  LogBox = new QCheckBox(FmtMessage(MsgStatisticsLogScale), this);
  LogBox->setObjectName(QStringLiteral("LogScale"));
  bottom->addWidget(LogBox);
  bottom->addStretch(1);
  QPushButton* save = new QPushButton(FmtMessage(MsgStatisticsSavePng), this);
  save->setObjectName(QStringLiteral("SavePng"));
  QPushButton* close = new QPushButton(FmtMessage(MsgButtonClose), this);
  bottom->addWidget(save);
  bottom->addWidget(close);
  outer->addLayout(bottom);
  // The lambda holds its own copy of the counts, so the hover text does not depend on the
  // histogram widget's storage.
  const ByteCounts counts = stats.Counts;
  // A value shows as hex and decimal with its grouped count; -1 from the histogram resets the
  // label to the blank space.
  Bars->OnHover = [this, counts](int value) {
    Hover->setText(value < 0 ? QStringLiteral(" ")
                             : FmtMessage(MsgStatisticsUnderMouse,
                                          {QStringLiteral("0x%1 (%2)").arg(value, 2, 16, QLatin1Char('0')).arg(value),
                                           Thousands(int64_t(counts[size_t(value)]))}));
  };
  StripView->OnClick = std::move(moveTo);
  connect(LogBox, &QCheckBox::toggled, Bars, &HistogramView::SetLogScale);
  connect(save, &QPushButton::clicked, this, &StatisticsWindow::AskAndSave);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  resize(640, 460);
}

// Renders Picture as it looks now into an image and writes it; the result is whatever the image
// save reports.
bool StatisticsWindow::SavePng(const QString& path) { return Picture->grab().save(path, "PNG"); }

// Nothing happens when the file dialog is cancelled; an error box appears only when writing the
// chosen file fails.
void StatisticsWindow::AskAndSave() {
  const std::optional<QString> name =
      CurrentDialogs().SaveFileName(this, QStringLiteral("statistics.png"), FmtMessage(MsgStatisticsSaveTitle));
  if (name && !SavePng(*name))
    ShowMessage(this, BoxKind::Error, FmtMessage(MsgCannotCreate, *name));
}
