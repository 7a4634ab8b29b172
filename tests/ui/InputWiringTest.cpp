// Keys, clicks, the wheel and the scroll bar reaching the core through the
// real window, offscreen.
#include "Application.h"
#include "EditJournal.h"
#include "EditorTestAccess.h"
#include "HexView.h"
#include "KeyMap.h"
#include "Main.h"
#include "Positions.h"
#include "PrivateStateFolder.h"
#include "ScriptedDialogs.h"
#include "Strings.h"
#include "TextPane.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QUrl>

class InputWiringTest : public QObject {
  Q_OBJECT

  PrivateStateFolder State;

  QTemporaryDir Dir;

  QString MakeFile(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
      bytes[i] = char(i);
    const QString path = Dir.filePath(QStringLiteral("f%1.bin").arg(size));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
  }

  static QPoint Cell(const TFormMain& form, int row, int column) {
    const Editor& ed = const_cast<TFormMain&>(form).Ed();
    return {1 + column * ed.CharWidth + ed.CharWidth / 2, 1 + row * ed.CharHeight + ed.CharHeight / 2};
  }

  static void Wheel(QWidget* target, int delta) {
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
  }

private slots:
  void init() { State.Renew(); }

  // Alt and Super chords never edit, as Ctrl chords do not: what a desktop
  // or another program takes them for must not reach the bytes.
  void altAndSuperChordsNeverEdit_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Alt+A") << int(Qt::Key_A) << int(Qt::AltModifier);
    QTest::newRow("Alt+1") << int(Qt::Key_1) << int(Qt::AltModifier);
    QTest::newRow("Alt+keypad 5") << int(Qt::Key_5) << int(Qt::AltModifier | Qt::KeypadModifier);
    QTest::newRow("Alt+Shift+E") << int(Qt::Key_E) << int(Qt::AltModifier | Qt::ShiftModifier);
    QTest::newRow("Alt+Delete") << int(Qt::Key_Delete) << int(Qt::AltModifier);
    QTest::newRow("Super+C") << int(Qt::Key_C) << int(Qt::MetaModifier);
    QTest::newRow("Super+9") << int(Qt::Key_9) << int(Qt::MetaModifier);
    QTest::newRow("Super+Backspace") << int(Qt::Key_Backspace) << int(Qt::MetaModifier);
    QTest::newRow("Ctrl+B") << int(Qt::Key_B) << int(Qt::ControlModifier);
  }
  void altAndSuperChordsNeverEdit() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    ScriptedDialogs dialogs;
    TFormMain form(MakeFile(64).toStdString());
    Editor& ed = form.Ed();
    QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_Right); // Backspace would have a byte before it
    QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_Right);
    QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(!ed.Doc().Modified());
    QCOMPARE(ed.Doc().Bytes().Length(), 64);
    QCOMPARE(ed.Doc().Bytes().At(1), 1);
    QCOMPARE(ed.Doc().Cursor(), 2);
    QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_A); // the same key alone still types
    QCOMPARE(ed.Doc().Bytes().At(1), 0xA1);
  }
  void keysMoveAndTypeAndAreConsumed() {
    ScriptedDialogs dialogs;
    TFormMain form(MakeFile(4096).toStdString());
    TextPane* data = form.View().LaidOutPane(Pane::Data);
    Editor& ed = form.Ed();
    QTest::keyClick(data, Qt::Key_Right);
    QTest::keyClick(data, Qt::Key_Down);
    QCOMPARE(ed.Doc().Cursor(), 33);
    QTest::keyClick(data, Qt::Key_C, Qt::ShiftModifier);
    QTest::keyClick(data, Qt::Key_7, Qt::KeypadModifier);
    QCOMPARE(ed.Doc().Bytes().At(16), 0x1C);
    QCOMPARE(ed.Doc().Bytes().At(17), 0x71);
    QVERIFY(ed.Doc().Modified());
    QCOMPARE(data->document()->findBlockByNumber(1).text().mid(1, 5), QStringLiteral("1C 71"));
    QTest::keyClick(data, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(ed.Doc().Cursor(), 2 * 4096 - 1);
    QCOMPARE(data->verticalScrollBar()->value(), 0); // the pane itself never scrolled
    QTest::keyClick(data, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(ed.Doc().Cursor(), 0);
    QCOMPARE(ed.TopLine, 0);
    QTest::keyClick(data, Qt::Key_PageDown);
    QCOMPARE(ed.Doc().Cursor(), 32 * 32);
    QCOMPARE(form.View().ScrollBar()->value(), 32);
    QTest::keyClick(data, Qt::Key_Delete);
    QCOMPARE(ed.Doc().Bytes().Length(), 4095);
  }

  void keysCountByPositionWhereTheCharacterIsNoDigit() {
    ScriptedDialogs dialogs;
    TFormMain form(MakeFile(16).toStdString());
    TextPane* data = form.View().LaidOutPane(Pane::Data);
    // Shift+1 gives "!" on a US keyboard, and the key itself on others.
    QKeyEvent shiftOne(QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, 10, 0, 0, QStringLiteral("!"));
    QApplication::sendEvent(data, &shiftOne);
    QKeyEvent frenchC(QEvent::KeyPress, Qt::Key_Ccedilla, Qt::NoModifier, 54, 0, 0, QStringLiteral("ç"));
    QApplication::sendEvent(data, &frenchC);
    QCOMPARE(form.Doc().Bytes().At(0), 0x1C);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, 0, 0, 0, QStringLiteral("!"));
    QApplication::sendEvent(data, &other);
    QCOMPARE(form.Doc().Cursor(), 2);
  }

  void clicksAndDragsSelectTheDigitUnderThePointer() {
    ScriptedDialogs dialogs;
    TFormMain form(MakeFile(4096).toStdString());
    QWidget* viewport = form.View().LaidOutPane(Pane::Data)->viewport();
    Editor& ed = form.Ed();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, Cell(form, 2, 25)); // the second blank in the middle
    QCOMPARE(ed.Doc().Cursor(), 2 * 32 + 16);
    QCOMPARE(form.View().LaidOutPane(Pane::Data)->textCursor().selectedText(), QStringLiteral("2"));
    QTest::mouseClick(viewport, Qt::RightButton, {}, Cell(form, 3, 48));
    QCOMPARE(ed.Doc().Cursor(), 3 * 32 + 31);

    QTest::mousePress(viewport, Qt::LeftButton, {}, Cell(form, 0, 1));
    QMouseEvent drag(QEvent::MouseMove, Cell(form, 5, 5), viewport->mapToGlobal(Cell(form, 5, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drag);
    QCOMPARE(ed.Doc().Cursor(), 5 * 32 + 3);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, Cell(form, 6, 4));
    QCOMPARE(ed.Doc().Cursor(), 6 * 32 + 2);
    QMouseEvent hover(QEvent::MouseMove, Cell(form, 1, 1), viewport->mapToGlobal(Cell(form, 1, 1)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &hover);
    QCOMPARE(ed.Doc().Cursor(), 6 * 32 + 2); // moving without the button held does nothing
  }

  void wheelAndScrollBar() {
    ScriptedDialogs dialogs;
    TFormMain form(MakeFile(4096).toStdString());
    Editor& ed = form.Ed();
    Wheel(form.View().LaidOutPane(Pane::Data)->viewport(), -120);
    QCOMPARE(ed.Doc().Cursor(), 128);
    for (int i = 0; i < 3; ++i)
      Wheel(form.View().LaidOutPane(Pane::Char)->viewport(), -40); // a fine-grained wheel adds up to one notch
    QCOMPARE(ed.Doc().Cursor(), 256);
    Wheel(form.View().LaidOutPane(Pane::Data)->viewport(), 120);
    QCOMPARE(ed.Doc().Cursor(), 128);
    Wheel(form.View().ScrollBar(), -120); // over the scroll bar too, the wheel moves the cursor
    QCOMPARE(ed.Doc().Cursor(), 256);
    QCOMPARE(form.View().ScrollBar()->value(), ed.TopLine);
    form.View().ScrollBar()->setValue(100);
    QCOMPARE(ed.TopLine, 100);
    QCOMPARE(form.View().LaidOutPane(Pane::Addr)->document()->firstBlock().text(), QStringLiteral(" 0000:0640"));
    QCOMPARE(form.View().LaidOutPane(Pane::Data)->textCursor().hasSelection(), false);
    QCOMPARE(form.View().ScrollBar()->maximum(), ed.LineCount - 1);
    QCOMPARE(form.View().ScrollBar()->pageStep(), 32);
  }

  // Files dragged from a file manager reach the window as drag and drop
  // events: only drags that carry files are taken, always as copies, and
  // the file opens once the drop is over.
  void dropEventsOpenTheDroppedFile() {
    ScriptedDialogs dialogs;
    TFormMain form;
    const QString path = MakeFile(20);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(path)});
    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    const QPoint at = form.View().LaidOutPane(Pane::Data)->mapTo(&form, QPoint(20, 20));
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;

    QDragEnterEvent refused(at, offered, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &refused);
    QVERIFY(!refused.isAccepted());

    QDragEnterEvent enter(at, offered, &files, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(Qt::MoveAction); // what a file manager asks for by default
    QApplication::sendEvent(&form, &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);

    QDropEvent drop(at, offered, &files, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(&form, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction); // the file manager never deletes the original
    QCOMPARE(form.FileName(), std::string());    // not while the file manager waits for the drop
    QTRY_COMPARE(form.FileName(), path.toStdString());
    QCOMPARE(form.Doc().Bytes().Length(), 20);
    QVERIFY(dialogs.Boxes.isEmpty());
  }

  void outOfMemoryWhileAppendingShowsTheBoxAndKeepsWorking() {
    ScriptedDialogs dialogs;
    TFormMain form(MakeFile(5).toStdString());
    Editor& ed = form.Ed();
    // A full buffer at the largest capacity; the mapping is lazy, so this is
    // cheap. The bytes are changed behind the window's back, so whatever
    // reads them first finishes.
    form.Journal().BeforeEdit();
    ByteArray& whole = EditorTestAccess::Buffer(ed).CloseGap();
    GrowBuffer(whole, MaxCapacity - whole.Capacity);
    whole.Length = whole.Capacity;
    ed.UpdateDocument();
    ed.MoveCursor(ed.Doc().AppendPosition());
    EditorTestAccess::SetModified(ed, false);
    QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_1);
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Text, QStringLiteral("メモリが足りません"));
    QCOMPARE(ed.Doc().Bytes().Length(), MaxCapacity);
    QVERIFY(!ed.Doc().Modified());
    // The key handler itself takes the failure: nothing reaches whoever
    // delivered the key.
    form.View().LaidOutPane(Pane::Data)->OnKeyDown(VkNumpad0 + 2, false, false);
    QCOMPARE(dialogs.Boxes.size(), 2);
    QCOMPARE(ed.Doc().Bytes().Length(), MaxCapacity);
    QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(ed.Doc().Cursor(), 0);
  }
};

int main(int argc, char** argv) {
  Application app(argc, argv);
  InputWiringTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "InputWiringTest.moc"
