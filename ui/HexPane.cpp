/*
 * Shows the hex text in a read-only QPlainTextEdit that never acts on input by itself. Keys,
 * clicks, drags and the wheel go to the On callbacks as plain numbers, and every event is
 * accepted, so the widget's own caret, scrolling and menu stay idle. Shown keeps the text as
 * displayed: SetText uses it to skip unchanged text, and ReplaceChar keeps it in step with
 * single-character changes. The owner shows its cursor by calling Select. VirtualKeyOf turns Qt
 * keys into the Vk codes the callbacks expect.
 */
#include "HexPane.h"

#include "KeyMap.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QWheelEvent>
#include <algorithm>

HexPane::HexPane(const QFont& font, QWidget* parent) : QPlainTextEdit(parent) {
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
  // Text starts one pixel in from the top left, so that the cell of row r,
  // column c begins at 1 + c * width, 1 + r * height.
  document()->setDocumentMargin(1);
  // The cursor is shown as a selection, which must stay visible without focus.
  QPalette colours = palette();
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
  setPalette(colours);
}

void HexPane::SetText(std::string_view text) {
  // An unchanged text skips the full reload and relayout.
  if (text == Shown)
    return;
  Shown = text;
  // Latin-1 turns each byte into one character, so document positions match indices in Shown.
  setPlainText(QString::fromLatin1(text.data(), qsizetype(text.size())));
}

void HexPane::Select(int start, int length) {
  const int size = int(Shown.size());
  QTextCursor cursor(document());
  // Clamped to the text: start 10 and length 5 on 12 characters selects 10 to 12.
  cursor.setPosition(std::clamp(start, 0, size));
  cursor.setPosition(std::clamp(start + length, 0, size), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

void HexPane::ReplaceChar(int row, int column, char c, int rowStride) {
  const QTextBlock block = document()->findBlockByNumber(row);
  // A block's length counts its end mark, so a column at or past length - 1 lies outside the row
  // and is ignored.
  if (!block.isValid() || column >= block.length() - 1)
    return;
  // Editing through another cursor can move the shown selection, so it is put back afterwards.
  const QTextCursor shown = textCursor();
  QTextCursor cursor(document());
  cursor.setPosition(block.position() + column);
  cursor.setPosition(block.position() + column + 1, QTextCursor::KeepAnchor);
  cursor.insertText(QString(QChar::fromLatin1(c)));
  setTextCursor(shown);
  // rowStride must be a whole row of Shown, end mark included: row 2, stride 49 and column 3 give
  // index 101.
  Shown[size_t(row) * size_t(rowStride) + size_t(column)] = c;
}

void HexPane::keyPressEvent(QKeyEvent* event) {
  if (OnKeyDown)
    OnKeyDown(VirtualKeyOf(*event), event->modifiers().testFlag(Qt::ControlModifier));
  event->accept(); // every key stops here: the pane's own caret never moves
}

void HexPane::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

void HexPane::mousePressEvent(QMouseEvent* event) {
  // At a release buttons() no longer holds the released button, so OR-ing in button() tells the
  // callback which one it was.
  if (OnMouseDown)
    OnMouseDown(event->position().toPoint().x(), event->position().toPoint().y(), event->buttons() | event->button());
  event->accept();
}

void HexPane::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove)
    OnMouseMove(event->position().toPoint().x(), event->position().toPoint().y(), event->buttons());
  event->accept();
}

void HexPane::mouseReleaseEvent(QMouseEvent* event) {
  if (OnMouseUp)
    OnMouseUp(event->position().toPoint().x(), event->position().toPoint().y(), event->buttons() | event->button());
  event->accept();
}

// A double click counts as one more press.
void HexPane::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void HexPane::wheelEvent(QWheelEvent* event) {
  if (OnWheel)
    OnWheel(event->angleDelta().y());
  event->accept(); // the pane's own scrolling never runs
}

void HexPane::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

int VirtualKeyOf(const QKeyEvent& event) {
  const int key = event.key();
  const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
  switch (key) {
  case Qt::Key_Backspace: return VkBack;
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
  // Keypad digits map onto the numpad codes: keypad 7 gives VkNumpad0 + 7.
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return (keypad ? VkNumpad0 : Vk0) + (key - Qt::Key_0);
  // Only A to F, the hex digits; Qt reports a letter as the same key in either case.
  if (key >= Qt::Key_A && key <= Qt::Key_F)
    return VkA + (key - Qt::Key_A);
  // 0 for any key with no mapping.
  return 0;
}
