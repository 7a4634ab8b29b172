// Selection, clipboard and insert mode through the real window, offscreen:
// the Edit menu and its keys, both clipboard forms, pastes refused with a
// box, the selection drawn in the panes, the state line on the tool bar,
// and Save selection through the safe save.
#include "Application.h"
#include "ClipboardText.h"
#include "EditorTestAccess.h"
#include "FileCommands.h"
#include "HexView.h"
#include "Main.h"
#include "Messages.h"
#include "Positions.h"
#include "PrivateStateFolder.h"
#include "ScriptedDialogs.h"
#include "Strings.h"
#include "TextPane.h"
#include "ToolBarStatus.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <new>
#include <unistd.h>

class ClipboardTest : public QObject {
  Q_OBJECT

  PrivateStateFolder State;
  QTemporaryDir Dir;

  QString MakeFile(const QByteArray& bytes, const char* name = "f.bin") {
    const QString path = Dir.filePath(QLatin1String(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
  }
  static QByteArray ReadAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
  }
  static QByteArray Counting(int n) {
    QByteArray bytes(n, '\0');
    for (int i = 0; i < n; ++i)
      bytes[i] = char(i);
    return bytes;
  }
  static QByteArray Document(Editor& ed) {
    QByteArray bytes(ed.Doc().Bytes().Length(), '\0');
    ed.Doc().Bytes().Read(0, ed.Doc().Bytes().Length(), reinterpret_cast<unsigned char*>(bytes.data()));
    return bytes;
  }
  // The middle of byte's cell in a pane showing the document from its start.
  static QPoint CellOf(TFormMain& form, Pane pane, int byte) {
    const int column =
        pane == Pane::Char ? CharColumnOfByte(byte % BytesPerLine) : HexColumnOfByte(byte % BytesPerLine);
    return {TextMarginPx + column * form.Ed().CharWidth + form.Ed().CharWidth / 2,
            TextMarginPx + byte / BytesPerLine * form.Ed().CharHeight + form.Ed().CharHeight / 2};
  }
  // A right click as the window system delivers it: the press, then the
  // request for a menu, then the release.
  static void RightClick(QWidget* viewport, QPoint at) {
    QTest::mousePress(viewport, Qt::RightButton, {}, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &request);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
  }
  static void SetClipboard(const QString& format, const QByteArray& data) {
    auto* mime = new QMimeData;
    mime->setData(format, data);
    QGuiApplication::clipboard()->setMimeData(mime);
  }

private slots:
  void init() { State.Renew(); }

  void theEditMenuHoldsTheCommandsWithTheirKeys() {
    ScriptedDialogs dialogs;
    TFormMain form;
    const struct {
      const char* Name;
      const char* Caption;
      QKeySequence Shortcut;
    } actions[] = {
        {"AEditCut", "切り取り(&T)", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"AEditCopy", "コピー(&C)", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"AEditPaste", "貼り付け(&P)", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"AEditSelectAll", "すべて選択(&A)", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"AEditSaveSelection", "選択範囲を保存(&S)...", QKeySequence()},
        {"AEditInsertMode", "挿入モード(&M)", QKeySequence(Qt::Key_Insert)},
    };
    const QList<QAction*> menu = form.menuBar()->findChild<QMenu*>(QStringLiteral("EditMenu"))->actions();
    for (const auto& a : actions) {
      QAction* action = form.Action(a.Name);
      QVERIFY2(action, a.Name);
      QCOMPARE(action->text(), QString::fromUtf8(a.Caption));
      QCOMPARE(action->shortcut(), a.Shortcut);
      QVERIFY(menu.contains(action));
    }
  }

  // Cut, Copy and Save selection act on a selection; Select all on bytes.
  void commandsAreEnabledOnlyWhenTheyCanAct() {
    ScriptedDialogs dialogs;
    TFormMain form;
    QVERIFY(!form.Action("AEditSelectAll")->isEnabled());
    QVERIFY(form.Files().OpenFile(MakeFile(Counting(64)).toStdString()));
    for (const char* name : {"AEditCut", "AEditCopy", "AEditSaveSelection"})
      QVERIFY2(!form.Action(name)->isEnabled(), name);
    QVERIFY(form.Action("AEditSelectAll")->isEnabled());
    QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_Right, Qt::ShiftModifier);
    for (const char* name : {"AEditCut", "AEditCopy", "AEditSaveSelection"})
      QVERIFY2(form.Action(name)->isEnabled(), name);
    QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_Escape);
    QVERIFY(!form.Action("AEditCopy")->isEnabled());
    QGuiApplication::clipboard()->clear();
    QVERIFY(!form.Action("AEditPaste")->isEnabled());
    SetClipboard(QStringLiteral("text/plain"), "00");
    QVERIFY(form.Action("AEditPaste")->isEnabled());
  }

  void copyOffersRawBytesAndHexText() {
    ScriptedDialogs dialogs;
    TFormMain form(MakeFile(QByteArray("Kelvane\xff", 8)).toStdString());
    form.View().Nav().SelectBytes(0, 7);
    form.Action("AEditCopy")->trigger();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(mime->data(QStringLiteral("application/octet-stream")), QByteArray("Kelvane\xff", 8));
    QCOMPARE(mime->text(), QStringLiteral("4B 65 6C 76 61 6E 65 FF"));
    QVERIFY(dialogs.Boxes.isEmpty());
  }

  // Above 64 MiB the text would be three times as large: raw only, and a box says so.
  void aLargeCopyIsRawOnlyAndSaysSo() {
    ScriptedDialogs dialogs;
    TFormMain form(MakeFile(QByteArray(int(MaxCopyAsTextBytes) + 1, 'k')).toStdString());
    form.Action("AEditSelectAll")->trigger();
    form.Action("AEditCopy")->trigger();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(mime->data(QStringLiteral("application/octet-stream")).size(), MaxCopyAsTextBytes + 1);
    QVERIFY(!mime->hasText());
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Kind, BoxKind::Information);
    QVERIFY(dialogs.Boxes[0].Text.contains(QStringLiteral("64 MiB")));
    form.View().Nav().SelectBytes(0, MaxCopyAsTextBytes - 1); // exactly 64 MiB still goes as text too
    form.Action("AEditCopy")->trigger();
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasText());
    QCOMPARE(dialogs.Boxes.size(), 1);
  }

  void pasteTakesRawBytesOrHexTextAndRefusesOtherText_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("after"); // the document of 4 bytes 00 01 02 03, pasted at byte 1
    QTest::addColumn<QString>("box");      // the error box's text, empty for none
    const QByteArray unchanged = Counting(4);
    const QString raw = QStringLiteral("application/octet-stream"), text = QStringLiteral("text/plain");
    QTest::newRow("raw") << raw << QByteArray("\xAA\xBB", 2) << QByteArray("\x00\xAA\xBB\x03", 4) << QString();
    QTest::newRow("hex text") << text << QByteArray("0xAA, bb") << QByteArray("\x00\xAA\xBB\x03", 4) << QString();
    QTest::newRow("grows at the end") << text << QByteArray("AA BB CC DD") << QByteArray("\x00\xAA\xBB\xCC\xDD", 5)
                                      << QString();
    // A paste that gets no bytes says so rather than doing nothing.
    const QString nothing = QStringLiteral("クリップボードから貼り付けるバイトを受け取れませんでした。");
    QTest::newRow("empty text") << text << QByteArray() << unchanged << nothing;
    QTest::newRow("only blanks and commas") << text << QByteArray(" ,\t,\r\n\xe3\x80\x80") << unchanged << nothing;
    QTest::newRow("empty raw form") << raw << QByteArray() << unchanged << nothing;
    QTest::newRow("not hexadecimal")
        << text << QByteArray("AA \xe3\x81\x82") << unchanged
        << QStringLiteral("クリップボードの「あ」は16進数として貼り付けられません。使えるのは 0～9、A～F と空白、タブ、"
                          "改行、コンマ、0x です。");
    QTest::newRow("half a byte") << text << QByteArray("AA B") << unchanged
                                 << QStringLiteral(
                                        "クリップボードの16進数の桁数が奇数です。1バイトは2桁で表してください。");
  }
  void pasteTakesRawBytesOrHexTextAndRefusesOtherText() {
    QFETCH(QString, format);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, after);
    QFETCH(QString, box);
    ScriptedDialogs dialogs;
    TFormMain form(MakeFile(Counting(4)).toStdString());
    form.View().Nav().MoveToByte(1);
    SetClipboard(format, data);
    form.Action("AEditPaste")->trigger();
    QCOMPARE(Document(form.Ed()), after);
    QCOMPARE(dialogs.Boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty()) {
      QCOMPARE(dialogs.Boxes[0].Kind, BoxKind::Error);
      QCOMPARE(dialogs.Boxes[0].Text, box);
    }
  }

  // What the clipboard's owner may do to a paste: end during the transfer
  // (the offered forms arrive empty), or hand over more than memory takes.
  void aPasteThatGetsNothingSaysSo_data() {
    QTest::addColumn<bool>("outOfMemory");
    QTest::addColumn<QString>("box");
    QTest::newRow("owner gone") << false
                                << QStringLiteral("クリップボードから貼り付けるバイトを受け取れませんでした。");
    QTest::newRow("no memory") << true << QStringLiteral("メモリが足りません");
  }
  void aPasteThatGetsNothingSaysSo() {
    QFETCH(bool, outOfMemory);
    QFETCH(QString, box);
    // Offers both forms, and delivers neither.
    class FailingOwner : public QMimeData {
    public:
      explicit FailingOwner(bool throws) : Throws(throws) {}
      QStringList formats() const override {
        return {QStringLiteral("application/octet-stream"), QStringLiteral("text/plain")};
      }

    protected:
      QVariant retrieveData(const QString&, QMetaType) const override {
        if (Throws)
          throw std::bad_alloc();
        return {};
      }

    private:
      bool Throws;
    };
    ScriptedDialogs dialogs;
    TFormMain form(MakeFile(Counting(4)).toStdString());
    QGuiApplication::clipboard()->setMimeData(new FailingOwner(outOfMemory));
    QVERIFY(form.Action("AEditPaste")->isEnabled());
    form.Action("AEditPaste")->trigger();
    QCOMPARE(Document(form.Ed()), Counting(4));
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Kind, BoxKind::Error);
    QCOMPARE(dialogs.Boxes[0].Text, box);
  }

  void cutIsCopyAndOneUndoStep() {
    ScriptedDialogs dialogs;
    TFormMain form(MakeFile(Counting(20)).toStdString());
    form.View().Nav().SelectBytes(2, 5);
    form.Action("AEditCut")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->text(), QStringLiteral("02 03 04 05"));
    QCOMPARE(Document(form.Ed()), Counting(2) + Counting(20).mid(6));
    QCOMPARE(form.Doc().Cursor(), 4);
    form.Action("AEditUndo")->trigger();
    QCOMPARE(Document(form.Ed()), Counting(20));
    QCOMPARE(form.Doc().Cursor(), 4);
    QVERIFY(!form.Doc().Modified());
  }

  // Selected cells are drawn row by row, whatever the selection's size, and
  // the cursor's own highlight stays on top; nothing moves.
  void theSelectionIsDrawnAndTheStateLineShown() {
    ScriptedDialogs dialogs;
    TFormMain form(MakeFile(Counting(4096)).toStdString());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TextPane* data = form.View().LaidOutPane(Pane::Data);
    const QRect dataPlace = data->geometry();
    const QRect panelPlace = form.View().StatusPanel(0)->geometry();
    ToolBarStatus* status = form.StateLine();
    QCOMPARE(status->ModeLabel()->text(), QStringLiteral("上書き"));
    QCOMPARE(status->ModifiedLabel()->text(), QString());
    QCOMPARE(status->SelectionLabel()->text(), QString());

    form.View().Nav().SelectBytes(0x10, 0x1F);
    QCOMPARE(status->SelectionLabel()->text(), QStringLiteral("選択: 0000:0010 – 0000:001F (16 バイト)"));
    QCOMPARE(form.View().LaidOutPane(Pane::Data)->extraSelections().size(), 1);
    QCOMPARE(form.View().LaidOutPane(Pane::Char)->extraSelections().size(), 1);
    form.Action("AEditSelectAll")->trigger();
    // A run for each row of the page with bytes (the append line has none), not 4096 bytes' worth.
    QCOMPARE(form.View().LaidOutPane(Pane::Data)->extraSelections().size(),
             std::min<int64_t>(form.Ed().VisibleRows, form.Ed().LineCount - 1 - form.Ed().TopLine));
    QCOMPARE(status->SelectionLabel()->text(), QStringLiteral("選択: 0000:0000 – 0000:0FFF (4096 バイト)"));
    QVERIFY(data->textCursor().hasSelection()); // the cursor's highlight is still there

    QTest::keyClick(data, Qt::Key_Insert);
    QCOMPARE(status->ModeLabel()->text(), QStringLiteral("挿入"));
    QTest::keyClick(data, Qt::Key_Escape);
    QCOMPARE(form.View().LaidOutPane(Pane::Data)->extraSelections().size(), 0);
    QTest::keyClick(data, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(data, Qt::Key_7);
    QCOMPARE(status->ModifiedLabel()->text(), QStringLiteral("変更あり"));
    QCOMPARE(Document(form.Ed()).left(3), QByteArray("\x70\x00\x01", 3)); // inserted before byte 0
    QCOMPARE(data->geometry(), dataPlace);
    QCOMPARE(form.View().StatusPanel(0)->geometry(), panelPlace);
  }

  // Insert, 編集 > 挿入モード and the state line always agree, and one
  // press of the key is one switch: the hex pane does not see it as well.
  void insertModeIsInTheMenuAndInStepWithTheKey() {
    ScriptedDialogs dialogs;
    TFormMain form(MakeFile(Counting(4)).toStdString());
    QVERIFY(QTest::qWaitForWindowActive(&form)); // the window's shortcuts are live
    QAction* mode = form.Action("AEditInsertMode");
    TextPane* data = form.View().LaidOutPane(Pane::Data);
    QVERIFY(mode->isCheckable());
    const auto inStep = [&](bool inserting) {
      QCOMPARE(form.Doc().InsertMode(), inserting);
      QCOMPARE(mode->isChecked(), inserting);
      QCOMPARE(form.StateLine()->ModeLabel()->text(), inserting ? QStringLiteral("挿入") : QStringLiteral("上書き"));
    };
    inStep(false);
    QTest::keyClick(data, Qt::Key_Insert);
    inStep(true);
    QTest::keyClick(data, Qt::Key_Insert);
    inStep(false);
    mode->trigger(); // the menu item
    inStep(true);
    QTest::keyClick(data, Qt::Key_7);
    QCOMPARE(Document(form.Ed()), QByteArray(1, '\x70') + Counting(4)); // inserted before byte 0
    QTest::keyClick(data, Qt::Key_Insert);
    inStep(false);
    mode->trigger();
    inStep(true);
  }

  // A right click in the hex or the character pane opens the clipboard's
  // commands. On a selected byte it keeps the selection they act on;
  // elsewhere it is first a click, which moves the cursor there.
  void aRightClickOpensTheEditCommands_data() {
    QTest::addColumn<int>("pane");
    QTest::newRow("hex pane") << int(Pane::Data);
    QTest::newRow("character pane") << int(Pane::Char);
  }
  void aRightClickOpensTheEditCommands() {
    QFETCH(int, pane);
    ScriptedDialogs dialogs;
    TFormMain form(MakeFile(Counting(64)).toStdString());
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* viewport = form.View().LaidOutPane(Pane(pane))->viewport();
    auto* menu = form.findChild<QMenu*>(QStringLiteral("PaneMenu"));
    QVERIFY(menu);
    QVERIFY(!menu->isVisible());
    form.View().Nav().SelectBytes(2, 5);
    RightClick(viewport, CellOf(form, Pane(pane), 4));
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(form.Doc().Selection(), (ByteRange{2, 5}));
    QStringList captions;
    for (QAction* action : menu->actions())
      captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(captions,
             (QStringList{QStringLiteral("切り取り(&T)"), QStringLiteral("コピー(&C)"), QStringLiteral("貼り付け(&P)"),
                          QStringLiteral("-"), QStringLiteral("すべて選択(&A)")}));
    QVERIFY(menu->actions()[0]->isEnabled() && menu->actions()[1]->isEnabled());
    menu->actions()[1]->trigger();
    menu->close();
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->text(), QStringLiteral("02 03 04 05"));

    RightClick(viewport, CellOf(form, Pane(pane), 9));
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(form.Doc().Selection(), std::nullopt);
    QCOMPARE(form.Doc().Cursor(), 2 * 9);
    QVERIFY(!menu->actions()[1]->isEnabled()); // nothing to copy now
    menu->actions()[2]->trigger();             // paste at the byte clicked
    menu->close();
    QCOMPARE(Document(form.Ed()).mid(9, 4), QByteArray("\x02\x03\x04\x05", 4));
  }

  void shiftArrowsSelectThroughTheWindow() {
    ScriptedDialogs dialogs;
    TFormMain form(MakeFile(Counting(64)).toStdString());
    TextPane* data = form.View().LaidOutPane(Pane::Data);
    QTest::keyClick(data, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(data, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(data, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(form.Doc().Selection(), (ByteRange{0, 17}));
    QTest::keyClick(data, Qt::Key_Delete);
    QCOMPARE(Document(form.Ed()), Counting(64).mid(18));
  }

  // The selected bytes go to a new file by the safe save; the document
  // keeps its name, bytes and modified state.
  void saveSelectionWritesOnlyTheSelectedBytes() {
    ScriptedDialogs dialogs;
    const QString source = MakeFile(Counting(32), "source.bin");
    TFormMain form(source.toStdString());
    QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_5); // modified
    form.View().Nav().SelectBytes(4, 9);
    const QString target = Dir.filePath(QStringLiteral("part.bin"));
    dialogs.FileNames = {target};
    form.Action("AEditSaveSelection")->trigger();
    QFile part(target);
    QVERIFY(part.open(QIODevice::ReadOnly));
    QCOMPARE(part.readAll(), Counting(10).mid(4));
    QCOMPARE(QString::fromStdString(form.FileName()), source);
    QVERIFY(form.Doc().Modified());
    QVERIFY(form.StateLine()->ModifiedLabel()->text() == QStringLiteral("変更あり"));
    // An existing file is replaced only when the user says so.
    dialogs.FileNames = {target};
    dialogs.Answers = {Answer::No};
    dialogs.FileNames.append(QString()); // then cancel
    form.View().Nav().SelectBytes(0, 1);
    form.Action("AEditSaveSelection")->trigger();
    QVERIFY(part.seek(0));
    QCOMPARE(part.readAll(), Counting(10).mid(4));
  }

  // The dialog has its own caption and proposes a free name beside the
  // file, then the last one chosen; replacing a file defaults to No; the
  // window's knowledge of its own file is untouched, so nothing is asked
  // about it afterwards and Ctrl+S saves without a question.
  void saveSelectionProposesAFreeNameAndLeavesTheFileAlone() {
    ScriptedDialogs dialogs;
    const QString source = MakeFile(Counting(32), "source.bin");
    MakeFile("taken", "source-selection.bin");
    TFormMain form(source.toStdString());
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.View().Nav().SelectBytes(4, 9);
    const QString other = Dir.filePath(QStringLiteral("other.bin"));
    dialogs.FileNames = {other};
    form.Action("AEditSaveSelection")->trigger();
    QCOMPARE(dialogs.Proposals, QStringList{Dir.filePath(QStringLiteral("source-selection-2.bin"))});
    QCOMPARE(dialogs.Captions, QStringList{QStringLiteral("選択範囲を保存")});
    QCOMPARE(ReadAll(other), Counting(10).mid(4));
    QWidget elsewhere; // the window activated again looks at its file
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(dialogs.Boxes.isEmpty());
    dialogs.FileNames = {other, QString()}; // exists: the question, then cancel
    form.Action("AEditSaveSelection")->trigger();
    QCOMPARE(dialogs.Proposals.last(), other);
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Buttons, BoxButtons::YesNoDefaultNo);
    QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_5);
    QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(dialogs.Boxes.size(), 1);
    QVERIFY(!form.Doc().Modified());
    QCOMPARE(ReadAll(source).at(4), char(0x54));
    QCOMPARE(form.Files().SaveProposal(), source.toStdString()); // Save As still proposes the file itself
  }

  // The open file, however it is named, is refused with a box; the dialog
  // comes back, and the file keeps every byte.
  void saveSelectionRefusesTheOpenFile_data() {
    QTest::addColumn<QString>("spelling");
    QTest::newRow("the same path") << QStringLiteral("own.bin");
    QTest::newRow("through ./ and ..") << QStringLiteral("./sub/../own.bin");
    QTest::newRow("a symbolic link") << QStringLiteral("link.bin");
    QTest::newRow("a second name") << QStringLiteral("hard.bin");
  }
  void saveSelectionRefusesTheOpenFile() {
    QFETCH(QString, spelling);
    ScriptedDialogs dialogs;
    const QString own = MakeFile(Counting(32), "own.bin");
    QDir(Dir.path()).mkpath(QStringLiteral("sub"));
    QFile::remove(Dir.filePath(QStringLiteral("link.bin")));
    QFile::remove(Dir.filePath(QStringLiteral("hard.bin")));
    QVERIFY(QFile::link(own, Dir.filePath(QStringLiteral("link.bin"))));
    QCOMPARE(::link(own.toLocal8Bit().constData(), Dir.filePath(QStringLiteral("hard.bin")).toLocal8Bit().constData()),
             0);
    TFormMain form(own.toStdString());
    form.View().Nav().SelectBytes(1, 2);
    const QString chosen = Dir.path() + QLatin1Char('/') + spelling;
    dialogs.FileNames = {chosen, QString()};
    form.Action("AEditSaveSelection")->trigger();
    QCOMPARE(dialogs.Boxes.size(), 1); // refused before any question to replace it
    QCOMPARE(dialogs.Boxes[0].Kind, BoxKind::Error);
    QCOMPARE(dialogs.Boxes[0].Text, FmtMessage(MsgSelectionOverOwnFile, chosen));
    QCOMPARE(dialogs.Proposals, (QStringList{Dir.filePath(QStringLiteral("own-selection.bin")),
                                             Dir.filePath(QStringLiteral("own-selection.bin"))}));
    QCOMPARE(ReadAll(own), Counting(32));
  }

  // The file the window loaded stays its own when it is renamed after the
  // load, and its path stays its own when the file is gone: a selection
  // goes over neither, even with はい to the question of replacing it.
  void saveSelectionRefusesTheLoadedFileMovedOrGone_data() {
    QTest::addColumn<bool>("renamed");
    QTest::addColumn<QString>("spelling");
    QTest::newRow("renamed since the load") << true << QStringLiteral("moved.bin");
    QTest::newRow("gone, named through ..") << false << QStringLiteral("sub/../gone.bin");
  }
  void saveSelectionRefusesTheLoadedFileMovedOrGone() {
    QFETCH(bool, renamed);
    QFETCH(QString, spelling);
    ScriptedDialogs dialogs;
    const QString own = MakeFile(Counting(32), renamed ? "moving.bin" : "gone.bin");
    QDir(Dir.path()).mkpath(QStringLiteral("sub"));
    TFormMain form(own.toStdString());
    if (renamed)
      QVERIFY(QFile::rename(own, Dir.filePath(QStringLiteral("moved.bin"))));
    else
      QVERIFY(QFile::remove(own));
    form.View().Nav().SelectBytes(1, 2);
    const QString chosen = Dir.path() + QLatin1Char('/') + spelling;
    dialogs.FileNames = {chosen, QString()};
    dialogs.Answers = {Answer::Yes};
    form.Action("AEditSaveSelection")->trigger();
    QVERIFY(!dialogs.Boxes.isEmpty());
    QCOMPARE(dialogs.Boxes[0].Kind, BoxKind::Error);
    QCOMPARE(dialogs.Boxes[0].Text, FmtMessage(MsgSelectionOverOwnFile, chosen));
    if (renamed)
      QCOMPARE(ReadAll(Dir.filePath(QStringLiteral("moved.bin"))), Counting(32));
    else
      QVERIFY(!QFile::exists(own));
  }

  // The last name chosen for a selection is not proposed once it names the
  // open file: two Enters must not even reach the refusal.
  void saveSelectionNeverProposesTheOpenFile() {
    ScriptedDialogs dialogs;
    const QString first = MakeFile(Counting(32), "first.bin");
    const QString part = Dir.filePath(QStringLiteral("part.bin"));
    QFile::remove(part);
    TFormMain form(first.toStdString());
    form.View().Nav().SelectBytes(1, 2);
    dialogs.FileNames = {part};
    form.Action("AEditSaveSelection")->trigger();
    QCOMPARE(ReadAll(part), Counting(3).mid(1));
    form.Action("AFileClose")->trigger(); // an empty window opens in itself
    QVERIFY(form.Files().OpenFile(part.toStdString()));
    form.View().Nav().SelectBytes(0, 0);
    dialogs.FileNames = {QString()};
    form.Action("AEditSaveSelection")->trigger();
    QCOMPARE(dialogs.Proposals.last(), Dir.filePath(QStringLiteral("part-selection.bin")));
  }
};

int main(int argc, char** argv) {
  Application app(argc, argv);
  ClipboardTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ClipboardTest.moc"
