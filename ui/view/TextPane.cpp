#include "TextPane.h"

#include "CellFill.h"
#include "CharDecoding.h"
#include "KeyMap.h"
#include "Positions.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// Whole pixels, cut toward the top left as the cell arithmetic expects (a
// scaled screen can report fractions).
int PixelX(const QMouseEvent& event) { return int(std::floor(event.position().x())); }
int PixelY(const QMouseEvent& event) { return int(std::floor(event.position().y())); }

} // namespace

TextPane::TextPane(const QFont& font, QWidget* parent) : QPlainTextEdit(parent) {
  setFont(font);
  setReadOnly(true);
  setUndoRedoEnabled(false);
  setLineWrapMode(NoWrap);
  setFrameStyle(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAcceptDrops(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  setFocusPolicy(Qt::NoFocus);
  viewport()->setCursor(Qt::ArrowCursor);
  // The cell of row r, column c begins at margin + c * width, margin + r *
  // height, which the click arithmetic relies on.
  document()->setDocumentMargin(TextMarginPx);
  // The cursor is shown as a selection, which must stay visible without focus.
  QPalette colours = palette();
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
  setPalette(colours);
  CursorColour = colours.color(QPalette::Active, QPalette::Highlight);
  CursorTextColour = colours.color(QPalette::Active, QPalette::HighlightedText);
}

void TextPane::SetActive(bool active) {
  if (active == Active)
    return;
  Active = active;
  ApplyCursorColours();
  viewport()->update();
}

// The document paints its selection in the palette's colours: the inactive
// pane's selection is left clear (the marks beneath show through) and
// outlined after the document's painting.
void TextPane::ApplyCursorColours() {
  QPalette colours = palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    colours.setColor(group, QPalette::Highlight, Active ? CursorColour : QColor(Qt::transparent));
    colours.setColor(group, QPalette::HighlightedText,
                     Active ? CursorTextColour : colours.color(QPalette::Active, QPalette::Text));
  }
  setPalette(colours);
}

QRect TextPane::SelectedCells() const {
  const int from = std::min(SelectionStart, SelectionStart + SelectionLength);
  const int to = std::max(SelectionStart, SelectionStart + SelectionLength);
  const int size = int(Shown.size());
  if (from == to || CellMode || from < 0 || to > size)
    return {};
  QTextCursor cursor(document());
  cursor.setPosition(from);
  const QRect first = cursorRect(cursor);
  cursor.setPosition(to);
  const QRect last = cursorRect(cursor);
  if (last.top() != first.top())
    return {}; // the cursor never spans rows; a byte run is marked, not outlined
  return QRect(first.left(), first.top(), last.left() - first.left(), first.height());
}

bool TextPane::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress && OnKeyPress && OnKeyPress(*static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  return QPlainTextEdit::event(event);
}

QVariant TextPane::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (OnInputMethodQuery) {
    const QVariant answer = OnInputMethodQuery(query);
    if (answer.isValid())
      return answer;
  }
  return QPlainTextEdit::inputMethodQuery(query);
}

void TextPane::inputMethodEvent(QInputMethodEvent* event) {
  if (OnInputMethod)
    OnInputMethod(*event);
  event->accept(); // the pane's own document never takes the text
}

void TextPane::SetText(std::string_view text) {
  if (text == Shown)
    return;
  Shown = text;
  SelectionStart = SelectionLength = 0; // a new text has no selection
  TextPending = true;
  viewport()->update();
}

void TextPane::Flush() {
  if (!TextPending)
    return;
  TextPending = false;
  if (CellMode) {
    CellText = QString::fromUtf8(Shown.data(), qsizetype(Shown.size()));
    return;
  }
  setPlainText(QString::fromLatin1(Shown.data(), qsizetype(Shown.size())));
  ApplyMarks();
  ApplySelection();
}

void TextPane::Mark(std::vector<std::pair<int, int>> runs) {
  if (runs == Marks)
    return;
  Marks = std::move(runs);
  if (!TextPending)
    ApplyMarks();
}

void TextPane::Tint(std::vector<std::pair<int, int>> runs, int rowStride) {
  if (runs == Tints && rowStride == TintStride)
    return;
  Tints = std::move(runs);
  TintStride = std::max(rowStride, 1);
  viewport()->update();
}

void TextPane::Frame(std::vector<std::pair<int, int>> runs, int rowStride) {
  if (runs == Frames && rowStride == FrameStride)
    return;
  Frames = std::move(runs);
  FrameStride = std::max(rowStride, 1);
  viewport()->update();
}

// A colour apart from the palette's selection blues, under black text.
QColor TextPane::TintColour() { return QColor(0xFF, 0xB4, 0xB4); }
QColor TextPane::FrameColour() { return QColor(0x00, 0x80, 0x00); }

// Selected bytes take a lighter tone of the palette's selection colour, so
// that the cursor, in the full colour, stands out on top of them.
void TextPane::ApplyMarks() {
  QList<QTextEdit::ExtraSelection> selections;
  const int size = int(Shown.size());
  const QColor highlight = CursorColour;
  const QColor base = palette().color(QPalette::Active, QPalette::Base);
  const QColor tone((highlight.red() + base.red()) / 2, (highlight.green() + base.green()) / 2,
                    (highlight.blue() + base.blue()) / 2);
  const auto add = [&](const std::vector<std::pair<int, int>>& runs, const QBrush* background, const QColor& text) {
    for (const auto& [start, length] : runs) {
      QTextEdit::ExtraSelection run;
      run.cursor = QTextCursor(document());
      run.cursor.setPosition(std::clamp(start, 0, size));
      run.cursor.setPosition(std::clamp(start + length, 0, size), QTextCursor::KeepAnchor);
      if (background)
        run.format.setBackground(*background);
      run.format.setForeground(text);
      selections.append(run);
    }
  };
  const QBrush toned(tone);
  add(Marks, &toned, palette().color(QPalette::Active, QPalette::Text));
  setExtraSelections(selections);
}

void TextPane::paintEvent(QPaintEvent* event) {
  Flush();
  if (CellMode) {
    PaintCells();
  } else {
    PaintTints(); // the document's painting leaves the background to the viewport
    QPlainTextEdit::paintEvent(event);
    // The pane that does not take the keys outlines the cursor's cells.
    const QRect cells = Active ? QRect() : SelectedCells();
    if (!cells.isEmpty()) {
      QPainter painter(viewport());
      painter.setPen(CursorColour);
      painter.drawRect(cells.adjusted(0, 0, -1, -1));
    }
  }
  PaintFrames();
}

QList<QRect> TextPane::CellsOf(const std::vector<std::pair<int, int>>& runs, int rowStride) const {
  const QFontMetrics metrics(font());
  const int cellWidth = metrics.horizontalAdvance(QLatin1Char('0'));
  const int rowHeight = metrics.height();
  QList<QRect> cells;
  cells.reserve(qsizetype(runs.size()));
  for (const auto& [start, length] : runs) {
    const int row = start / rowStride, column = start % rowStride;
    cells.append({TextMarginPx + column * cellWidth, TextMarginPx + row * rowHeight, length * cellWidth, rowHeight});
  }
  return cells;
}

void TextPane::PaintTints() {
  if (Tints.empty())
    return;
  QPainter painter(viewport());
  FillCells(painter, CellsOf(Tints, TintStride), TintColour());
}

// A frame round each run's cells, on the same cells as the text's.
void TextPane::PaintFrames() {
  if (Frames.empty())
    return;
  QPainter painter(viewport());
  FillCells(painter, OutlinesOf(CellsOf(Frames, FrameStride)), FrameColour());
}

void TextPane::SetCellMode(bool on) {
  if (on == CellMode)
    return;
  CellMode = on;
  setPlainText(QString()); // the document waits, empty, for the next text
  CellText.clear();
  Shown.clear(); // so that the next text is taken whatever it is
  SelectionStart = SelectionLength = 0;
  viewport()->update();
}

// The same cells, baselines and colours as the document's own painting.
void TextPane::PaintCells() {
  QPainter painter(viewport());
  const QPalette& colours = palette();
  painter.fillRect(viewport()->rect(), colours.color(QPalette::Base));
  painter.setFont(font());
  Glyphs.Use(font());
  const QFontMetrics metrics(font());
  const int cellWidth = metrics.horizontalAdvance(QLatin1Char('0'));
  const int rowHeight = metrics.height();
  const qsizetype selectedFrom = std::min(SelectionStart, SelectionStart + SelectionLength);
  const qsizetype selectedTo = std::max(SelectionStart, SelectionStart + SelectionLength);
  const QChar filler = QLatin1Char(FillerCell);
  auto tint = Tints.begin();
  int row = 0, column = 0;
  for (qsizetype i = 0; i < CellText.size();) {
    const QChar unit = CellText.at(i);
    if (unit == QLatin1Char('\n')) {
      ++row;
      column = 0;
      ++i;
      continue;
    }
    const qsizetype units = unit.isHighSurrogate() && i + 1 < CellText.size() ? 2 : 1;
    qsizetype span = units;
    while (i + span < CellText.size() && CellText.at(i + span) == filler)
      ++span;
    const QRect cells(TextMarginPx + column * cellWidth, TextMarginPx + row * rowHeight, int(span) * cellWidth,
                      rowHeight);
    const bool underCursor = i >= selectedFrom && i < selectedTo;
    const bool selected = underCursor && Active;
    while (tint != Tints.end() && tint->first + tint->second <= i)
      ++tint;
    const bool tinted = tint != Tints.end() && i >= tint->first;
    if (selected) {
      painter.fillRect(cells, CursorColour);
    } else {
      if (tinted)
        painter.fillRect(cells, TintColour());
      if (underCursor) {
        painter.setPen(CursorColour);
        painter.drawRect(cells.adjusted(0, 0, -1, -1));
      }
    }
    if (unit != QLatin1Char(' ') && unit != filler) {
      const QStringView text = QStringView(CellText).mid(i, units);
      const char32_t code = units == 2 ? QChar::surrogateToUcs4(unit, CellText.at(i + 1)) : unit.unicode();
      const CharPaneGlyphs::Glyph& glyph = Glyphs.Find(code, text);
      // One cell: as the document would place it; more: centred in them.
      const int x = span == 1 ? cells.x() : cells.x() + (cells.width() - glyph.Advance) / 2;
      const QPoint pen(x, cells.y() + metrics.ascent());
      const QColor& colour = selected ? CursorTextColour : colours.color(QPalette::Text);
      if (glyph.Plain && QRectF(cells).contains(glyph.Ink.translated(pen))) {
        Glyphs.Put(glyph, pen, colour); // no ink outside its cells: nothing to cut
      } else {
        painter.setPen(colour);
        painter.setClipRect(cells);
        painter.drawText(pen, text.toString());
        painter.setClipping(false);
      }
    }
    i += span;
    column += int(span);
  }
  Glyphs.DrawAll(painter);
}

void TextPane::Select(int start, int length) {
  SelectionStart = start;
  SelectionLength = length;
  if (CellMode)
    viewport()->update();
  else if (!TextPending)
    ApplySelection();
}

void TextPane::ApplySelection() {
  const int size = int(Shown.size());
  int anchor = std::clamp(SelectionStart, 0, size);
  const int position = std::clamp(SelectionStart + SelectionLength, 0, size);
  // A selected line break would be painted as an extra cell; the caret end
  // stays where it was asked to be.
  if (anchor > position && Shown[size_t(anchor - 1)] == '\n')
    --anchor;
  QTextCursor cursor(document());
  cursor.setPosition(anchor);
  cursor.setPosition(position, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

void TextPane::ReplaceChar(int row, int column, char c, int rowStride) {
  const size_t at = size_t(row) * size_t(rowStride) + size_t(column);
  if (at >= Shown.size())
    return;
  Shown[at] = c;
  if (TextPending)
    return; // goes out with the rest of the new text
  const QTextBlock block = document()->findBlockByNumber(row);
  if (!block.isValid() || column >= block.length() - 1)
    return;
  const QTextCursor shown = textCursor();
  QTextCursor cursor(document());
  cursor.setPosition(block.position() + column);
  cursor.setPosition(block.position() + column + 1, QTextCursor::KeepAnchor);
  cursor.insertText(QString(QChar::fromLatin1(c)));
  setTextCursor(shown);
}

void TextPane::keyPressEvent(QKeyEvent* event) {
  // Alt and Super make a chord as Ctrl does: a chord never types a digit
  // (Alt+1, Super+C are some other program's keys, or a slip).
  const bool chord = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (OnKeyDown)
    OnKeyDown(VirtualKeyOf(*event), chord, event->modifiers().testFlag(Qt::ShiftModifier));
  event->accept(); // every key stops here: the pane's own caret never moves
}

void TextPane::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

void TextPane::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown)
    OnMouseDown(PixelX(*event), PixelY(*event), event->buttons() | event->button(),
                event->modifiers().testFlag(Qt::ShiftModifier));
  event->accept();
}

void TextPane::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove)
    OnMouseMove(PixelX(*event), PixelY(*event), event->buttons(), event->modifiers().testFlag(Qt::ShiftModifier));
  event->accept();
}

void TextPane::mouseReleaseEvent(QMouseEvent* event) {
  if (OnMouseUp)
    OnMouseUp(PixelX(*event), PixelY(*event), event->buttons() | event->button(),
              event->modifiers().testFlag(Qt::ShiftModifier));
  event->accept();
}

void TextPane::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TextPane::wheelEvent(QWheelEvent* event) {
  if (OnWheel)
    OnWheel(event->angleDelta().y());
  event->accept(); // the pane's own scrolling never runs
}

void TextPane::contextMenuEvent(QContextMenuEvent* event) {
  if (OnContextMenu)
    OnContextMenu(event->globalPos());
  event->accept();
}

int VirtualKeyOf(const QKeyEvent& event) {
  const int key = event.key();
  const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
  switch (key) {
  case Qt::Key_Backspace: return VkBack;
  case Qt::Key_Escape: return VkEscape;
  case Qt::Key_Insert: return VkInsert;
  case Qt::Key_Delete: return VkDelete;
  case Qt::Key_PageUp: return VkPrior;
  case Qt::Key_PageDown: return VkNext;
  case Qt::Key_End: return VkEnd;
  case Qt::Key_Home: return VkHome;
  case Qt::Key_Left: return VkLeft;
  case Qt::Key_Up: return VkUp;
  case Qt::Key_Right: return VkRight;
  case Qt::Key_Down: return VkDown;
  default: break;
  }
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return (keypad ? VkNumpad0 : Vk0) + (key - Qt::Key_0);
  if (key >= Qt::Key_A && key <= Qt::Key_F)
    return VkA + (key - Qt::Key_A);
  return VirtualKeyOfPosition(event.nativeScanCode());
}

int VirtualKeyOfPosition(quint32 scanCode) {
  // The digit row and the A-F keys count by where they are, as on a US
  // keyboard: Shift+1 ("!") is still 1, and so is the first key of the digit
  // row on layouts that put other characters there. Linux reports key
  // positions as evdev codes plus 8.
  struct Position {
    quint32 ScanCode;
    int VirtualKey;
  };
  static constexpr Position Positions[] = {
      {10, Vk0 + 1}, {11, Vk0 + 2}, {12, Vk0 + 3}, {13, Vk0 + 4}, {14, Vk0 + 5}, {15, Vk0 + 6},
      {16, Vk0 + 7}, {17, Vk0 + 8}, {18, Vk0 + 9}, {19, Vk0},     {38, VkA},     {56, VkA + 1},
      {54, VkA + 2}, {40, VkA + 3}, {26, VkA + 4}, {41, VkA + 5},
  };
  for (const Position& p : Positions)
    if (p.ScanCode == scanCode)
      return p.VirtualKey;
  return 0;
}
