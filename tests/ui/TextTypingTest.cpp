// Typing in the character pane, the active pane, Ctrl+V of text there and
// the copy and paste forms, through the real window offscreen.
#include "Application.h"
#include "ClipboardCommands.h"
#include "ClipboardText.h"
#include "CopyFormsController.h"
#include "EditJournal.h"
#include "EditorTestAccess.h"
#include "HexView.h"
#include "KeyMap.h"
#include "Main.h"
#include "Messages.h"
#include "Positions.h"
#include "PrivateStateFolder.h"
#include "ScriptedDialogs.h"
#include "Strings.h"
#include "TextPane.h"
#include "TextTypingController.h"
#include "ToolBarStatus.h"
#include "WindowTestFiles.h"

#include <QAction>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Encoding actions are looked up by a name built from "AViewEncoding" and the enum's integer
// value. A change to either breaks the tests that switch encoding through this helper.
QAction* EncodingAction(TFormMain& form, CharEncoding encoding) {
  return form.Action(("AViewEncoding" + std::to_string(int(encoding))).c_str());
}

// The middle of byte's cell in the character pane, on the page's row.
QPoint CharCell(TFormMain& form, int64_t byte) {
  Editor& ed = form.Ed();
  // Rows count from the top visible line, so the byte must be on the shown page. A byte above
  // TopLine gives a negative row and a point outside the viewport.
  const int row = int(byte / BytesPerLine - ed.TopLine);
  // x is the margin plus the byte's column in its line times the character width, plus half a
  // width to land mid-cell. y is the margin plus the row times the character height, plus half a
  // height.
  return {TextMarginPx + CharColumnOfByte(int(byte % BytesPerLine)) * ed.CharWidth + ed.CharWidth / 2,
          TextMarginPx + row * ed.CharHeight + ed.CharHeight / 2};
}

// This is the same arithmetic as CharCell but with the hex pane's column for the byte.
QPoint HexCell(TFormMain& form, int64_t byte) {
  Editor& ed = form.Ed();
  const int row = int(byte / BytesPerLine - ed.TopLine);
  return {TextMarginPx + HexColumnOfByte(int(byte % BytesPerLine)) * ed.CharWidth + ed.CharWidth / 2,
          TextMarginPx + row * ed.CharHeight + ed.CharHeight / 2};
}

// Clicking the character pane's viewport moves the cursor and makes that pane the one that types,
// as the tests check through CharPaneActive.
void ClickChar(TFormMain& form, int64_t byte) {
  QTest::mouseClick(form.View().LaidOutPane(Pane::Char)->viewport(), Qt::LeftButton, {}, CharCell(form, byte));
}

// A key with its text, as the keyboard (or xdotool) sends a character.
void TypeKey(TFormMain& form, const QString& text, Qt::Key key = Qt::Key_unknown) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  // Both events go to the data pane's widget even while the character pane is active. The tests
  // with the character pane active show that its typing is reached through this same widget.
  QApplication::sendEvent(form.View().LaidOutPane(Pane::Data), &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(form.View().LaidOutPane(Pane::Data), &release);
}

// Each character of text a key of its own.
void TypeChars(TFormMain& form, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A character outside the BMP is two UTF-16 units, and keeping them together sends it as one
    // key. For "A😀", i=0 sends "A", then i=1 sends both units and the step leaves i at 3, which
    // ends the loop.
    const qsizetype units = text.at(i).isHighSurrogate() ? 2 : 1;
    TypeKey(form, text.mid(i, units));
    i += units - 1;
  }
}

// This sends a commit with no preedit, as an input method does when a phrase is chosen. The whole
// phrase arrives in one event.
void Commit(TFormMain& form, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(form.View().LaidOutPane(Pane::Data), &event);
}

// setText replaces the clipboard's contents, so raw bytes set by an earlier step are gone.
void SetClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

} // namespace

// Each test builds its own window on a scratch file. State is renewed before every test so that
// private state left by one test does not reach the next, while Dir lasts for the whole run.
class TextTypingTest : public QObject {
  Q_OBJECT

  PrivateStateFolder State;
  QTemporaryDir Dir;

  // Writes the bytes to a file of that name inside Dir and returns its path.
  std::string Make(const char* name, const std::string& bytes) { return MakeScratchFile(Dir, name, bytes); }

private slots:
  // Test mode makes QStandardPaths return test locations, so anything written there during the run
  // stays out of the user's own folders.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init() { State.Renew(); }

  // One typed character per row: its bytes over, before or instead of
  // those at the cursor, and the cursor on the byte after them.
  void typedCharactersAreWrittenInThePanesEncoding_data() {
    // The row's cursor is later compared with Cursor(), which counts two per byte.
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("at");       // the byte clicked
    QTest::addColumn<int>("selectTo"); // -1: nothing selected
    QTest::addColumn<bool>("insert");
    QTest::addColumn<QString>("typed"); // each character a key
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("cursorByte");
    const int ascii = int(CharEncoding::Ascii), sjis = int(CharEncoding::ShiftJis), euc = int(CharEncoding::EucJp),
              utf8 = int(CharEncoding::Utf8);
    const QByteArray line(32, '.');
    // Three letters overwrite bytes 0 to 2, and the cursor ends on byte 3.
    QTest::newRow("ASCII letters") << ascii << QByteArray("0123456789") << 0 << -1 << false << QStringLiteral("xyz")
                                   << QByteArray("xyz3456789") << 3;
    // The kanji's two bytes land on bytes 15 and 16, and the cursor goes to 17. The other 30 bytes
    // are untouched.
    QTest::newRow("Shift_JIS kanji across a line end") << sjis << line << 15 << -1 << false << QStringLiteral("漢")
                                                       << QByteArray(15, '.') + "\x8A\xBF" + QByteArray(15, '.') << 17;
    // Overwriting from byte 3 of a four-byte file, the one-byte katakana replaces 'd' and the
    // two-byte kanji lies past the end. The file grows to six bytes, with the cursor at 6.
    QTest::newRow("half-width katakana at the document's end grows it")
        << sjis << QByteArray("abcd") << 3 << -1 << false << QStringLiteral("ｱ漢") << QByteArray("abc\xB1\x8A\xBF")
        << 6;
    // Byte 4, one past the last byte, is the append position, so both letters are added.
    QTest::newRow("at the append position")
        << ascii << QByteArray("abcd") << 4 << -1 << false << QStringLiteral("xy") << QByteArray("abcdxy") << 6;
    // With Insert toggled on, the byte goes in before 'b' instead of over it, making five bytes.
    QTest::newRow("insert mode") << sjis << QByteArray("abcd") << 1 << -1 << true << QStringLiteral("ｱ")
                                 << QByteArray("a\xB1"
                                               "bcd")
                                 << 2;
    // The selected bytes 1 to 3 give way to the typed character's three bytes, and the cursor goes
    // to byte 4.
    QTest::newRow("EUC-JP JIS X 0212 over a selection")
        << euc << QByteArray("abcdef") << 1 << 3 << false << QStringLiteral("丂") << QByteArray("a\x8F\xB0\xA1\x65\x66")
        << 4;
    // Characters of 1, 2, 3 and 4 bytes make ten bytes, covering all but the last two of the
    // twelve dots.
    QTest::newRow("UTF-8 of one to four bytes")
        << utf8 << QByteArray(12, '.') << 0 << -1 << false << QStringLiteral("Aé漢😀")
        << QByteArray("A\xC3\xA9\xE6\xBC\xA2\xF0\x9F\x98\x80..") << 10;
    // In these two rows no byte changes, the cursor stays on byte 1 and undo stays disabled.
    QTest::newRow("unrepresentable: nothing")
        << sjis << QByteArray("abcd") << 1 << -1 << false << QStringLiteral("€") << QByteArray("abcd") << 1;
    QTest::newRow("beyond ASCII: nothing")
        << ascii << QByteArray("abcd") << 1 << -1 << false << QStringLiteral("é") << QByteArray("abcd") << 1;
  }
  void typedCharactersAreWrittenInThePanesEncoding() {
    QFETCH(int, encoding);
    QFETCH(QByteArray, before);
    QFETCH(int, at);
    QFETCH(int, selectTo);
    QFETCH(bool, insert);
    QFETCH(QString, typed);
    QFETCH(QByteArray, after);
    QFETCH(int, cursorByte);
    ScriptedDialogs dialogs;
    TFormMain form(Make("t.bin", before.toStdString()));
    EncodingAction(form, CharEncoding(encoding))->trigger();
    Editor& ed = form.Ed();
    // Insert is toggled before the click, so the mode is already on when the pane is chosen.
    if (insert)
      QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_Insert);
    ClickChar(form, at);
    QVERIFY(form.TextTyping().CharPaneActive());
    // The selection is made after the click, because the click itself moves the cursor.
    if (selectTo >= 0)
      form.View().Nav().SelectBytes(at, selectTo);
    TypeChars(form, typed);
    QCOMPARE(QByteArray::fromStdString(DocumentBytes(ed)), after);
    // Cursor() counts two per byte, so cursorByte 3 reads 6.
    QCOMPARE(ed.Doc().Cursor(), int64_t{cursorByte} * 2);
    // Undo is enabled only when the bytes changed, so a refused character leaves no step behind.
    QCOMPARE(form.Action("AEditUndo")->isEnabled(), after != before);
    // No row leaves a selection behind, including the row where a selection was replaced.
    QVERIFY(!ed.Doc().Selection());
    QVERIFY(dialogs.Boxes.isEmpty()); // an unrepresentable key beeps; no box
  }

  // Every key but a character's means in the character pane what it means
  // in the hex pane: the same keys in two windows, one with each pane
  // active, leave the same bytes, cursor, selection and mode after each.
  void keysKeepTheirMeaningInTheCharacterPane() {
    ScriptedDialogs dialogs;
    const std::string path = Make("k.bin", "0123456789abcdefghijklmnopqrstuvwxyz");
    // Both windows open the same file. Only charForm gets the Tab, so only its character pane is
    // active.
    TFormMain hexForm(path), charForm(path);
    QTest::keyClick(charForm.View().LaidOutPane(Pane::Data), Qt::Key_Tab);
    QVERIFY(charForm.TextTyping().CharPaneActive() && !hexForm.TextTyping().CharPaneActive());
    const struct {
      Qt::Key Key;
      Qt::KeyboardModifiers Modifiers;
    } keys[] = {
        {Qt::Key_Right, {}},
        {Qt::Key_Right, Qt::ShiftModifier},
        {Qt::Key_Right, Qt::ShiftModifier},
        {Qt::Key_Down, Qt::ShiftModifier},
        {Qt::Key_Escape, {}},
        {Qt::Key_Delete, {}},
        {Qt::Key_End, {}},
        {Qt::Key_Backspace, {}},
        {Qt::Key_Return, {}},
        {Qt::Key_Home, Qt::ControlModifier},
        {Qt::Key_End, Qt::ShiftModifier},
        {Qt::Key_Backspace, {}},
        {Qt::Key_Insert, {}},
        {Qt::Key_PageDown, {}},
        {Qt::Key_Left, {}},
        {Qt::Key_B, Qt::ControlModifier},
        {Qt::Key_B, Qt::AltModifier},
        {Qt::Key_3, Qt::MetaModifier},
        {Qt::Key_Up, {}},
        {Qt::Key_Delete, {}},
        {Qt::Key_Insert, {}},
    };
    // Each key goes to both windows before the comparison, so a difference is caught at the first
    // key that causes it, named in the failure by its key sequence.
    for (const auto& key : keys) {
      for (TFormMain* form : {&hexForm, &charForm})
        QTest::keyClick(form->View().LaidOutPane(Pane::Data), key.Key, key.Modifiers);
      const QString trace = QKeySequence(key.Key | key.Modifiers).toString();
      QVERIFY2(DocumentBytes(hexForm.Ed()) == DocumentBytes(charForm.Ed()), qPrintable(trace));
      QVERIFY2(hexForm.Doc().Cursor() == charForm.Doc().Cursor(), qPrintable(trace));
      // State() is compared as a whole, covering whatever the documents track beyond bytes and
      // cursor.
      QVERIFY2(hexForm.Doc().State() == charForm.Doc().State(), qPrintable(trace));
    }
    // This guards against a key list that edits nothing, which would make every comparison pass
    // trivially.
    QVERIFY(hexForm.Doc().Modified()); // the keys did edit
    QVERIFY(charForm.TextTyping().CharPaneActive());
  }

  // Tab and Shift+Tab switch; the state line and the highlight say which
  // pane types; hex digits type nibbles again in the hex pane.
  void tabSwitchesThePanes() {
    ScriptedDialogs dialogs;
    TFormMain form(Make("t.bin", "0123"));
    Editor& ed = form.Ed();
    TextPane* hex = form.View().LaidOutPane(Pane::Data);
    QLabel* label = form.TextTyping().PaneLabel();
    // These labels are the MsgPaneHex and MsgPaneChar texts.
    QCOMPARE(label->text(), QStringLiteral("16進"));
    QVERIFY(hex->IsActive() && !form.View().LaidOutPane(Pane::Char)->IsActive());
    QTest::keyClick(hex, Qt::Key_Tab);
    QVERIFY(form.TextTyping().CharPaneActive());
    QCOMPARE(label->text(), QStringLiteral("文字"));
    QVERIFY(!hex->IsActive() && form.View().LaidOutPane(Pane::Char)->IsActive());
    const auto* row = form.StateLine()->layout(); // right after the mode
    QCOMPARE(row->indexOf(label), row->indexOf(form.StateLine()->ModeLabel()) + 1);
    // In the character pane "Ab" overwrites "01" as two characters, even though 'b' alone would be
    // a hex digit.
    QTest::keyClicks(hex, QStringLiteral("Ab"));
    QCOMPARE(DocumentBytes(ed), std::string("Ab23"));
    QTest::keyClick(hex, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(!form.TextTyping().CharPaneActive());
    QCOMPARE(label->text(), QStringLiteral("16進"));
    // Back in the hex pane at byte 2, 'e' and 'f' make one byte 0xEF over '2', and '3' stays.
    QTest::keyClicks(hex, QStringLiteral("ef"));
    QCOMPARE(DocumentBytes(ed), std::string("Ab\xEF"
                                            "3"));
    // Each Tab toggles the pane, so two Tabs end where they began, in the hex pane.
    QTest::keyClick(hex, Qt::Key_Tab);
    QTest::keyClick(hex, Qt::Key_Tab);
    QVERIFY(!form.TextTyping().CharPaneActive());
    QVERIFY(dialogs.Boxes.isEmpty());
  }

  void clicksAndDragsChooseThePane() {
    ScriptedDialogs dialogs;
    TFormMain form(Make("c.bin", std::string(64, 'x')));
    TextTypingController& typing = form.TextTyping();
    TextPane* chars = form.View().LaidOutPane(Pane::Char);
    TextPane* hex = form.View().LaidOutPane(Pane::Data);
    QVERIFY(!typing.CharPaneActive()); // the hex pane at start
    ClickChar(form, 20);
    QVERIFY(typing.CharPaneActive());
    // Cursor() counts two per byte: byte 20 reads 40 and byte 3 reads 6.
    QCOMPARE(form.Doc().Cursor(), 40);
    QTest::mouseClick(hex->viewport(), Qt::LeftButton, {}, HexCell(form, 3));
    QVERIFY(!typing.CharPaneActive());
    QCOMPARE(form.Doc().Cursor(), 6);
    // A drag that starts in the character pane.
    QTest::mousePress(chars->viewport(), Qt::LeftButton, {}, CharCell(form, 5));
    QTest::mouseMove(chars->viewport(), CharCell(form, 9));
    QTest::mouseRelease(chars->viewport(), Qt::LeftButton, {}, CharCell(form, 9));
    QVERIFY(typing.CharPaneActive());
    // 'Q' is not a hex digit, so it lands at byte 9 only if the character pane is the one typing.
    TypeKey(form, QStringLiteral("Q"));
    QCOMPARE(DocumentBytes(form.Ed())[9], 'Q');
  }

  // The input method serves only the character pane in a multi-byte
  // encoding; its window goes to the cursor's cell; a committed phrase is
  // one step.
  void theInputMethodServesTheCharacterPane() {
    ScriptedDialogs dialogs;
    TFormMain form(Make("i.bin", std::string(40, '.')));
    Editor& ed = form.Ed();
    TextPane* hex = form.View().LaidOutPane(Pane::Data);
    TextPane* chars = form.View().LaidOutPane(Pane::Char);
    // Only the data widget's attribute is checked. It stays off in the hex pane and in the
    // character pane under ASCII, and turns on once the encoding is Shift_JIS.
    QVERIFY(!hex->testAttribute(Qt::WA_InputMethodEnabled));
    ClickChar(form, 18);
    QVERIFY(!hex->testAttribute(Qt::WA_InputMethodEnabled)); // ASCII: no input method
    EncodingAction(form, CharEncoding::ShiftJis)->trigger();
    QVERIFY(hex->testAttribute(Qt::WA_InputMethodEnabled));
    QInputMethodQueryEvent query(Qt::ImCursorRectangle); // as the input method asks
    QApplication::sendEvent(hex, &query);
    const QRect cell = query.value(Qt::ImCursorRectangle).toRect();
    // The rectangle comes in the hex widget's coordinates. Mapping it through global coordinates
    // places it in the character viewport, where it must cover byte 18's cell and be one character
    // wide.
    const QRect inChars(chars->viewport()->mapFromGlobal(hex->mapToGlobal(cell.topLeft())), cell.size());
    QVERIFY(inChars.contains(CharCell(form, 18)));
    QCOMPARE(inChars.width(), ed.CharWidth);
    // A composing event without a commit only shows its text in the preedit label and writes
    // nothing.
    QInputMethodEvent composing(QStringLiteral("にほんご"), {}); // shown, not yet written
    QApplication::sendEvent(hex, &composing);
    QLabel* preedit = form.TextTyping().PreeditLabel();
    QVERIFY(preedit->isVisible());
    QCOMPARE(preedit->text(), QStringLiteral("にほんご"));
    QCOMPARE(DocumentBytes(ed), std::string(40, '.'));
    Commit(form, QStringLiteral("日本語"));
    QVERIFY(!preedit->isVisible());
    // Three characters of two bytes each fill bytes 18 to 23, and cursor 48 is byte 24.
    QCOMPARE(DocumentBytes(ed).substr(18, 6), std::string("\x93\xFA\x96\x7B\x8C\xEA"));
    QCOMPARE(ed.Doc().Cursor(), 48);
    // One undo removes the whole phrase and returns the cursor to byte 18, which reads 36.
    ed.Doc().Undo(); // one step for the phrase
    QCOMPARE(DocumentBytes(ed), std::string(40, '.'));
    QCOMPARE(ed.Doc().Cursor(), 36);
    ed.Doc().Redo();
    QCOMPARE(ed.Doc().Cursor(), 48);
    QTest::keyClick(hex, Qt::Key_Tab);
    QVERIFY(!hex->testAttribute(Qt::WA_InputMethodEnabled));
    // With the hex pane active the commit is dropped, and byte 24 keeps its dot.
    Commit(form, QStringLiteral("x")); // nothing reaches the hex pane this way
    QCOMPARE(DocumentBytes(ed).substr(24, 1), std::string("."));
  }

  // Each key one step, undone and redone with its cursor, and the journal
  // replays them into the bytes the window had.
  void textStepsUndoRedoAndReplay() {
    ScriptedDialogs dialogs;
    const std::string path = Make("j.bin", std::string(20, '-'));
    std::string expected;
    {
      // The first window is closed at the end of this block, after flushing its journal, so the
      // second window finds the flushed journal.
      TFormMain first(path);
      EncodingAction(first, CharEncoding::EucJp)->trigger();
      ClickChar(first, 2);
      TypeChars(first, QStringLiteral("a漢"));
      // 'a' and the kanji are two keys and two steps, while the committed two-character phrase is
      // one step. From byte 2, 1 + 2 + 3 + 2 bytes reach byte 10.
      Commit(first, QStringLiteral("丂ｱ"));
      QCOMPARE(DocumentBytes(first.Ed()), std::string("--a\xB4\xC1\x8F\xB0\xA1\x8E\xB1") + std::string(10, '-'));
      // Undoing the phrase returns the cursor to byte 5, where the phrase began.
      first.Doc().Undo();
      QCOMPARE(first.Doc().Cursor(), 2 * 5);
      first.Doc().Undo();
      QCOMPARE(DocumentBytes(first.Ed()), std::string("--a") + std::string(17, '-'));
      QCOMPARE(first.Doc().Cursor(), 2 * 3);
      first.Doc().Redo();
      QCOMPARE(first.Doc().Cursor(), 2 * 5);
      QTest::keyClick(first.View().LaidOutPane(Pane::Data), Qt::Key_Insert);
      // A new edit after the undo drops the undone phrase from redo, so the phrase's bytes never
      // come back.
      TypeChars(first, QStringLiteral("b")); // one byte: the step an inserting digit makes
      QCOMPARE(first.Doc().Cursor(), 2 * 6);
      first.Doc().Undo();
      QCOMPARE(first.Doc().Cursor(), 2 * 5);
      first.Doc().Redo();
      QCOMPARE(first.Doc().Cursor(), 2 * 6);
      expected = DocumentBytes(first.Ed());
      QCOMPARE(expected, std::string("--a\xB4\xC1"
                                     "b-") +
                             std::string(14, '-'));
      first.Journal().FlushNow();
    }
    // The scripted Yes answers the box the second window shows on finding the journal.
    dialogs.Answers = {Answer::Yes};
    TFormMain second(path);
    QCOMPARE(DocumentBytes(second.Ed()), expected);
    // The two undos take back the inserted 'b' and then the kanji, so the replay rebuilt separate
    // steps, not one.
    second.Doc().Undo();
    second.Doc().Undo();
    QCOMPARE(DocumentBytes(second.Ed()), std::string("--a") + std::string(17, '-'));
  }

  // Ctrl+V in the character pane: another program's text as text, Kelvane's
  // own bytes as bytes, and a character the encoding lacks refused by name.
  void pastingTextInTheCharacterPane() {
    ScriptedDialogs dialogs;
    TFormMain form(Make("p.bin", "0123456789"));
    Editor& ed = form.Ed();
    QAction* paste = form.Action("AEditPaste");
    SetClipboardText(QStringLiteral("hello"));
    // In the hex pane 'h' is the first character that is not hexadecimal, and the box names it
    // alone.
    paste->trigger(); // the hex pane: not hexadecimal
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Text, FmtMessage(MsgPasteBadCharacter, QStringLiteral("h")));
    ClickChar(form, 1);
    paste->trigger();
    // Five letters overwrite bytes 1 to 5, and cursor 12 is byte 6.
    QCOMPARE(DocumentBytes(ed), std::string("0hello6789"));
    QCOMPARE(ed.Doc().Cursor(), 12);
    // Another program offering both: the text.
    auto* both = new QMimeData;
    both->setData(QStringLiteral("application/octet-stream"), QByteArray("\x01\x02", 2));
    both->setText(QStringLiteral("AB"));
    // The clipboard takes ownership of the QMimeData, so the test does not delete it.
    QGuiApplication::clipboard()->setMimeData(both);
    paste->trigger();
    // When another program offers both, the text wins: "AB" goes over bytes 6 and 7.
    QCOMPARE(DocumentBytes(ed), std::string("0helloAB89"));
    // Kelvane's own copy: its bytes.
    form.View().Nav().SelectBytes(0, 1);
    // A copy made by this program is pasted as its bytes, "0h", over bytes 8 and 9.
    QVERIFY(form.Clipboard().CopySelection());
    form.View().Nav().MoveToByte(8);
    paste->trigger();
    QCOMPARE(DocumentBytes(ed), std::string("0helloAB0h"));
    EncodingAction(form, CharEncoding::ShiftJis)->trigger();
    SetClipboardText(QStringLiteral("ab€c€"));
    paste->trigger();
    QCOMPARE(dialogs.Boxes.size(), 2);
    QCOMPARE(dialogs.Boxes[1].Kind, BoxKind::Error);
    // The box names only the first € of "ab€c€", and nothing is written, not even "ab".
    QCOMPARE(dialogs.Boxes[1].Text,
             QStringLiteral("クリップボードの「€」は Shift_JIS では表せないため、貼り付けられません。"));
    QCOMPARE(DocumentBytes(ed), std::string("0helloAB0h"));
    SetClipboardText(QStringLiteral("漢\r\n"));
    form.View().Nav().MoveToByte(0);
    paste->trigger(); // pasted text keeps its line break
    // Overwriting from byte 0, the kanji's two bytes, CR and LF replace "0hel".
    QCOMPARE(DocumentBytes(ed), std::string("\x8A\xBF\r\nloAB0h"));
  }

  void copyForms_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QByteArray kel("Kel");
    // The copies are made from "Kel". The hex form is uppercase with no separators, while the
    // Python form uses lowercase escapes.
    QTest::newRow("hex") << "ACopyAsHex" << 0 << kel << "4B656C";
    QTest::newRow("C array") << "ACopyAsCArray" << 0 << kel << "{ 0x4B, 0x65, 0x6C }";
    QTest::newRow("Python") << "ACopyAsPython" << 0 << kel << "b'\\x4b\\x65\\x6c'";
    QTest::newRow("Base64") << "ACopyAsBase64" << 0 << kel << "S2Vs";
    // Bytes that cannot be decoded become U+FFFD: 0xFF in this row, 0x80 under Shift_JIS, and a
    // lone UTF-8 lead byte at the end.
    QTest::newRow("text, ASCII") << "ACopyAsText" << 0 << QByteArray("Ke\xFFl") << "Ke\uFFFDl";
    QTest::newRow("text, Shift_JIS") << "ACopyAsText" << int(CharEncoding::ShiftJis) << QByteArray("\x8A\xBF\x80\xB1")
                                     << "漢\uFFFDｱ";
    QTest::newRow("text, UTF-8") << "ACopyAsText" << int(CharEncoding::Utf8) << QByteArray("\xF0\x9F\x98\x80\xE6")
                                 << "😀\uFFFD";
  }
  void copyForms() {
    QFETCH(QString, action);
    QFETCH(int, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    ScriptedDialogs dialogs;
    // "tail" follows the bytes so that the selection is less than the file and the copy holds only
    // the selected range.
    TFormMain form(Make("f.bin", bytes.toStdString() + "tail"));
    EncodingAction(form, CharEncoding(encoding))->trigger();
    QMenu* copyMenu = form.CopyForms().CopyMenu();
    QVERIFY(!copyMenu->isEnabled()); // nothing selected
    // SelectBytes includes its end byte, so size-1 selects exactly the row's bytes.
    form.View().Nav().SelectBytes(0, bytes.size() - 1);
    QVERIFY(copyMenu->isEnabled());
    form.Action(action.toLatin1().constData())->trigger();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(mime->text(), text);
    QVERIFY(!mime->hasFormat(QStringLiteral("application/octet-stream"))); // only that text
    QVERIFY(dialogs.Boxes.isEmpty());
  }

  void theFormsStandInTheEditMenu() {
    ScriptedDialogs dialogs;
    TFormMain form(Make("m.bin", "abc"));
    auto* edit = form.findChild<QMenu*>(QStringLiteral("EditMenu"));
    const QList<QAction*> actions = edit->actions();
    const qsizetype paste = actions.indexOf(form.Action("AEditPaste"));
    // The two submenus sit right after Paste, copy first.
    QCOMPARE(actions[paste + 1]->menu(), form.CopyForms().CopyMenu());
    QCOMPARE(actions[paste + 2]->menu(), form.CopyForms().PasteMenu());
    QCOMPARE(actions[paste + 1]->text(), QStringLiteral("形式を指定してコピー(&F)"));
    QCOMPARE(actions[paste + 2]->text(), QStringLiteral("形式を指定して貼り付け(&E)"));
    QStringList copies, pastes;
    for (QAction* a : form.CopyForms().CopyMenu()->actions())
      copies << a->text();
    for (QAction* a : form.CopyForms().PasteMenu()->actions())
      pastes << a->text();
    QCOMPARE(copies,
             (QStringList{QStringLiteral("16進数 (区切りなし)"), QStringLiteral("C 言語の配列"),
                          QStringLiteral("Python の bytes"), QStringLiteral("Base64"), QStringLiteral("テキスト")}));
    QCOMPARE(pastes, (QStringList{QStringLiteral("16進数"), QStringLiteral("Base64"), QStringLiteral("テキスト")}));
  }

  // The paste forms read text alone: raw bytes leave them off while Paste
  // takes them; they follow the clipboard as it changes.
  void pasteFormsTakeTextAlone() {
    ScriptedDialogs dialogs;
    TFormMain form(Make("p.bin", "abcd"));
    QMenu* pasteMenu = form.CopyForms().PasteMenu();
    auto* raw = new QMimeData;
    raw->setData(QStringLiteral("application/octet-stream"), QByteArray("\x01", 1));
    QGuiApplication::clipboard()->setMimeData(raw);
    QVERIFY(form.Action("AEditPaste")->isEnabled());
    // Paste accepts raw bytes, but the form menu stays off while there is no text.
    QVERIFY(!pasteMenu->isEnabled());
    SetClipboardText(QStringLiteral("4B"));
    QVERIFY(pasteMenu->isEnabled());
    // The menu follows each clipboard change with no other call in between.
    QGuiApplication::clipboard()->clear();
    QVERIFY(!pasteMenu->isEnabled());
  }

  // Above 64 MiB no form is made: the raw copy, with Copy's box.
  void aLargeCopyAsGivesCopysBox() {
    ScriptedDialogs dialogs;
    // One byte past MaxCopyAsTextBytes is the smallest selection that trips the limit.
    TFormMain form(Make("big.bin", std::string(size_t(MaxCopyAsTextBytes) + 1, 'k')));
    form.View().Nav().SelectAll();
    form.Action("ACopyAsCArray")->trigger();
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Text, FmtMessage(MsgCopiedRawOnly));
    // No text reaches the clipboard; there is only the raw copy and the box.
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasText());
  }

  void pasteForms_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QByteArray>("after"); // of "abcd", pasted at byte 1 in Shift_JIS
    QTest::addColumn<QString>("box");
    // Spaces and lowercase digits are accepted, and three bytes overwrite "bcd".
    QTest::newRow("hex") << "APasteAsHex"
                         << "4B 65 6c" << QByteArray("aKel") << QString();
    QTest::newRow("hex refused") << "APasteAsHex"
                                 << "4B6G" << QByteArray("abcd")
                                 << FmtMessage(MsgPasteBadCharacter, QStringLiteral("G"));
    QTest::newRow("hex odd") << "APasteAsHex"
                             << "4B6" << QByteArray("abcd") << FmtMessage(MsgPasteOddDigits);
    QTest::newRow("Base64") << "APasteAsBase64"
                            << "S2Vs\ndmE=" << QByteArray("aKelva") << QString();
    QTest::newRow("Base64 refused") << "APasteAsBase64"
                                    << "S2Vs漢dmE=" << QByteArray("abcd")
                                    << FmtMessage(MsgBase64BadCharacter, QStringLiteral("漢"));
    QTest::newRow("Base64 length") << "APasteAsBase64"
                                   << "S2Vsd" << QByteArray("abcd") << FmtMessage(MsgBase64BadLength);
    // Eight characters pass the length check, but '=' sits in the middle.
    QTest::newRow("Base64 padding") << "APasteAsBase64"
                                    << "S2==S2==" << QByteArray("abcd") << FmtMessage(MsgBase64BadPadding);
    // ｱ is one byte and 漢 two, so together they overwrite bytes 1 to 3.
    QTest::newRow("text") << "APasteAsText"
                          << "ｱ漢" << QByteArray("a\xB1\x8A\xBF") << QString();
    // Nothing is written, not even ｱ, and the box names only the €.
    QTest::newRow("text refused") << "APasteAsText"
                                  << "ｱ€" << QByteArray("abcd")
                                  << QStringLiteral(
                                         "クリップボードの「€」は Shift_JIS では表せないため、貼り付けられません。");
  }
  void pasteForms() {
    QFETCH(QString, action);
    QFETCH(QString, clipboard);
    QFETCH(QByteArray, after);
    QFETCH(QString, box);
    ScriptedDialogs dialogs;
    TFormMain form(Make("g.bin", "abcd"));
    EncodingAction(form, CharEncoding::ShiftJis)->trigger();
    form.View().Nav().MoveToByte(1);
    SetClipboardText(clipboard);
    // Text on the clipboard turns the paste forms on in every row, the refused ones included.
    QVERIFY(form.CopyForms().PasteMenu()->isEnabled());
    form.Action(action.toLatin1().constData())->trigger();
    QCOMPARE(QByteArray::fromStdString(DocumentBytes(form.Ed())), after);
    if (box.isEmpty()) {
      QVERIFY(dialogs.Boxes.isEmpty());
    } else {
      QCOMPARE(dialogs.Boxes.size(), 1);
      QCOMPARE(dialogs.Boxes[0].Kind, BoxKind::Error);
      QCOMPARE(dialogs.Boxes[0].Text, box);
    }
  }
};

int main(int argc, char** argv) {
  // The tests run under the program's own Application object rather than one that a QTest main
  // macro would create.
  Application app(argc, argv);
  TextTypingTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "TextTypingTest.moc"
