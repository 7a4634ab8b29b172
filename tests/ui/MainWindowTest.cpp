// The main window offscreen: geometry, loading, the page reaching the panes.
#include "Application.h"
#include "FileCommands.h"
#include "HexView.h"
#include "Main.h"
#include "Messages.h"
#include "Positions.h"
#include "PrivateStateFolder.h"
#include "ScriptedDialogs.h"
#include "Strings.h"
#include "TextPane.h"
#include "ValueReadings.h"

#include <QAction>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <sys/stat.h>

class MainWindowTest : public QObject {
  Q_OBJECT

  PrivateStateFolder State;

  // Scratch files for the tests live here and are removed with the test object; MakeFile writes
  // into it.
  QTemporaryDir Dir;

  // Writes the bytes to a file of that name in Dir and returns its full path. The QFile closes
  // when it leaves scope, so the bytes are on disk before the caller opens the path.
  QString MakeFile(const QString& name, const QByteArray& bytes) {
    const QString path = Dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
  }

private slots:
  // Runs before every test function, so each one starts with an empty state folder and no journal
  // left by the test before it.
  void init() { State.Renew(); }
  void geometryFollowsTheFont() {
    ScriptedDialogs dialogs;
    // A TFormMain built with no argument opens no file, so the layout checked here is that of the
    // empty window.
    TFormMain form;
    const Editor& ed = form.Ed();
    TextPane* data = form.View().LaidOutPane(Pane::Data);
    // Run once more on a screen scaled by 2: the same layout in logical pixels.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
      QCOMPARE(form.devicePixelRatioF(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    // Thirty-two text rows plus one pixel of frame above and below, which matches the one-pixel
    // offset of the first cell checked in the loop.
    QCOMPARE(data->height(), 32 * ed.CharHeight + 2);
    QCOMPARE(ed.VisibleRows, 32);
    // The window is 80 character columns wide plus the vertical scroll bar.
    QCOMPARE(form.width(), 80 * ed.CharWidth + form.View().ScrollBar()->width());
    // Fifty columns for the hex pane: a leading space, 16 bytes of three characters each, and one
    // extra space between the eighth and ninth byte, as the row text in openShowsThePageAndCaption
    // shows. That gives 1 + 48 + 1 = 50.
    QCOMPARE(data->width(), 50 * ed.CharWidth);
    // The cell of row r, column c starts at 1 + c * width, 1 + r * height.
    for (int row : {0, 1, 31})
      for (int column : {0, 1, 25, 48}) {
        // Row r is block r of the pane's document. Moving the cursor c characters into that block
        // gives the caret rectangle of column c.
        QTextCursor cursor(data->document()->findBlockByNumber(row));
        cursor.setPosition(cursor.position() + column);
        const QRect caret = data->cursorRect(cursor);
        QCOMPARE(caret.left(), 1 + column * ed.CharWidth);
        QCOMPARE(caret.top(), 1 + row * ed.CharHeight);
      }
    // The ruler's left edge lines up with the hex pane's; both are mapped into window coordinates
    // to compare them.
    QCOMPARE(form.View().LaidOutPane(Pane::Ruler)->mapTo(&form, QPoint()).x(), data->mapTo(&form, QPoint()).x());
  }

  void statusPanelsHoldTheirWidestTexts() {
    ScriptedDialogs dialogs;
    TFormMain form;
    for (int panel = 0; panel < PanelCount; ++panel) {
      QLabel* label = form.View().StatusPanel(panel);
      // A run of eights as long as the panel's PanelWidthChars entry stands for the widest text.
      // It must fit within the label's contents once the indent is taken off.
      const QString widest(PanelWidthChars[size_t(panel)], QLatin1Char('8'));
      QVERIFY2(label->fontMetrics().horizontalAdvance(widest) <= label->contentsRect().width() - label->indent(),
               qPrintable(QString::number(panel)));
    }
  }

  void resizeKeepsTheWidthAndShowsMoreRows() {
    ScriptedDialogs dialogs;
    TFormMain form;
    const int width = form.width();
    const int ch = form.Ed().CharHeight;
    // Adding eight character heights should give 32 + 8 = 40 visible rows, while the extra 100
    // pixels of width are refused.
    form.resize(width + 100, form.height() + 8 * ch);
    // QTRY_COMPARE polls, since the row count follows the resize through the event loop.
    QTRY_COMPARE(form.Ed().VisibleRows, 40);
    QCOMPARE(form.width(), width);
    // The address pane has one block for each visible row.
    QCOMPARE(form.View().LaidOutPane(Pane::Addr)->document()->blockCount(), 40);
  }

  void openShowsThePageAndCaption() {
    ScriptedDialogs dialogs;
    QByteArray bytes;
    // Bytes 0x41 through 0x54, twenty in all: one full row of 16 and four more on the second row.
    for (int i = 0; i < 20; ++i)
      bytes.append(char(0x41 + i));
    const QString path = MakeFile(QStringLiteral("twenty.bin"), bytes);
    TFormMain form(path.toStdString());
    // No message box came up during the open.
    QVERIFY(dialogs.Boxes.isEmpty());
    QCOMPARE(form.windowTitle(), QStringLiteral("twenty.bin - Kelvane"));
    QCOMPARE(form.Files().SaveProposal(), path.toStdString());
    QVERIFY(form.Action("AFileSave")->isEnabled());
    TextPane* data = form.View().LaidOutPane(Pane::Data);
    QCOMPARE(data->document()->findBlockByNumber(0).text(),
             QStringLiteral(" 41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50"));
    // Row 1 holds bytes 16 to 19, which are 0x51 to 0x54, followed by blank padding where the rest
    // of the row would be.
    QCOMPARE(form.View().LaidOutPane(Pane::Char)->document()->findBlockByNumber(1).text(),
             QStringLiteral(" QRST") + QString(13, ' '));
    // The last of the 32 rows starts at 31 × 16 = 496, which is 0x1F0.
    QCOMPARE(form.View().LaidOutPane(Pane::Addr)->document()->findBlockByNumber(31).text(),
             QStringLiteral(" 0000:01F0"));
    // On open the caret sits on the first nibble of byte 0, so the data pane selects just "4",
    // while the address and ruler panes mark the caret's row and column.
    QCOMPARE(data->textCursor().selectedText(), QStringLiteral("4"));
    QCOMPARE(form.View().LaidOutPane(Pane::Addr)->textCursor().selectedText(), QStringLiteral(" 0000:0000"));
    QCOMPARE(form.View().LaidOutPane(Pane::Ruler)->textCursor().selectedText(), QStringLiteral("+"));
    // 65 is 0x41, the value of the first byte.
    QCOMPARE(form.View().StatusPanel(0)->text(), QStringLiteral(" 65  65"));
  }

  // Each pane paints the first page once: the texts are laid out before
  // the window paints, where a layout during the pane's own paint asked
  // for a second one.
  void theFirstPageIsPaintedOnce() {
    // Counts the paint events reaching the object it filters. Returning false lets each paint go
    // through.
    struct PaintCount : QObject {
      int Paints = 0;
      bool eventFilter(QObject*, QEvent* event) override {
        Paints += event->type() == QEvent::Paint;
        return false;
      }
    };
    TFormMain form(MakeFile(QStringLiteral("painted.bin"), QByteArray(100, 'x')).toStdString());
    PaintCount counts[4];
    const Pane panes[] = {Pane::Ruler, Pane::Addr, Pane::Data, Pane::Char};
    for (int i = 0; i < 4; ++i)
      form.View().PaneOf(panes[i])->viewport()->installEventFilter(&counts[i]);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The short wait lets any second, queued paint arrive before the counts are checked.
    QTest::qWait(50);
    for (const PaintCount& count : counts)
      QCOMPARE(count.Paints, 1);
  }

  void captionShowsTheNameAsWritten() {
    ScriptedDialogs dialogs;
    TFormMain form(MakeFile(QStringLiteral("a[*]b.bin"), QByteArray("z")).toStdString());
    // Qt replaces "[*]" in windowTitle with the modified marker, so the title is read from the
    // native window handle, where the name must appear as written.
    QCOMPARE(form.windowHandle()->title(), QStringLiteral("a[*]b.bin - Kelvane"));
  }

  void zeroByteFileKeepsTheWindowFree() {
    ScriptedDialogs dialogs;
    const QString path = MakeFile(QStringLiteral("empty.bin"), {});
    TFormMain form(path.toStdString());
    QCOMPARE(form.windowTitle(), QStringLiteral("empty.bin - Kelvane"));
    // A zero-byte file opens without holding memory, and with nothing to write back Save stays
    // off.
    QVERIFY(!form.Doc().HoldsMemory());
    QVERIFY(!form.Action("AFileSave")->isEnabled());
  }

  void openFailuresShowTheBoxAndAnEmptyWindow_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<MessageId>("message");
    QTest::newRow("missing") << Dir.filePath(QStringLiteral("no such file")) << MsgCannotOpen;
    QTest::newRow("directory") << Dir.path() << MsgCannotOpen;
    // The fifo and the sparse 2 GiB file named in these rows are made by the test function itself
    // before each row runs.
    QTest::newRow("fifo") << Dir.filePath(QStringLiteral("fifo")) << MsgCannotOpen;
    // Refused for its size, whatever memory is free: "out of memory" would mislead.
    QTest::newRow("2 GiB") << Dir.filePath(QStringLiteral("huge.bin")) << MsgFileTooLarge;
    // A leading double quote with no closing one must be taken as part of the name, not as
    // quoting.
    QTest::newRow("unmatched quote") << QStringLiteral("\"") + Dir.filePath(QStringLiteral("x")) << MsgCannotOpen;
  }
  void openFailuresShowTheBoxAndAnEmptyWindow() {
    QFETCH(QString, name);
    QFETCH(MessageId, message);
    // This is made again for every row; on later rows the fifo already exists, which is all those
    // rows need.
    mkfifo(QFile::encodeName(Dir.filePath(QStringLiteral("fifo"))).constData(), 0600);
    QFile huge(Dir.filePath(QStringLiteral("huge.bin")));
    huge.open(QIODevice::WriteOnly);
    // 2 << 30 is 2,147,483,648 bytes. Resizing an empty file leaves it sparse.
    huge.resize(qint64(2) << 30); // sparse: costs no disk
    huge.close();

    ScriptedDialogs dialogs;
    TFormMain form(name.toStdString());
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Kind, BoxKind::Error);
    QCOMPARE(dialogs.Boxes[0].Buttons, BoxButtons::Ok);
    // The expected box text is built from the same message id and the name exactly as it was
    // given.
    const QString shown = FmtMessage(message, name);
    QCOMPARE(dialogs.Boxes[0].Text, shown);
    // After any failed open the window is the empty one: bare application title, no memory held,
    // the file commands off, the untitled save name and a single line.
    QCOMPARE(form.windowTitle(), QStringLiteral("Kelvane"));
    QVERIFY(!form.Doc().HoldsMemory());
    QVERIFY(!form.Action("AFileSave")->isEnabled());
    QVERIFY(!form.Action("AFileSaveAs")->isEnabled());
    QVERIFY(!form.Action("AFileClose")->isEnabled());
    QCOMPARE(form.Files().SaveProposal(), std::string("無題"));
    QCOMPARE(form.Ed().LineCount, 1);
  }

  void aNameLikeAToolkitOptionOpensAsAFile() {
    ScriptedDialogs dialogs;
    MakeFile(QStringLiteral("-platform"), QByteArray("xy"));
    // The name is relative, so the current folder is switched to Dir for the open and put back
    // straight after.
    const QString before = QDir::currentPath();
    QDir::setCurrent(Dir.path());
    // "-platform" is also a Qt command-line option. Passed to the form, it must be opened as the
    // two-byte file of that name.
    TFormMain form("-platform");
    QDir::setCurrent(before);
    QCOMPARE(form.windowTitle(), QStringLiteral("-platform - Kelvane"));
    QCOMPARE(form.Doc().Bytes().Length(), 2);
  }

  void toolButtonsTellTheCommandAndItsShortcut() {
    ScriptedDialogs dialogs;
    TFormMain form;
    QStringList tips;
    // Only buttons that carry an action are collected, in toolbar order. Each tip is the command's
    // text followed by its shortcut in parentheses.
    for (QToolButton* button : form.findChild<QToolBar*>(QStringLiteral("ToolBar"))->findChildren<QToolButton*>())
      if (button->defaultAction())
        tips << button->toolTip();
    QCOMPARE(tips, (QStringList{QStringLiteral("新規作成 (Ctrl+N)"), QStringLiteral("開く (Ctrl+O)"),
                                QStringLiteral("上書き保存 (Ctrl+S)"), QStringLiteral("切り取り (Ctrl+X)"),
                                QStringLiteral("コピー (Ctrl+C)"), QStringLiteral("貼り付け (Ctrl+V)")}));
  }

  // A bare Alt tap leaves the keys with the hex pane: what is typed next
  // still edits, and Down moves the cursor instead of opening a menu. Alt
  // with a menu's letter opens that menu.
  void aBareAltTapLeavesTheKeysWithTheDataTable() {
    ScriptedDialogs dialogs;
    // 64 zero bytes make four rows, so Down from row 0 lands on row 1.
    TFormMain form(MakeFile(QStringLiteral("zeros.bin"), QByteArray(64, '\0')).toStdString());
    QVERIFY(QTest::qWaitForWindowActive(&form));
    TextPane* data = form.View().LaidOutPane(Pane::Data);
    // Once the window is active, the hex pane has the focus.
    QCOMPARE(QApplication::focusWidget(), data);
    const auto tapAlt = [] {
      // The press reports the Alt modifier and the release reports none, as a real lone Alt tap
      // does.
      QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
      QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt, Qt::NoModifier);
    };
    tapAlt();
    // Typing 1 at the first nibble writes the high nibble of byte 0, making it 0x10, and steps the
    // cursor on to nibble 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
    tapAlt();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(QApplication::focusWidget(), data);
    QCOMPARE(form.Doc().Bytes().At(0), 0x10);
    // The cursor counts nibbles. After typing it is at 1, and Down adds one row of 16 bytes, which
    // is 32 nibbles, giving 33.
    QCOMPARE(form.Doc().Cursor(), 32 + 1);

    // Alt with F or H opens the menu with that object name. Escape closes it, and waiting until no
    // popup is left keeps the next key from reaching a menu that is still closing.
    for (const auto& [letter, menu] : {std::pair{Qt::Key_F, "FileMenu"}, std::pair{Qt::Key_H, "Help1"}}) {
      QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier);
      QTRY_VERIFY(QApplication::activePopupWidget());
      QCOMPARE(QApplication::activePopupWidget()->objectName(), QLatin1String(menu));
      QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
      QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
    }
  }

  void messagesTakeTheNameAsText() {
    // %s and %d inside the name appear literally and are not read as format directives.
    QCOMPARE(FmtMessage(MsgCannotOpen, QStringLiteral("a %s b %d")), QStringLiteral("ファイル a %s b %d は開けません"));
    QCOMPARE(FmtMessage(MsgUntitled), QStringLiteral("無題"));
    // The caption takes only the file name from the path; an empty path gives the application name
    // alone.
    QCOMPARE(CaptionFor(QStringLiteral("/tmp/dir/x.bin"), QStringLiteral("Kelvane")),
             QStringLiteral("x.bin - Kelvane"));
    QCOMPARE(CaptionFor(QString(), QStringLiteral("Kelvane")), QStringLiteral("Kelvane"));
  }
};

int main(int argc, char** argv) {
  // The application object must exist before any widget the tests create.
  Application app(argc, argv);
  // qExec runs every private slot in turn, calling init before each.
  MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "MainWindowTest.moc"
