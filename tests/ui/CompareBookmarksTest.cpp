// Comparing with another file and bookmarks, through the window: the menus
// and keys, the stops and boxes, the drawing on the page, a reference that
// changes on disk, and the marks kept for a file between windows.
#include "Application.h"
#include "BookmarkController.h"
#include "BookmarkListDialog.h"
#include "CompareController.h"
#include "FileCommands.h"
#include "FindDialog.h"
#include "HexView.h"
#include "KeyMap.h"
#include "Main.h"
#include "PageRuns.h"
#include "Positions.h"
#include "PrivateStateFolder.h"
#include "ScriptedDialogs.h"
#include "SlicedRun.h"
#include "TextPane.h"
#include "WindowNotice.h"
#include "WindowTestFiles.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

namespace {

// The result is empty when nothing is selected, as after a stop at the append position.
std::optional<ByteRange> SelectionOf(TFormMain& form) { return form.Doc().Selection(); }

// 64 bytes, and the same with runs flipped at 0-1, 20 and 62-63.
std::string Base() {
  // Byte i holds i*3+1 truncated to a char, so byte 20 is 61 and byte 63 is 190.
  std::string bytes(64, '\0');
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = char(i * 3 + 1);
  return bytes;
}
// Each listed byte is replaced by its bitwise inverse, which always differs from the byte. Every
// listed position therefore differs from Base.
std::string Flipped(std::string bytes, std::initializer_list<size_t> at) {
  for (size_t i : at)
    bytes[i] = char(~bytes[i]);
  return bytes;
}

} // namespace

class CompareBookmarksTest : public QObject {
  Q_OBJECT

  PrivateStateFolder State;
  // The folder lives as long as the test object, so scratch files persist across test functions.
  // Calling Make again with the same name rewrites that file, which the tests use to change a
  // reference on disk.
  QTemporaryDir Dir;

  std::string Make(const char* name, const std::string& bytes) { return MakeScratchFile(Dir, name, bytes); }
  QString Name(const std::string& path) { return QString::fromStdString(path); }

private slots:
  // This runs before each test. It gives every test a fresh state folder, points the bookmark
  // store at it and creates it owner-only, so marks kept by one test never reach another.
  void init() {
    State.Renew();
    BookmarkController::FolderForTests() = State.Path().toStdString();
    mkdir(BookmarkController::FolderForTests().c_str(), 0700);
  }

  // The menu titles are compared in order. An empty key in the table below means the action must
  // have no shortcut.
  void menusAndKeys() {
    TFormMain form;
    QStringList titles;
    for (QAction* menu : form.menuBar()->actions())
      titles << menu->text();
    QCOMPARE(titles, (QStringList{"ファイル(&F)", "編集(&E)", "検索(&S)", "ブックマーク(&B)", "ツール(&T)", "表示(&V)",
                                  "ヘルプ(&H)"}));
    const struct {
      const char* Name;
      const char* Text;
      QKeySequence Key;
    } actions[] = {
        {"ASearchCompare", "ファイルと比較(&M)...", {}},
        {"ASearchNextDifference", "次の相違(&D)", QKeySequence(Qt::Key_F6)},
        {"ASearchPreviousDifference", "前の相違(&U)", QKeySequence(Qt::SHIFT | Qt::Key_F6)},
        {"ASearchCountDifferences", "相違の数(&C)", {}},
        {"ASearchEndComparison", "比較を終了(&E)", {}},
        {"ABookmarkToggle", "ブックマークの設定/解除(&K)", QKeySequence(Qt::CTRL | Qt::Key_B)},
        {"ABookmarkNext", "次のブックマーク(&N)", QKeySequence(Qt::Key_F2)},
        {"ABookmarkPrevious", "前のブックマーク(&P)", QKeySequence(Qt::SHIFT | Qt::Key_F2)},
        {"ABookmarkList", "ブックマークの一覧(&L)...", {}},
    };
    // QVERIFY2 names the action that Action could not find, and stops there instead of
    // dereferencing null.
    for (const auto& a : actions) {
      QAction* action = form.Action(a.Name);
      QVERIFY2(action, a.Name);
      QCOMPARE(action->text(), QString::fromUtf8(a.Text));
      QCOMPARE(action->shortcut(), a.Key);
    }
    // Only while comparing.
    QVERIFY(form.Action("ASearchCompare")->isEnabled());
    QVERIFY(!form.Action("ASearchNextDifference")->isEnabled());
    QVERIFY(!form.Action("ASearchEndComparison")->isEnabled());
  }

  // The stops F6 and Shift+F6 make, through the keys, with the boxes at the ends.
  void stopsAndBoxes() {
    // ScriptedDialogs supplies the file dialog's answer from FileNames and records each message
    // box in Boxes.
    ScriptedDialogs dialogs;
    const std::string ref = Make("ref.bin", Base());
    // The document differs from the reference in three runs: 0-1, 20 and 62-63.
    TFormMain form(Make("doc.bin", Flipped(Base(), {0, 1, 20, 62, 63})));
    dialogs.FileNames << Name(ref);
    form.Action("ASearchCompare")->trigger();
    QVERIFY(form.Comparer().Comparing());
    QLabel* label = form.Comparer().StateLabel();
    QCOMPARE(label->text(), QStringLiteral("比較: ref.bin"));
    QCOMPARE(label->toolTip(), Name(ref));
    QVERIFY(form.Action("ASearchNextDifference")->isEnabled());

    // The window must be active for the key clicks to reach the pane's shortcuts.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The cursor starts inside the run at 0, and F6 moves past that run to 20. The run at the
    // cursor is not a stop.
    form.View().Nav().MoveToByte(0);
    TextPane* hex = form.View().LaidOutPane(Pane::Data);
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(hex, k, m); };
    key(Qt::Key_F6);
    QCOMPARE(SelectionOf(form), (ByteRange{20, 20}));
    key(Qt::Key_F6);
    QCOMPARE(SelectionOf(form), (ByteRange{62, 63}));
    // The cursor counts two positions per byte, so byte 62 is position 124.
    QCOMPARE(form.Doc().Cursor(), 62 * 2);
    // There is no run after 62-63, so F6 shows an information box and leaves the cursor where it
    // was.
    key(Qt::Key_F6);
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Kind, BoxKind::Information);
    QCOMPARE(dialogs.Boxes[0].Text, QStringLiteral("これより後に相違はありません。"));
    QCOMPARE(form.Doc().Cursor(), 62 * 2); // nothing moved
    key(Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(SelectionOf(form), (ByteRange{20, 20}));
    key(Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(SelectionOf(form), (ByteRange{0, 1}));
    key(Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(dialogs.Boxes.size(), 2);
    QCOMPARE(dialogs.Boxes[1].Text, QStringLiteral("これより前に相違はありません。"));

    // The page shows the differing bytes in both panes, and only them.
    QCOMPARE(hex->Tinted(), (CharRuns{{HexColumnOfByte(0), 5},
                                      {HexRowStride + HexColumnOfByte(4), 2},
                                      {3 * HexRowStride + HexColumnOfByte(14), 5}}));
    QCOMPARE(form.View().LaidOutPane(Pane::Char)->Tinted().size(), size_t(3));

    // Edits are compared as they stand: the first run typed back to the
    // reference's bytes is gone, and undo brings it back.
    form.View().Nav().MoveToByte(20);
    const unsigned char original = static_cast<unsigned char>(Base()[20]);
    QVERIFY(form.Doc().WriteBytes(&original, 1));
    form.View().Nav().MoveToByte(2);
    // TopLine 0 keeps all rows on the page, so the tint count reflects the whole file.
    QCOMPARE(form.Ed().TopLine, 0);
    QCOMPARE(hex->Tinted().size(), size_t(2));
    // From byte 2, the run at 20 is now gone, so F6 lands on 62-63.
    key(Qt::Key_F6);
    QCOMPARE(SelectionOf(form), (ByteRange{62, 63}));
    // Undo restores the flipped byte, so F6 from 2 stops at 20 again.
    form.Doc().Undo();
    form.View().Nav().MoveToByte(2);
    key(Qt::Key_F6);
    QCOMPARE(SelectionOf(form), (ByteRange{20, 20}));

    // Ending the comparison hides the label, clears every tint and disables the difference
    // actions.
    form.Action("ASearchEndComparison")->trigger();
    QVERIFY(!form.Comparer().Comparing());
    QVERIFY(label->isHidden());
    QVERIFY(hex->Tinted().empty());
    QVERIFY(!form.Action("ASearchNextDifference")->isEnabled());
  }

  // The reference's extra bytes are one run, reached at the append position;
  // the document's own file on disk shows the unsaved changes.
  void longerReferenceAndTheOwnFile() {
    ScriptedDialogs dialogs;
    const std::string doc = Make("own.bin", Base());
    TFormMain form(doc);
    // The reference is 67 bytes, so its last 3 bytes have no counterpart in the document.
    QVERIFY(form.Comparer().CompareWith(Make("longer.bin", Base() + "xyz")));
    QVERIFY(form.Comparer().NextDifference());
    // The stop is the append position, 64*2, and there is no byte there to select.
    QCOMPARE(form.Doc().Cursor(), 64 * 2);
    QVERIFY(!SelectionOf(form));
    // Comparing with its own file shows the unsaved edit at 10 as the only difference.
    QVERIFY(form.Comparer().CompareWith(doc));
    form.View().Nav().MoveToByte(10);
    const unsigned char x = 0xAA;
    QVERIFY(form.Doc().WriteBytes(&x, 1));
    form.View().Nav().MoveToByte(0);
    QVERIFY(form.Comparer().NextDifference());
    QCOMPARE(SelectionOf(form), (ByteRange{10, 10}));
    // The write overwrote a byte instead of inserting one, so the document is still 64 bytes.
    QCOMPARE(std::string(DocumentBytes(form.Ed())).size(), size_t(64));
  }

  // The file is 3<<20 = 3145728 bytes, and a 'b' sits at every multiple of 1000: 3146 positions.
  // Byte 1 joins the run at 0, and the 4 extra reference bytes form one run. That gives 3146+1+4 =
  // 3151 bytes and 3146+1 = 3147 runs, printed with thousands separators.
  void countWithThousandsAndCancel() {
    ScriptedDialogs dialogs;
    std::string bytes(3 << 20, 'a'), other = bytes;
    for (size_t at = 0; at < other.size(); at += 1000)
      other[at] = 'b';
    other[1] = 'b'; // joins the run at 0
    TFormMain form(Make("big.bin", bytes));
    QVERIFY(form.Comparer().CompareWith(Make("other.bin", other + "tail")));
    form.Action("ASearchCountDifferences")->trigger();
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Text, QStringLiteral("相違: 3,151 バイト (3,147 か所)"));

    // Big enough that the count takes more than one slice.
    std::string huge(size_t(96) << 20, 'a');
    TFormMain large(Make("huge.bin", huge));
    // huge.bin was already written, so only huge2.bin gets the differing last byte.
    huge[huge.size() - 1] = 'b';
    QVERIFY(large.Comparer().CompareWith(Make("huge2.bin", huge)));
    // A delay of 0 shows the progress dialog at once. The zero-time timer then runs inside its
    // modal loop and cancels it.
    SetSearchProgressDelayMs(0);
    QTimer::singleShot(0, [] {
      auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
      QVERIFY(progress);
      QCOMPARE(progress->labelText(), QStringLiteral("相違を数えています..."));
      QCOMPARE(progress->windowTitle(), QStringLiteral("相違の数"));
      progress->cancel();
    });
    // A cancelled count returns false and adds no box, so Boxes still holds only the first count's
    // result. A delay of -1 resets the progress delay afterwards.
    QVERIFY(!large.Comparer().CountDifferences());
    SetSearchProgressDelayMs(-1);
    QCOMPARE(dialogs.Boxes.size(), 1);
  }

  // Read again after the question when it changed; No ends the comparison.
  void referenceChangedOnDisk() {
    ScriptedDialogs dialogs;
    const std::string ref = Make("moving.bin", Base());
    TFormMain form(Make("doc2.bin", Flipped(Base(), {30})));
    QVERIFY(form.Comparer().CompareWith(ref));
    // The rewrite makes byte 40 differ from Base, while the document differs only at 30.
    Make("moving.bin", Flipped(Base(), {40})); // now 30 and 40 differ
    dialogs.Answers = {Answer::Yes};
    form.View().Nav().MoveToByte(35);
    // Only after reloading is there a difference past 35, so a selection at 40 proves that the Yes
    // answer reread the file.
    QVERIFY(form.Comparer().NextDifference());
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Kind, BoxKind::Confirmation);
    QCOMPARE(dialogs.Boxes[0].Buttons, BoxButtons::YesNo);
    QCOMPARE(dialogs.Boxes[0].Text, "比較先のファイル " + Name(ref) + " は変更されました。読み込み直しますか？");
    QCOMPARE(SelectionOf(form), (ByteRange{40, 40}));
    // The file is changed once more. Answering No ends the comparison, and the step itself fails.
    Make("moving.bin", Base() + "more");
    dialogs.Answers = {Answer::No};
    QVERIFY(!form.Comparer().PreviousDifference());
    QCOMPARE(dialogs.Boxes.size(), 2);
    QVERIFY(!form.Comparer().Comparing());
  }

  // The open errors' boxes; opening, closing and a new document end it.
  void refusedReferencesAndTheEnd() {
    ScriptedDialogs dialogs;
    TFormMain form(Make("doc3.bin", Base()));
    const std::string fifo = Dir.filePath(QStringLiteral("pipe")).toStdString();
    mkfifo(fifo.c_str(), 0600);
    for (const std::string& name : {Dir.path().toStdString(), fifo, Dir.filePath("missing").toStdString()}) {
      const qsizetype before = dialogs.Boxes.size();
      QVERIFY(!form.Comparer().CompareWith(name));
      QCOMPARE(dialogs.Boxes.size(), before + 1);
      QCOMPARE(dialogs.Boxes.last().Kind, BoxKind::Error);
      QCOMPARE(dialogs.Boxes.last().Text, "ファイル " + Name(name) + " は開けません");
    }
    QVERIFY(!form.Comparer().Comparing());
    QVERIFY(form.Comparer().CompareWith(Make("ref3.bin", Base())));
    // Closing the file or opening another one ends a running comparison.
    QVERIFY(form.Files().CloseFile());
    QVERIFY(!form.Comparer().Comparing());
    QVERIFY(form.Comparer().CompareWith(Make("ref3.bin", Base())));
    QVERIFY(form.Files().OpenFile(Make("doc4.bin", Base())));
    QVERIFY(!form.Comparer().Comparing());
  }

  void bookmarksKeysFramesAndWrap() {
    ScriptedDialogs dialogs;
    const std::string path = Make("marks.bin", Base());
    TFormMain form(path);
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    TextPane* hex = form.View().LaidOutPane(Pane::Data);
    // Marks are set at 40 and then at 5, so the cursor ends at 5.
    for (int64_t at : {40, 5}) {
      form.View().Nav().MoveToByte(at);
      QTest::keyClick(hex, Qt::Key_B, Qt::ControlModifier);
    }
    // Byte 5 is row 0, column of byte 5, and byte 40 is row 2, column of byte 8 (40 = 32+8). Each
    // frame spans one hex pair.
    QCOMPARE(hex->Framed(), (CharRuns{{HexColumnOfByte(5), 2}, {2 * HexRowStride + HexColumnOfByte(8), 2}}));
    QCOMPARE(form.View().LaidOutPane(Pane::Char)->Framed().size(), size_t(2));
    QTest::keyClick(hex, Qt::Key_F2);
    QCOMPARE(form.Doc().Cursor(), 40 * 2);
    // From 40 there is no later mark, so F2 wraps to 5 and says so in the status bar. Shift+F2
    // from 5 wraps back to 40.
    QTest::keyClick(hex, Qt::Key_F2);
    QCOMPARE(form.Doc().Cursor(), 5 * 2);
    QCOMPARE(form.statusBar()->currentMessage(), QStringLiteral("最後のブックマークの次は最初のブックマークです"));
    QTest::keyClick(hex, Qt::Key_F2, Qt::ShiftModifier);
    QCOMPARE(form.Doc().Cursor(), 40 * 2);
    QCOMPARE(form.statusBar()->currentMessage(), QStringLiteral("最初のブックマークの前は最後のブックマークです"));
    // Off again with Ctrl+B.
    QTest::keyClick(hex, Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(form.BookmarkKeeper().Marks().Count(), 1);
    // The page follows the view: from line 2 on, the mark at 5 is not on it.
    QCOMPARE(form.Ed().TopLine, 2);
    QVERIFY(hex->Framed().empty());
    QTest::keyClick(hex, Qt::Key_F2);
    QCOMPARE(form.Ed().TopLine, 0);
    QCOMPARE(hex->Framed(), (CharRuns{{HexColumnOfByte(5), 2}}));
  }

  // The tints and frames land on their cells in the window's own painting:
  // a differing byte's first cell takes the tint and the blank before it
  // keeps the pane's colour; a bookmark's cells are outlined, with nothing
  // outside the outline. In both panes.
  void marksAreDrawnOnTheirCells() {
    ScriptedDialogs dialogs;
    TFormMain form(Make("drawn.bin", Flipped(Base(), {20})));
    QVERIFY(form.Comparer().CompareWith(Make("drawn-ref.bin", Base())));
    form.View().Nav().MoveToByte(37);
    form.BookmarkKeeper().ToggleAtCursor();
    form.View().Nav().MoveToByte(0);
    const int cw = form.Ed().CharWidth, ch = form.Ed().CharHeight;
    const struct {
      Pane Which;
      int Column20, Column37, Stride;
    } panes[] = {{Pane::Data, HexColumnOfByte(4), HexColumnOfByte(5), HexRowStride},
                 {Pane::Char, CharColumnOfByte(4), CharColumnOfByte(5), CharRowStride}};
    for (const auto& pane : panes) {
      // The whole window, so that the pane paints at its place in it.
      TextPane* view = form.View().LaidOutPane(pane.Which);
      // The whole window is grabbed, and the pixels are then read at the pane's place in it.
      const QImage shot = form.grab().toImage();
      const QColor base = view->palette().color(QPalette::Base);
      // at() maps a cell plus a pixel offset from the viewport to window coordinates. It then
      // scales by the device pixel ratio, because the grab's pixels are physical.
      const auto at = [&](int column, int row, int dx, int dy) {
        const QPoint point =
            view->viewport()->mapTo(&form, QPoint(TextMarginPx + column * cw + dx, TextMarginPx + row * ch + dy));
        return shot.pixelColor(point * shot.devicePixelRatio());
      };
      QCOMPARE(at(pane.Column20, 1, 0, 0), TextPane::TintColour());
      QCOMPARE(at(pane.Column20 - 1, 1, 0, 0), base);
      // One pixel right of the cell's corner lies on the top edge, and half a cell down lies on
      // the left edge. One pixel left of the corner, and one above the top edge, must keep the
      // base colour.
      QCOMPARE(at(pane.Column37, 2, 1, 0), TextPane::FrameColour());      // the top edge
      QCOMPARE(at(pane.Column37, 2, 0, ch / 2), TextPane::FrameColour()); // the left edge
      QCOMPARE(at(pane.Column37, 2, -1, 0), base);
      QCOMPARE(at(pane.Column37, 2, 1, -1), base);
    }
  }

  // Kept for the file between windows; a file that shrank loses the marks
  // past its end, with a notice; a damaged kept file starts afresh.
  void keptBetweenWindows() {
    ScriptedDialogs dialogs;
    const std::string path = Make("kept.bin", Base());
    {
      TFormMain form(path);
      QCoreApplication::processEvents();
      form.BookmarkKeeper().Marks().Set(3, "three");
      form.BookmarkKeeper().Marks().Set(60);
      form.View().Nav().MoveToByte(10);
      form.BookmarkKeeper().ToggleAtCursor();
      // An insert before them moves them, and that is what is kept.
      form.View().Nav().MoveToByte(0);
      form.Doc().ToggleInsertMode();
      QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_A);
    }
    {
      TFormMain form(path);
      QCoreApplication::processEvents();
      // Each kept mark moved up by one because of the insert.
      const std::vector<Bookmark> expected{{4, "three"}, {11, ""}, {61, ""}};
      QCOMPARE(form.BookmarkKeeper().Marks().All(), expected);
      QVERIFY(!form.Notices().IsShown());
    }
    // Cut to 20 bytes, the file keeps the marks at 4 and 11 and loses the one at 61, which the
    // notice reports.
    Make("kept.bin", Base().substr(0, 20));
    {
      TFormMain form(path);
      QCoreApplication::processEvents();
      QCOMPARE(form.BookmarkKeeper().Marks().Count(), 2);
      QVERIFY(form.Notices().IsShown());
      QCOMPARE(form.Notices().WholeText(),
               "ファイル " + Name(path) + " が短くなったため、終わりより後にあったブックマーク 1 個を削除しました。");
    }
    // The file gets its full length back, and the kept bookmark file is overwritten with content
    // that the loader must reject.
    Make("kept.bin", Base());
    const QString kept = State.Path() + "/bookmarks";
    QFile file(kept);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("kelvane-bookmarks 1\nF 9999\n");
    file.close();
    {
      TFormMain form(path);
      QCoreApplication::processEvents();
      // The window still opens, with no marks and a notice that names "bookmarks.stale".
      QVERIFY(form.isVisible());
      QVERIFY(form.BookmarkKeeper().Marks().Empty());
      QVERIFY(form.Notices().IsShown());
      QVERIFY(form.Notices().WholeText().contains(QStringLiteral("bookmarks.stale")));
    }
  }

  void theListDialog() {
    ScriptedDialogs dialogs;
    TFormMain form(Make("list.bin", Base()));
    QCoreApplication::processEvents();
    // Marks are set at 2, 17 and 33, so row 1 is the mark at 17.
    for (int64_t at : {2, 17, 33})
      form.BookmarkKeeper().Marks().Set(at);
    QTimer::singleShot(0, [&] {
      auto* dialog = dynamic_cast<BookmarkListDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      // After 5 seconds the dialog is closed with -1, so a stuck check cannot hang the run.
      QTimer::singleShot(5000, dialog, [dialog] { dialog->done(-1); });
      QTableWidget* table = dialog->Table();
      QCOMPARE(table->rowCount(), 3);
      // 17 is 0x11. The bytes there are 17*3+1 = 52, 55 and 58, which are 34 37 3A in hex.
      QCOMPARE(table->item(1, 0)->text(), QStringLiteral("0000:0011"));
      QCOMPARE(table->item(1, 2)->text().left(8), QStringLiteral("34 37 3A"));
      table->item(1, 1)->setText(QStringLiteral("名前"));
      table->setCurrentCell(0, 1);
      // Delete on row 0 removes the mark at 2, which makes the mark at 33 row 1.
      QTest::keyClick(table, Qt::Key_Delete);
      QCOMPARE(table->rowCount(), 2);
      table->setCurrentCell(1, 1);
      QTest::keyClick(table, Qt::Key_Return); // goes to 33 and closes
    });
    // Return on that row goes to 33 and closes the dialog, keeping the new name for 17.
    QVERIFY(form.BookmarkKeeper().ListWithDialog());
    QCOMPARE(form.Doc().Cursor(), 33 * 2);
    const std::vector<Bookmark> expected{{17, "名前"}, {33, ""}};
    QCOMPARE(form.BookmarkKeeper().Marks().All(), expected);
  }
};

// A full Application object is created, because these tests open windows, paint and send keys.
int main(int argc, char** argv) {
  Application app(argc, argv);
  CompareBookmarksTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "CompareBookmarksTest.moc"
