// The tools on a range through the window: the ツール menu and its keys,
// the hashes dialog's Copy, Ctrl+C and 照合 field, Fill as one undo step,
// Find all's list, going to a hit and going stale, and the statistics.
#include "RangeTools.h"
#include "Application.h"
#include "HexView.h"
#include "Main.h"
#include "PrivateStateFolder.h"
#include "RangeToolWindows.h"
#include "ScriptedDialogs.h"
#include "SlicedRun.h"
#include "TextPane.h"
#include "WindowTestFiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

namespace {

// Acts on the dialog once it is up; a failed check still closes it.
void WhenUp(const std::function<void(QDialog*)>& act) {
  // The zero-delay timer fires once an event loop runs, which is the modal loop of the dialog
  // opened by the caller's next call, so the dialog is up by then.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      QFAIL("no dialog came up");
      return;
    }
    // This timer is parented to the dialog, so it dies with it. If act stops early on a failed
    // check, the timer still ends the dialog after five seconds, so the test is not left stuck in
    // its modal loop.
    QTimer::singleShot(5000, dialog, [dialog] { dialog->done(-1); });
    act(dialog);
  });
}

// Cancels the progress box as soon as it shows.
void CancelProgress() {
  // The timer has no parent; it deletes itself once it has cancelled a progress box.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll] {
    if (auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) {
      progress->cancel();
      poll->deleteLater();
    }
  });
  // It polls every 5 ms for a modal progress dialog, since the code under test decides when that
  // dialog appears.
  poll->start(5);
}

} // namespace

// Drives the range tools through a real window. Each slot opens its own file in Dir, and init
// gives each slot a fresh state folder.
class RangeToolsTest : public QObject {
  Q_OBJECT

  PrivateStateFolder State;
  QTemporaryDir Dir;

  // Writes the bytes to a file of that name inside Dir and returns its path for TFormMain.
  std::string Make(const char* name, const std::string& bytes) { return MakeScratchFile(Dir, name, bytes); }

private slots:
  // Qt's test mode points the standard locations at test folders, so any settings the window
  // writes stay out of the user's own.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init() { State.Renew(); }

  void menusAndKeys() {
    ScriptedDialogs dialogs;
    TFormMain form(Make("a.bin", "0123456789"));
    const QList<QAction*> menus = form.menuBar()->actions();
    auto* search = form.menuBar()->findChild<QMenu*>(QStringLiteral("SearchMenu"));
    auto* tools = form.menuBar()->findChild<QMenu*>(QStringLiteral("ToolsMenu"));
    QVERIFY(tools);
    QCOMPARE(tools->title(), QStringLiteral("ツール(&T)"));
    // After 検索 and its neighbour ブックマーク.
    QCOMPARE(menus.indexOf(tools->menuAction()), menus.indexOf(search->menuAction()) + 2);
    QCOMPARE(tools->actions(), (QList<QAction*>{form.Action("AToolsHashes"), form.Action("AToolsStatistics")}));
    QCOMPARE(form.Action("AToolsHashes")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    QCOMPARE(form.Action("ASearchFindAll")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    const QList<QAction*> searchItems = search->actions();
    // Find all must sit directly after Replace in the search menu.
    QCOMPARE(searchItems.indexOf(form.Action("ASearchFindAll")),
             searchItems.indexOf(form.Action("ASearchReplace")) + 1);
    auto* edit = form.menuBar()->findChild<QMenu*>(QStringLiteral("EditMenu"));
    QVERIFY(edit->actions().contains(form.Action("AEditFill")));
    // The menu bar's access keys stay distinct.
    QSet<QChar> keys;
    // Each top menu title must contain an ampersand, and the letter after it, in upper case, must
    // not repeat. The title is shown on failure.
    for (QAction* menu : menus) {
      const qsizetype amp = menu->text().indexOf(QLatin1Char('&'));
      QVERIFY(amp >= 0);
      const QChar key = menu->text().at(amp + 1).toUpper();
      QVERIFY2(!keys.contains(key), qPrintable(menu->text()));
      keys.insert(key);
    }
    // Fill is on with a selection only.
    QVERIFY(!form.Action("AEditFill")->isEnabled());
    // Shift+Right selects a byte and plain Right drops the selection, which turns Fill on and then
    // off.
    QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_Right, Qt::ShiftModifier);
    QVERIFY(form.Action("AEditFill")->isEnabled());
    QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_Right);
    QVERIFY(!form.Action("AEditFill")->isEnabled());
  }

  // Ctrl+Shift+H on a selection: its address and length, every value,
  // コピー's lines, Ctrl+C's one value, and the 照合 field.
  void hashesOfASelection() {
    ScriptedDialogs dialogs;
    TFormMain form(Make("abc.bin", "xabcx"));
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Bytes 1 to 3 inclusive of "xabcx" are "abc", so the range label reports address 1 and length
    // 3.
    form.View().Nav().SelectBytes(1, 3);
    QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    HashesDialog* hashes = form.Tools().Hashes();
    QVERIFY(hashes);
    QCOMPARE(hashes->findChild<QLabel*>(QStringLiteral("Range"))->text(),
             QStringLiteral("先頭アドレス: 0000:0001　長さ: 3 バイト"));
    // Copy puts one line per value on the clipboard, each ending in a newline, so 8 newlines means
    // eight values, with CRC-32 first.
    hashes->findChild<QPushButton*>(QStringLiteral("Copy"))->click();
    const QString lines = QApplication::clipboard()->text();
    QVERIFY2(lines.startsWith(QStringLiteral("CRC-32: 352441c2\nAdler-32: 024d0127\nMD5: "
                                             "900150983cd24fb0d6963f7d28e17f72\n")),
             qPrintable(lines));
    QVERIFY(
        lines.contains(QStringLiteral("SHA-256: ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\n")));
    QCOMPARE(lines.count(QLatin1Char('\n')), 8);
    // Row 4 is the SHA-256 row, as its Ctrl+C value shows; Ctrl+C copies only the current row's
    // value.
    QTreeWidget* rows = hashes->Table();
    hashes->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(hashes));
    rows->setFocus();
    rows->setCurrentItem(rows->topLevelItem(4));
    QTest::keyClick(rows, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    // Spaces and upper case are accepted. A match marks that row in column 2 and leaves the result
    // label empty.
    hashes->VerifyField()->setText(
        QStringLiteral(" BA7816BF 8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD "));
    QCOMPARE(rows->topLevelItem(4)->text(2), QStringLiteral("一致"));
    QCOMPARE(rows->topLevelItem(0)->text(2), QString());
    QCOMPARE(hashes->VerifyResult()->text(), QString());
    // A value that matches no row clears every mark and says so in the result label. The CRC-32 in
    // upper case then matches row 0.
    hashes->VerifyField()->setText(QStringLiteral("352441c3"));
    QCOMPARE(rows->topLevelItem(4)->text(2), QString());
    QCOMPARE(hashes->VerifyResult()->text(), QStringLiteral("一致なし"));
    hashes->VerifyField()->setText(QStringLiteral("352441C2"));
    QCOMPARE(rows->topLevelItem(0)->text(2), QStringLiteral("一致"));
    QVERIFY(dialogs.Boxes.isEmpty());
  }

  void cancellingTheHashes() {
    ScriptedDialogs dialogs;
    // 256 MiB gives the hashing enough time for the progress box to appear and be cancelled.
    TFormMain form(Make("long.bin", std::string(size_t(256) << 20, 'q')));
    // A zero delay makes the progress box show at once; the delay is set back to -1 before the
    // checks.
    SetSearchProgressDelayMs(0);
    CancelProgress();
    // A cancelled run returns false and keeps no dialog.
    QVERIFY(!form.Tools().ShowHashes());
    SetSearchProgressDelayMs(-1);
    QVERIFY(!form.Tools().Hashes());
  }

  // A pattern longer than the selection is cut; a wrong one says why and
  // leaves the dialog open; one undo puts every byte back.
  void fillThroughTheDialog() {
    ScriptedDialogs dialogs;
    const std::string original = "0123456789";
    TFormMain form(Make("fill.bin", original));
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Bytes 2 to 6 inclusive, five bytes.
    form.View().Nav().SelectBytes(2, 6);
    WhenUp([&](QDialog* dialog) {
      QCOMPARE(dialog->windowTitle(), QStringLiteral("選択範囲を埋める"));
      auto* pattern = dialog->findChild<QLineEdit*>(QStringLiteral("Pattern"));
      // "GG" is not hex, so the click brings up the box and the dialog stays open for another try.
      pattern->setText(QStringLiteral("GG"));
      dialog->findChild<QPushButton*>(QStringLiteral("OK"))->click();
      QVERIFY(dialog->isVisible());
      // Seven bytes go into a five-byte range. Only ABCDE are written, so 0123456789 becomes
      // 01ABCDE789.
      pattern->setText(QStringLiteral("41 42 43 44 45 46 47"));
      dialog->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    // Triggering Fill opens the modal dialog that WhenUp acts on. This call returns once that
    // dialog closes.
    form.Action("AEditFill")->trigger();
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Text, QStringLiteral("16進数を2桁ずつ入力してください (例: FF、DE AD BE EF)。"));
    QCOMPARE(DocumentBytes(form.Ed()), std::string("01ABCDE789"));
    form.View().Nav().SelectBytes(0, 9);
    // Fill can also be called directly. 0x2A is the byte '*', written here to all ten bytes.
    QVERIFY(form.Tools().Fill({QStringLiteral("0x2A"), FillPatternKind::ByteValue}));
    QCOMPARE(DocumentBytes(form.Ed()), std::string(10, '*'));
    // 300 does not fit in a byte, so the fill is refused with a box and the bytes stay as they
    // were.
    QVERIFY(!form.Tools().Fill({QStringLiteral("300"), FillPatternKind::ByteValue}));
    QCOMPARE(dialogs.Boxes.last().Text,
             QStringLiteral("0 から 255 までの数値を入力してください (16進数は 0x を付けて: 0xFF)。"));
    // Each fill is one undo step. The first undo brings back the dialog's result, and the second
    // brings back the original, which no longer counts as modified.
    form.Action("AEditUndo")->trigger();
    QCOMPARE(DocumentBytes(form.Ed()), std::string("01ABCDE789"));
    form.Action("AEditUndo")->trigger();
    QCOMPARE(DocumentBytes(form.Ed()), original);
    QVERIFY(!form.Doc().Modified());
  }

  // Overlapping hits, each row's address and bytes, Enter on a row, and
  // an edit making the list old.
  void findAllListsAndGoes() {
    ScriptedDialogs dialogs;
    std::string bytes(40, '.');
    // AAAA at offsets 20 to 23.
    bytes.replace(20, 4, "AAAA");
    TFormMain form(Make("hits.bin", bytes));
    QVERIFY(QTest::qWaitForWindowActive(&form));
    WhenUp([&](QDialog* dialog) {
      QCOMPARE(dialog->windowTitle(), QStringLiteral("すべて検索"));
      dialog->findChild<QRadioButton*>(QStringLiteral("Hex"))->setChecked(true);
      // Hex "41 41" matches overlapping pairs at 20, 21 and 22, which makes three hits.
      dialog->findChild<QComboBox*>(QStringLiteral("Pattern"))->setEditText(QStringLiteral("41 41"));
      dialog->findChild<QPushButton*>(QStringLiteral("FindNext"))->click();
    });
    QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    FindAllWindow* results = form.Tools().Results();
    QVERIFY(results);
    QCOMPARE(results->windowTitle(), QStringLiteral("検索結果"));
    QCOMPARE(results->CountLabel()->text(), QStringLiteral("3 件"));
    const HitsModel& model = results->Model();
    QCOMPARE(model.rowCount(), 3);
    // Row 1 is the hit at 21, which is 0x15.
    QCOMPARE(model.data(model.index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("0000:0015"));
    // Each row shows sixteen bytes around its hit, here offsets 14 to 29, with the hit's own bytes
    // in brackets.
    QCOMPARE(model.data(model.index(1, 1), Qt::DisplayRole).toString(),
             QStringLiteral("2E 2E 2E 2E 2E 2E 41 [41 41] 41 2E 2E 2E 2E 2E 2E"));
    QVERIFY(!results->IsStale());
    results->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(results));
    results->List()->setCurrentIndex(model.index(2, 0));
    // Enter on row 2 goes to the hit at 22 and selects its two bytes, 22 to 23.
    QTest::keyClick(results->List(), Qt::Key_Return);
    QCOMPARE(form.Doc().Selection(), (ByteRange{22, 23}));
    // Typing into the data pane edits the document, which marks the list stale and shows its Stale
    // label.
    QTest::keyClicks(form.View().LaidOutPane(Pane::Data), QStringLiteral("0"));
    QVERIFY(results->IsStale());
    QVERIFY(results->findChild<QLabel*>(QStringLiteral("Stale"))->isVisibleTo(results));
  }

  // A million hits: the count with separators, and a cancel keeps what was found.
  void findAllAMillionAndCancel() {
    ScriptedDialogs dialogs;
    std::string bytes;
    // AB repeated a million times puts 0x41 at every even offset.
    for (int i = 0; i < 1000000; ++i)
      bytes += "AB";
    TFormMain form(Make("million.bin", bytes));
    QVERIFY(form.Tools().FindAll({QStringLiteral("41"), true, TextEncoding::Utf8, false}));
    // The count is shown with thousands separators.
    QCOMPARE(form.Tools().Results()->CountLabel()->text(), QStringLiteral("1,000,000 件"));
    // The last hit, index 999999, is at 2 × 999999 = 1999998.
    QCOMPARE(form.Tools().Results()->Model().HitAt(999999), 1999998);

    // Near-matches everywhere, so the scan checks the whole pattern often.
    std::string slow(size_t(192) << 20, 'A');
    // A B at every sixteenth byte leaves runs of 15 A's. The 17-byte pattern therefore never
    // matches, but it often matches in part.
    for (size_t at = 15; at < slow.size(); at += 16)
      slow[at] = 'B';
    TFormMain big(Make("big.bin", slow));
    // The buffer is no longer needed once it is written to disk.
    slow.clear();
    SetSearchProgressDelayMs(0);
    CancelProgress();
    // A cancelled Find all still returns true, with the hits found so far listed and the count
    // marked as interrupted.
    QVERIFY(big.Tools().FindAll(
        {QStringLiteral("41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41"), true, TextEncoding::Utf8, false}));
    SetSearchProgressDelayMs(-1);
    QVERIFY(big.Tools().Results()->CountLabel()->text().endsWith(QStringLiteral("件 (中断)")));
  }

  void statisticsWindow() {
    ScriptedDialogs dialogs;
    std::string bytes(4096, '\0');
    // char(i) keeps the low eight bits, so bytes 2048 to 4095 run through 0 to 255 eight times,
    // while the first half stays zero.
    for (size_t i = 2048; i < bytes.size(); ++i)
      bytes[i] = char(i);
    TFormMain form(Make("stats.bin", bytes));
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.View().Nav().SelectBytes(2048, 4095); // every value 8 times
    QVERIFY(form.Tools().ShowStatistics());
    StatisticsWindow* stats = form.Tools().Statistics();
    QVERIFY(stats);
    QVERIFY(QTest::qWaitForWindowExposed(stats));
    // With all 256 values appearing equally often, the entropy is the full 8 bits per byte.
    QCOMPARE(stats->EntropyLabel()->text(), QStringLiteral("エントロピー: 8.0000 ビット/バイト"));
    HistogramView* bars = stats->Histogram();
    // This is the middle of the bar for 0x41: (65w + w/2) / 256 for a histogram w pixels wide.
    const int x = (0x41 * bars->width() + bars->width() / 2) / 256;
    QMouseEvent move(QEvent::MouseMove, QPointF(x, bars->height() / 2), bars->mapToGlobal(QPointF(x, 1)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bars, &move);
    // Hovering there reports 0x41 and its count, which is 8.
    QCOMPARE(stats->HoverLabel()->text(), QStringLiteral("値 0x41 (65): 8 回"));
    stats->LogScale()->setChecked(true);
    // The strip's right half is the varied bytes; a click there moves the cursor.
    EntropyStrip* strip = stats->Strip();
    // Three quarters of the way across is inside the right half, the varied bytes 2048 to 4095.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(strip->width() * 3 / 4, strip->height() / 2));
    const int64_t byte = strip->ByteAt(strip->width() * 3 / 4);
    QVERIFY(byte >= 2048 && byte < 4096);
    // The cursor counts nibbles, so byte b puts it at 2b, and the click leaves no selection.
    QCOMPARE(form.Doc().Cursor(), 2 * byte);
    QVERIFY(!form.Doc().Selection());
    const QString png = Dir.filePath(QStringLiteral("stats.png"));
    // ScriptedDialogs answers the save dialog with this file name.
    dialogs.FileNames = {png};
    stats->findChild<QPushButton*>(QStringLiteral("SavePng"))->click();
    QImage saved(png);
    QVERIFY(!saved.isNull());
    QVERIFY(saved.width() > 500);
    QVERIFY(dialogs.Boxes.isEmpty());
  }
};

int main(int argc, char** argv) {
  // The application object must exist before any window the tests build.
  Application app(argc, argv);
  RangeToolsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "RangeToolsTest.moc"
