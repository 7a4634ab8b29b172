/*
 * Routes the hex pane's keys, input-method events and pane clicks to whichever of the two panes is
 * active, and turns text typed or pasted in the character pane into bytes of the view's encoding.
 * The constructor hooks the hex pane's callbacks and both viewports' mouse presses, so CharActive
 * is the one state every handler reads. SetCharPaneActive flips it and brings the label, the
 * preedit box and the input method's on/off state into line. Typed text goes through TypeText to
 * the document's TypeBytes, and pasted text goes through PasteAsText and PasteBytes to its Paste.
 */
#include "TextTypingController.h"

#include "ClipboardCommands.h"
#include "ClipboardFormats.h"
#include "Dialogs.h"
#include "Editor.h"
#include "HexView.h"
#include "Main.h"
#include "Messages.h"
#include "Positions.h"
#include "Strings.h"
#include "TextPane.h"
#include "ToolBarStatus.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <new>

namespace {

// Shift alone is not a chord, so Shift+Tab (Backtab) still switches panes and shifted characters
// still type.
bool IsChord(const QKeyEvent& event) {
  return event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

} // namespace

TextTypingController::TextTypingController(TFormMain& form)
    : QObject(&form), Form(form), Ed(form.Ed()), HexPane(form.View().PaneOf(Pane::Data)),
      CharPane(form.View().PaneOf(Pane::Char)),
      Label(form.StateLine()->AddLabelAfter(form.StateLine()->ModeLabel(), QStringLiteral("PaneLabel"))),
      Preedit(new QLabel(&form)) {
  Preedit->setObjectName(QStringLiteral("PreeditLabel"));
  // The composition box uses the character pane's font so that it matches the cells it covers.
  Preedit->setFont(CharPane->font());
  Preedit->setAutoFillBackground(true);
  Preedit->setFrameStyle(QFrame::Box | QFrame::Plain);
  Preedit->hide();
  // The hex pane holds the focus whichever pane is active: the keys all
  // arrive there, and this decides where they go.
  HexPane->OnKeyPress = [this](const QKeyEvent& event) { return KeyPress(event); };
  HexPane->OnInputMethodQuery = [this](Qt::InputMethodQuery query) { return InputMethodQuery(query); };
  HexPane->OnInputMethod = [this](const QInputMethodEvent& event) { InputMethod(event); };
  // The filters see every mouse press before the panes handle it, and that is what lets a click
  // switch panes.
  HexPane->viewport()->installEventFilter(this);
  CharPane->viewport()->installEventFilter(this);
  // Each encoding command checks again whether the input method should be on; an action the form
  // lacks is skipped.
  for (int e = 0; e < CharEncodingCount; ++e)
    if (QAction* action = form.Action(("AViewEncoding" + std::to_string(e)).c_str()))
      connect(action, &QAction::triggered, this, [this] { FollowEncoding(); });
  // Registering is what makes the document call CursorShown. The destructor unregisters from the
  // same document.
  Ed.Doc().AddListener(this);
  CharActive = true; // so that the call below shows the hex pane's state
  SetCharPaneActive(false);
}

TextTypingController::~TextTypingController() { Ed.Doc().RemoveListener(this); }

void TextTypingController::SetCharPaneActive(bool active) {
  if (active == CharActive)
    return;
  CharActive = active;
  HexPane->SetActive(!active);
  CharPane->SetActive(active);
  Label->setText(FmtMessage(active ? MsgPaneChar : MsgPaneHex));
  // A composition belongs to the pane being left, so it is hidden.
  ShowPreedit({});
  FollowEncoding();
}

void TextTypingController::FollowEncoding() {
  const bool enabled = CharActive && Ed.Drawing.Encoding() != CharEncoding::Ascii;
  // The attribute is set, and the input method told, only on a real change. The update goes out
  // only when the hex pane has focus, because the input method reads the focused widget.
  if (HexPane->testAttribute(Qt::WA_InputMethodEnabled) == enabled)
    return;
  HexPane->setAttribute(Qt::WA_InputMethodEnabled, enabled);
  if (HexPane->hasFocus())
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

// A press in a pane, the start of any drag there, makes that pane active;
// the pane's own handling then runs as before.
bool TextTypingController::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
    SetCharPaneActive(watched == CharPane->viewport());
  return QObject::eventFilter(watched, event);
}

bool TextTypingController::KeyPress(const QKeyEvent& event) {
  // Tab toggles the panes and is consumed in both, so it never reaches the hex pane's own
  // handling.
  if ((event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) && !IsChord(event)) {
    SetCharPaneActive(!CharActive);
    return true;
  }
  // Returning false leaves the key to the hex pane: every key while the hex pane is active,
  // chords, and keys with no text such as the arrows.
  if (!CharActive || IsChord(event) || event.text().isEmpty())
    return false;
  // Keys whose text is a control character (Enter, Escape, Backspace,
  // Delete) keep their meaning in the hex pane's handling.
  const QChar first = event.text().front();
  if (first.unicode() < 0x20 || first.unicode() == 0x7F)
    return false;
  // The key counts as handled even when TypeText writes nothing, so the hex pane's handling never
  // sees it.
  TypeText(event.text());
  return true;
}

bool TextTypingController::TypeText(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  const EncodedText encoded =
      EncodeText(std::string_view(utf8.constData(), size_t(utf8.size())), Ed.Drawing.Encoding(), TextUse::Typed);
  // Typing beeps instead of showing a box as PasteAsText does, so a run of keystrokes is not
  // interrupted.
  if (encoded.Error == EncodedText::Problem::NotConvertible) {
    QApplication::beep();
    return false;
  }
  if (!encoded.IsValid())
    return false; // a control character types nothing
  Document::PasteOutcome outcome = Document::PasteOutcome::Nothing;
  try {
    outcome = Ed.Doc().TypeBytes(encoded.Bytes.data(), int(encoded.Bytes.size()));
  } catch (const std::bad_alloc&) {
    ShowMessage(&Form, BoxKind::Error, FmtMessage(MsgOutOfMemory));
    return false;
  }
  // Any outcome but Pasted reports false, including Nothing (for example, a cursor past the append
  // position).
  if (outcome == Document::PasteOutcome::TooLarge)
    QApplication::beep(); // the document is at its largest: the character cannot go in
  return outcome == Document::PasteOutcome::Pasted;
}

std::optional<bool> TextTypingController::TakePaste(const QMimeData& mime) {
  // The own-format check comes first, so bytes copied in this program paste as bytes even while
  // the character pane is active.
  if (!CharActive || mime.hasFormat(OwnClipboardFormat()) || !mime.hasText())
    return std::nullopt;
  return PasteAsText(&Form, Ed, mime.text());
}

// The cursor's cell in the character pane, where the candidate window goes.
QVariant TextTypingController::InputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
  case Qt::ImCursorRectangle: {
    const QRect cell = CursorCell();
    // The cell is in the character viewport's coordinates, but the hex pane has the focus and is
    // the one asked. The cell is therefore mapped through global coordinates into the hex pane's.
    return QRect(HexPane->mapFromGlobal(CharPane->viewport()->mapToGlobal(cell.topLeft())), cell.size());
  }
  // The pane's document holds hex digits, no text to offer the input method.
  case Qt::ImSurroundingText:
  case Qt::ImCurrentSelection:
  case Qt::ImTextBeforeCursor:
  case Qt::ImTextAfterCursor: return QString();
  case Qt::ImCursorPosition:
  // Cursor and anchor at 0 agree with the empty surrounding text.
  case Qt::ImAnchorPosition: return 0;
  default: return {};
  }
}

QRect TextTypingController::CursorCell() const {
  // Row is relative to the top line, so a cursor scrolled off the page gives a rectangle outside
  // the viewport. The cursor counts nibbles: nibble 5 of a line is byte 2.
  const int64_t row = LineOfNibble(Ed.Doc().Cursor()) - Ed.TopLine;
  const int column = CharColumnOfByte(NibbleInLine(Ed.Doc().Cursor()) / 2);
  // For example, column 3 with CharWidth 8 starts at TextMarginPx + 24.
  return {TextMarginPx + column * Ed.CharWidth, TextMarginPx + int(row) * Ed.CharHeight, Ed.CharWidth, Ed.CharHeight};
}

void TextTypingController::InputMethod(const QInputMethodEvent& event) {
  if (!CharActive)
    return;
  // The committed text is typed as its own step before the new preedit, which is often empty after
  // a commit, hides or replaces the box.
  if (!event.commitString().isEmpty())
    TypeText(event.commitString());
  ShowPreedit(event.preeditString());
}

// The pane shows bytes, not text being composed: the composition stands in
// a box of its own over the cursor's cell, where the candidates open.
void TextTypingController::ShowPreedit(const QString& text) {
  if (text.isEmpty()) {
    Preedit->hide();
    return;
  }
  Preedit->setText(text);
  Preedit->adjustSize();
  // The label is a child of the form, so the cell is mapped from the character viewport into the
  // form's coordinates; raise keeps it above the panes.
  Preedit->move(CharPane->viewport()->mapTo(&Form, CursorCell().topLeft()));
  Preedit->raise();
  Preedit->show();
}

void TextTypingController::CursorShown() {
  // This keeps the candidate window over the cursor as it moves, but only while the input method
  // is on and the hex pane has focus.
  if (HexPane->testAttribute(Qt::WA_InputMethodEnabled) && HexPane->hasFocus())
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

bool PasteAsText(QWidget* parent, Editor& editor, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  const EncodedText encoded =
      EncodeText(std::string_view(utf8.constData(), size_t(utf8.size())), editor.Drawing.Encoding(), TextUse::Pasted);
  // Unlike typing, a pasted character the encoding cannot hold is named in a box along with the
  // encoding's name.
  if (encoded.Error == EncodedText::Problem::NotConvertible) {
    ShowMessage(parent, BoxKind::Error,
                FmtMessage(MsgTextNotEncodable, {QString::fromStdString(encoded.Refused),
                                                 QString::fromLatin1(CharEncodingName(editor.Drawing.Encoding()))}));
    return false;
  }
  if (!encoded.IsValid())
    return false;
  return PasteBytes(parent, editor, encoded.Bytes.data(), int64_t(encoded.Bytes.size()));
}

bool PasteBytes(QWidget* parent, Editor& editor, const unsigned char* bytes, int64_t count) {
  Document::PasteOutcome outcome = Document::PasteOutcome::Nothing;
  try {
    outcome = editor.Doc().Paste(bytes, count);
  } catch (const std::bad_alloc&) {
    ShowMessage(parent, BoxKind::Error, FmtMessage(MsgOutOfMemory));
    return false;
  }
  // TooLarge shows a box; Nothing returns false without one.
  if (outcome == Document::PasteOutcome::TooLarge)
    ShowMessage(parent, BoxKind::Error, FmtMessage(MsgPasteTooLarge));
  return outcome == Document::PasteOutcome::Pasted;
}
