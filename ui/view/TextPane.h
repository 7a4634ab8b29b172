#pragma once
// One of the four text panes: the ruler, addresses, hex bytes, characters.
//
// The pane only shows text. It never moves its own caret, scrolls or takes a
// drop; keys, mouse and wheel events go to whoever set the handlers.

#include "CharPaneGlyphs.h"

#include <QColor>
#include <QList>
#include <QPlainTextEdit>
#include <QRect>
#include <QVariant>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TextPane : public QPlainTextEdit {
public:
  explicit TextPane(const QFont& font, QWidget* parent = nullptr);

  // ctrl: Ctrl, Alt or Super held with the key.
  std::function<void(int virtualKey, bool ctrl, bool shift)> OnKeyDown;
  std::function<void(int xPx, int yPx, Qt::MouseButtons buttons, bool shift)> OnMouseDown, OnMouseMove, OnMouseUp;
  std::function<void(int angleDelta)> OnWheel;
  // A right click, or the menu key: where the menu goes, in screen pixels.
  // A pane opens no menu of its own.
  std::function<void(const QPoint& globalPx)> OnContextMenu;
  // Offered every key press first, Tab included (which would otherwise move
  // the focus): true when it took the key.
  std::function<bool(const QKeyEvent& event)> OnKeyPress;
  // The input method's questions and what it commits, while the pane lets
  // it in (Qt::WA_InputMethodEnabled).
  std::function<QVariant(Qt::InputMethodQuery query)> OnInputMethodQuery;
  std::function<void(const QInputMethodEvent& event)> OnInputMethod;

  // A text equal to the shown one is ignored, so the selection stays. A new
  // text is laid out when the pane is next painted, so a burst of keys
  // (Page Down held down) costs one layout per frame, not one per key.
  void SetText(std::string_view text);
  void Select(int start, int length);
  void ReplaceChar(int row, int column, char c, int rowStride);
  // Runs of characters (start, length) drawn as selected bytes, beneath the
  // cursor's highlight: at most one a row, so the cost is the page's.
  void Mark(std::vector<std::pair<int, int>> runs);
  // The pane that takes the keys shows the cursor solid; the other only
  // outlines it, so the user sees where typing goes.
  void SetActive(bool active);
  bool IsActive() const { return Active; }
  // Runs of characters of bytes that differ from a reference: a background
  // of their own, painted under the text, the selection's tone and the
  // cursor's highlight (a few rectangles, whatever the runs); rowStride is
  // the characters of a row.
  void Tint(std::vector<std::pair<int, int>> runs, int rowStride);
  // Runs of characters framed on top of everything, the cursor's highlight
  // included (bookmarked bytes); rowStride is the characters of a row.
  void Frame(std::vector<std::pair<int, int>> runs, int rowStride);
  const std::vector<std::pair<int, int>>& Tinted() const { return Tints; }
  const std::vector<std::pair<int, int>>& Framed() const { return Frames; }
  // The colours of the tint and the frames, for tests.
  static QColor TintColour();
  static QColor FrameColour();
  // Lays out a text still waiting for the next paint; for whoever reads the
  // pane's document directly.
  void Flush();

  // Cell mode, for the character pane in an encoding other than ASCII: the
  // text is UTF-8 and the pane paints it itself, each character at its cell
  // and filling the cells up to the next that is not FillerCell, whatever
  // the glyph's own width (a kanji from a fallback font is not two cells
  // wide). Selections count UTF-16 units, one a cell. The pane's document
  // is not used.
  void SetCellMode(bool on);
  bool InCellMode() const { return CellMode; }
  // The text as cell mode shows it.
  const QString& Cells() const { return CellText; }

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void inputMethodEvent(QInputMethodEvent* event) override;

private:
  void ApplySelection();
  void PaintCells();
  void ApplyMarks();
  void ApplyCursorColours();
  // The cursor's cells in the viewport, for the outline.
  QRect SelectedCells() const;
  void PaintFrames();
  void PaintTints();
  // The cells of runs of characters, a row's stride apart.
  QList<QRect> CellsOf(const std::vector<std::pair<int, int>>& runs, int rowStride) const;

  std::string Shown; // what the pane holds, to skip identical texts cheaply
  bool TextPending = false;
  bool CellMode = false;
  QString CellText;
  CharPaneGlyphs Glyphs;
  int SelectionStart = 0;
  int SelectionLength = 0;
  std::vector<std::pair<int, int>> Marks;
  bool Active = true;
  QColor CursorColour;     // the palette's selection colour, as the pane was made
  QColor CursorTextColour; // and its text colour
  std::vector<std::pair<int, int>> Tints;
  std::vector<std::pair<int, int>> Frames;
  int FrameStride = 1;
  int TintStride = 1;
};

// The classic virtual-key code of a key event, 0 for keys the editor ignores.
int VirtualKeyOf(const QKeyEvent& event);
// The digit or A-F key at a keyboard position, 0 for any other.
int VirtualKeyOfPosition(quint32 scanCode);
