#include "InspectorController.h"

#include "ActionTable.h"
#include "Document.h"
#include "InspectorModel.h"
#include "Messages.h"
#include "PageDrawing.h"
#include "Strings.h"
#include "ValueWriting.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QGlyphRun>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRawFont>
#include <QScreen>
#include <QSettings>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <new>

namespace {

QSettings& Settings() {
  static QSettings settings(QStringLiteral("kelvane"), QStringLiteral("kelvane"));
  return settings;
}
const QString OpenKey = QStringLiteral("Inspector/Open");
const QString GeometryKey = QStringLiteral("Inspector/Geometry");

QString Shown(const Reading& reading) {
  switch (reading.State) {
  case ReadingState::CutShort: return FmtMessage(MsgInspectorCutShort);
  case ReadingState::Invalid: return FmtMessage(MsgInspectorInvalid);
  case ReadingState::Shown: break;
  }
  const QString text = QString::fromStdString(reading.Text);
  return reading.ByteCount ? FmtMessage(MsgInspectorLeb128, {text, QString::number(reading.ByteCount)}) : text;
}

// The colour refusals are written in: a red that reads on the window's face,
// light or dark.
QColor ErrorColour(const QPalette& palette) {
  return palette.color(QPalette::Window).lightness() > 128 ? QColor(0xB0, 0x00, 0x00) : QColor(0xFF, 0x70, 0x70);
}

// The glyphs of the cells' characters in the cells' font, each looked up
// once: the printable ASCII ones at first, any other at its first sight. A
// value's text is new on nearly every cursor move, and laying it out anew
// every time (itemizing, the characters' attributes, shaping) was most of
// what the open inspector added to a move. A character that needs shaping
// (a mark, right to left) or that the font lacks sends its whole text the
// layout's way; digits, signs, letters and the kana and kanji of the
// texts around values need no kerning or ligatures.
class CellGlyphs {
public:
  // Draws text on the line's baseline centred in room, cut with an
  // ellipsis at its end when it is wider (elideRight) as the style's item
  // drawing cuts it; false, drawing nothing, for a text with a character
  // that goes the layout's way or one too wide to be cut so.
  bool Draw(QPainter& painter, const QFont& font, const QString& text, const QRect& room, bool elideRight) {
    if (!Ready || font != Font)
      Load(font);
    if (!Ready)
      return false;
    Glyphs.resize(text.size());
    Positions.resize(text.size());
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const Glyph glyph = Find(text[i].unicode());
      if (glyph.Index == 0)
        return false;
      Glyphs[i] = glyph.Index;
      Positions[i] = QPointF(x, 0);
      x += glyph.Advance;
    }
    if (x > room.width() && !Elide(text.size(), x, room.width(), elideRight))
      return false;
    QGlyphRun run;
    run.setRawFont(Raw);
    run.setGlyphIndexes(Glyphs);
    run.setPositions(Positions);
    const qreal height = Raw.ascent() + Raw.descent();
    painter.drawGlyphRun(QPointF(room.left(), room.top() + (room.height() - height) / 2 + Raw.ascent()), run);
    return true;
  }

private:
  struct Glyph {
    quint32 Index = 0; // none: the text goes the layout's way
    qreal Advance = 0;
  };
  static constexpr char16_t First = 0x20, Last = 0x7E;

  // Keeps the most glyphs of the count laid out (width wide) that fit in
  // room with an ellipsis after them, and puts the ellipsis there.
  bool Elide(qsizetype count, qreal width, int room, bool elideRight) {
    const Glyph dots = Find(u'\u2026');
    if (!elideRight || dots.Index == 0)
      return false;
    qsizetype keep = count;
    qreal end = width; // where the glyph at keep would start
    while (keep > 0 && end + dots.Advance > room)
      end = Positions[--keep].x();
    if (end + dots.Advance > room)
      return false;
    Glyphs.resize(keep + 1);
    Positions.resize(keep + 1);
    Glyphs[keep] = dots.Index;
    Positions[keep] = QPointF(end, 0);
    return true;
  }

  void Load(const QFont& font) {
    Font = font;
    Raw = QRawFont::fromFont(font);
    Others.clear();
    Ascii.fill({});
    Ready = Raw.isValid();
    if (!Ready)
      return;
    QString all;
    for (char16_t c = First; c <= Last; ++c)
      all.append(QChar(c));
    const QList<quint32> indexes = Raw.glyphIndexesForString(all);
    const QList<QPointF> advances = Raw.advancesForGlyphIndexes(indexes);
    for (qsizetype i = 0; i < qsizetype(Ascii.size()) && i < indexes.size() && i < advances.size(); ++i)
      Ascii[size_t(i)] = {indexes[i], advances[i].x()};
  }

  Glyph Find(char16_t c) {
    if (c >= First && c <= Last)
      return Ascii[size_t(c - First)];
    const auto known = Others.constFind(c);
    if (known != Others.constEnd())
      return *known;
    Glyph glyph;
    const QChar ch(c);
    const QChar::Category category = ch.category();
    const QChar::Direction direction = ch.direction();
    const bool plain = !ch.isSurrogate() && !ch.isMark() && category != QChar::Other_Format &&
                       category != QChar::Other_Control && direction != QChar::DirR && direction != QChar::DirAL &&
                       direction != QChar::DirAN && direction != QChar::DirNSM;
    if (plain) {
      const QList<quint32> index = Raw.glyphIndexesForString(QString(ch));
      if (index.size() == 1 && index[0] != 0)
        glyph = {index[0], Raw.advancesForGlyphIndexes(index).value(0).x()};
    }
    Others.insert(c, glyph);
    return glyph;
  }

  bool Ready = false;
  QFont Font;
  QRawFont Raw;
  std::array<Glyph, Last - First + 1> Ascii{};
  QHash<char16_t, Glyph> Others;
  QList<quint32> Glyphs; // reused between cells
  QList<QPointF> Positions;
};

// A cell's editor: Enter writes through the controller and closes it only
// when the value was taken; Esc, or leaving the cell, writes nothing.
class CellDelegate : public QStyledItemDelegate {
public:
  CellDelegate(InspectorController& controller, QObject* parent)
      : QStyledItemDelegate(parent), Controller(controller) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    auto* editor = QStyledItemDelegate::createEditor(parent, option, index);
    editor->setProperty("row", index.row());
    editor->setProperty("column", index.column());
    return editor;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // A cut-short or invalid reading gives nothing to start from.
    const QString text = index.data().toString();
    const bool isValue = text != FmtMessage(MsgInspectorCutShort) && text != FmtMessage(MsgInspectorInvalid);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
      line->setText(isValue ? text : QString());
  }
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

  // A value cell's text is new on nearly every cursor move, and the
  // style's item drawing lays each text out three times (to size it, to
  // elide it, to draw it): that was most of what the inspector added to a
  // cursor move. Here a text is drawn from glyphs looked up once where it
  // can be, else laid out once and drawn as it stands, elided
  // only when it overflows, on the style's own item panel, with its margins
  // and colours. Names and the cell with the focus frame go the style's way.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (index.column() == InspectorModel::NameColumn || (option.state & QStyle::State_HasFocus)) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);
    if (item.text.isEmpty())
      return;
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect room = item.rect.adjusted(margin, 0, -margin, 0);
    QPalette::ColorGroup group = item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(item.state & QStyle::State_Active))
      group = QPalette::Inactive;
    const QPen pen = painter->pen();
    painter->setPen(
        item.palette.color(group, item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    if (Glyphs.Draw(*painter, item.font, item.text, room, item.textElideMode == Qt::ElideRight)) {
      painter->setPen(pen);
      return;
    }
    QTextLayout layout(item.text, item.font, painter->device());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (line.naturalTextWidth() <= room.width())
      line.draw(painter, QPointF(room.left(), room.top() + (room.height() - line.height()) / 2));
    else
      painter->drawText(room, int(Qt::AlignLeft | Qt::AlignVCenter),
                        item.fontMetrics.elidedText(item.text, item.textElideMode, room.width()));
    painter->setPen(pen);
  }

protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* line = qobject_cast<QLineEdit*>(object);
    if (line && event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const InspectorRow row = InspectorRow(line->property("row").toInt());
        const ByteOrder order = InspectorModel::OrderOf(line->property("column").toInt());
        if (Controller.WriteCell(row, order, line->text()))
          emit closeEditor(line, NoHint);
        return true; // a refused entry keeps its editor
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

private:
  InspectorController& Controller;
  mutable CellGlyphs Glyphs;
};

} // namespace

InspectorController::InspectorController(QWidget* mainWindow, Document& document, const PageDrawing& drawing)
    : QObject(mainWindow), MainWindow(mainWindow), Doc(document), Drawing(drawing) {
  Doc.AddListener(this);
  // Once the main window stands where it will, so that the inspector can
  // open beside it.
  if (Settings().value(OpenKey, false).toBool())
    QTimer::singleShot(0, this, [this] { SetOpen(true); });
}

// The check is the inspector's to set: it follows the window, which its own
// title bar may close.
void InspectorController::AddActions(ActionTable& table) {
  Toggle = table.Add({.Name = "AViewInspector",
                      .Caption = MsgInspectorAction,
                      .Keys = {QKeySequence(Qt::CTRL | Qt::Key_I)},
                      .Run =
                          [this](bool checked) {
                            SetOpen(checked);
                            Settings().setValue(OpenKey, checked);
                          },
                      .Checkable = true,
                      .Menu = {"ViewMenu", 200}});
}

InspectorController::~InspectorController() {
  Doc.RemoveListener(this);
  StoreGeometry();
}

void InspectorController::BuildWindow() {
  // A tool window of the main window: above it, never in the task bar, and
  // gone with it.
  ToolWindow = new QWidget(MainWindow, Qt::Tool);
  ToolWindow->setObjectName(QStringLiteral("InspectorWindow"));
  ToolWindow->setWindowTitle(FmtMessage(MsgInspectorCaption));
  ToolWindow->setAttribute(Qt::WA_ShowWithoutActivating);
  ToolWindow->installEventFilter(this);
  // The main window's commands (Ctrl+S, Ctrl+Z, Ctrl+I ...) work from here too.
  ToolWindow->addActions(MainWindow->findChildren<QAction*>(Qt::FindDirectChildrenOnly));

  auto* layout = new QVBoxLayout(ToolWindow);
  layout->setContentsMargins(4, 4, 4, 4);
  Selection = new QLabel(ToolWindow);
  Selection->setObjectName(QStringLiteral("InspectorSelection"));
  layout->addWidget(Selection);

  Model_ = new InspectorModel(this);
  View = new QTableView(ToolWindow);
  View->setObjectName(QStringLiteral("InspectorTable"));
  View->setModel(Model_);
  View->setItemDelegate(new CellDelegate(*this, View));
  View->setSelectionMode(QAbstractItemView::SingleSelection);
  View->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  View->verticalHeader()->hide();
  View->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  View->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  View->horizontalHeader()->setStretchLastSection(true);
  View->setWordWrap(false);
  for (int row = 0; row < InspectorRowCount; ++row)
    if (!HasByteOrder(InspectorRow(row)))
      View->setSpan(row, InspectorModel::LittleEndianColumn, 1, 2);
  View->installEventFilter(this);
  layout->addWidget(View, 1);

  Error = new QLabel(ToolWindow);
  Error->setObjectName(QStringLiteral("InspectorError"));
  Error->setWordWrap(true);
  QPalette colours = Error->palette();
  colours.setColor(QPalette::WindowText, ErrorColour(colours));
  Error->setPalette(colours);
  layout->addWidget(Error);

  // Rows as high as the text; the values share what the names leave.
  const QFontMetrics metrics(View->font());
  View->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  View->verticalHeader()->setDefaultSectionSize(metrics.height() + 4);
  View->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  View->horizontalHeader()->setSectionResizeMode(InspectorModel::NameColumn, QHeaderView::ResizeToContents);
  View->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int valueWidth = metrics.horizontalAdvance(QStringLiteral("{00000000-0000-0000-0000-000000000000}")) + 12;
  const int nameWidth = metrics.horizontalAdvance(FmtMessage(MsgInspectorRowUInt16)) + 16;
  ToolWindow->resize(nameWidth + 2 * valueWidth + 16,
                     (InspectorRowCount + 1) * (metrics.height() + 4) + 2 * (metrics.height() + 8) + 24);
}

// Beside the main window's right edge, inside the screen.
// Narrower than it would like where the screen leaves less room there, down
// to half its width; past that it moves left over the main window.
void InspectorController::PlaceFirstTime() {
  const QRect main = MainWindow->frameGeometry();
  QRect place(QPoint(main.right() + 1, main.top()), ToolWindow->size());
  if (const QScreen* screen = MainWindow->screen()) {
    const QRect room = screen->availableGeometry();
    place.setWidth(std::max(std::min(place.width(), room.right() - place.left() + 1), place.width() / 2));
    ToolWindow->resize(place.size());
    place.moveRight(std::min(place.right(), room.right()));
    place.moveBottom(std::min(place.bottom(), room.bottom()));
    place.moveLeft(std::max(place.left(), room.left()));
    place.moveTop(std::max(place.top(), room.top()));
  }
  ToolWindow->move(place.topLeft());
}

void InspectorController::StoreGeometry() const {
  if (ToolWindow && Placed)
    Settings().setValue(GeometryKey, ToolWindow->saveGeometry());
}

void InspectorController::SetOpen(bool open) {
  if (Toggle)
    Toggle->setChecked(open);
  if (!open) {
    if (ToolWindow && ToolWindow->isVisible()) {
      StoreGeometry();
      ToolWindow->hide();
    }
    return;
  }
  if (!ToolWindow)
    BuildWindow();
  if (!Placed) {
    if (!ToolWindow->restoreGeometry(Settings().value(GeometryKey).toByteArray()))
      PlaceFirstTime();
    Placed = true;
  }
  ToolWindow->show();
  Refresh();
}

bool InspectorController::IsOpen() const { return ToolWindow && ToolWindow->isVisible(); }

bool InspectorController::eventFilter(QObject* watched, QEvent* event) {
  // Closed from its own title bar: the menu item follows, and so does the next run.
  if (watched == ToolWindow && event->type() == QEvent::Close && MainWindow->isVisible()) {
    StoreGeometry();
    if (Toggle)
      Toggle->setChecked(false);
    Settings().setValue(OpenKey, false);
  }
  // Enter on a value cell opens its editor, as F2 and a double click do;
  // while one is open, it has the keys.
  if (watched == View && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && View->currentIndex().isValid()) {
      View->edit(View->currentIndex());
      return true;
    }
    if (key == Qt::Key_Escape)
      ShowError({});
  }
  return QObject::eventFilter(watched, event);
}

void InspectorController::CursorShown() { Refresh(); }

void InspectorController::Refresh() {
  if (!IsOpen()) {
    LastRead.reset(); // read again when it opens
    return;
  }
  InspectorModel::Texts texts;
  const int64_t at = Doc.Cursor() / 2;
  const int64_t length = Doc.Bytes().Length();
  if (Drawing.Encoding() != Encoding) {
    Encoding = Drawing.Encoding();
    ToUtf32 = CharConverter(*Encoding);
    Model_->SetCharacterRowName(FmtMessage(MsgInspectorCharacter, QLatin1String(CharEncodingName(*Encoding))));
  }
  const std::optional<ByteRange> selected = Doc.Selection();
  Selection->setText(selected ? FmtMessage(MsgInspectorSelection, {QString::number(selected->First, 16).toUpper(),
                                                                   QString::number(selected->Length())})
                              : QString());
  if (Doc.HoldsMemory() && at >= 0 && at <= length) {
    // Only the bytes a reading may need are copied, never more.
    std::array<unsigned char, InspectedBytes> bytes{};
    const int available = int(std::min<int64_t>(InspectedBytes, length - at));
    if (available > 0)
      Doc.Bytes().Read(at, available, bytes.data());
    // A move within the same bytes (to the low nibble, say) reads nothing again.
    const ReadAt now{bytes, available, *Encoding, Drawing.DecimalSeparator};
    if (LastRead == now)
      return;
    LastRead = now;
    const ReadingChoices choices{Drawing.DecimalSeparator, *Encoding, ToUtf32.get()};
    for (int row = 0; row < InspectorRowCount; ++row) {
      const InspectorRow reading = InspectorRow(row);
      texts[size_t(row)][0] = Shown(ReadRow(reading, bytes.data(), available, ByteOrder::LittleEndian, choices));
      if (HasByteOrder(reading))
        texts[size_t(row)][1] = Shown(ReadRow(reading, bytes.data(), available, ByteOrder::BigEndian, choices));
    }
  } else {
    LastRead.reset();
  }
  Model_->SetTexts(texts);
}

void InspectorController::ShowError(const QString& text) {
  if (Error)
    Error->setText(text);
}

bool InspectorController::WriteCell(InspectorRow row, ByteOrder order, const QString& text) {
  const std::optional<ValueType> type = WrittenAs(row);
  if (!type || !Doc.HoldsMemory())
    return false;
  const ValueBytes value = ParseValue(text.toStdString(), *type, order, Drawing.DecimalSeparator);
  const QString name =
      Model_ ? Model_->data(Model_->index(int(row), 0), Qt::DisplayRole).toString() : FmtMessage(RowNameId(row));
  if (value.Error == ValueError::OutOfRange) {
    const ValueRange range = RangeOf(*type, Drawing.DecimalSeparator);
    ShowError(FmtMessage(MsgValueOutOfRange,
                         {text, name, QString::fromStdString(range.Lowest), QString::fromStdString(range.Highest)}));
    return false;
  }
  if (value.Error != ValueError::None) {
    ShowError(FmtMessage(MsgValueNotValid, {text, name}));
    return false;
  }
  bool written = false;
  try {
    written = Doc.WriteBytes(value.Bytes.data(), value.Size);
  } catch (const std::bad_alloc&) {
    ShowError(FmtMessage(MsgOutOfMemory));
    return false;
  }
  if (!written) {
    ShowError(FmtMessage(MsgAddressOutOfRange, QString::number(Doc.Cursor() / 2, 16).toUpper()));
    return false;
  }
  ShowError({});
  return true;
}
