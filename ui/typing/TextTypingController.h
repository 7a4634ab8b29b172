#pragma once
// Typing in the character pane: which pane takes the keys (the hex pane at
// start; a click or a drag in a pane, or Tab, changes it), characters from
// the keyboard or the input method written in the pane's encoding, and
// Ctrl+V taking the clipboard's text there.

#include "DocumentListener.h"
#include "TextEntry.h"

#include <QObject>
#include <QVariant>
#include <optional>

class Editor;
class QInputMethodEvent;
class QKeyEvent;
class QLabel;
class QMimeData;
class QWidget;
class TextPane;
class TFormMain;

class TextTypingController : public QObject, private DocumentListener {
public:
  explicit TextTypingController(TFormMain& form);
  ~TextTypingController() override;

  bool CharPaneActive() const { return CharActive; }
  void SetCharPaneActive(bool active);
  // Text from the keyboard or the input method, in the character pane: one
  // step. False when it wrote nothing (a control character, a character the
  // encoding cannot hold, which beeps, or a cursor past the append position).
  bool TypeText(const QString& text);
  // Paste (Ctrl+V) while the character pane takes the keys: the clipboard's
  // text, unless Kelvane's own bytes are there. Nothing when the window's
  // own paste should run; else whether it pasted.
  std::optional<bool> TakePaste(const QMimeData& mime);
  QLabel* PaneLabel() const { return Label; }
  // What the input method is composing, shown over the cursor's cell until
  // it commits.
  QLabel* PreeditLabel() const { return Preedit; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool KeyPress(const QKeyEvent& event);
  QVariant InputMethodQuery(Qt::InputMethodQuery query) const;
  void InputMethod(const QInputMethodEvent& event);
  // The input method serves only the character pane in a multi-byte encoding.
  void FollowEncoding();
  void CursorShown() override;
  QRect CursorCell() const; // in the character pane's viewport
  void ShowPreedit(const QString& text);

  TFormMain& Form;
  Editor& Ed;
  TextPane* HexPane;
  TextPane* CharPane;
  QLabel* Label;
  QLabel* Preedit;
  bool CharActive = false;
};

// Writes text in the character pane's encoding over the selection or at the
// cursor, one step, as a paste; a character the encoding cannot hold is
// named in an error box and nothing changes. False when nothing changed.
bool PasteAsText(QWidget* parent, Editor& editor, const QString& text);
// The bytes as a paste writes them, with the boxes a paste shows.
bool PasteBytes(QWidget* parent, Editor& editor, const unsigned char* bytes, int64_t count);
