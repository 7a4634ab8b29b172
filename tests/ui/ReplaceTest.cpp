// Replace and Replace All through the window: Ctrl+H, the dialog's buttons,
// the boxes, one undo step each, a cancelled Replace All.
#include "Application.h"
#include "FindCommands.h"
#include "HexView.h"
#include "Main.h"
#include "PrivateStateFolder.h"
#include "ScriptedDialogs.h"
#include "SlicedRun.h"
#include "TextPane.h"
#include "WindowTestFiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>

namespace {

// Acts on the dialog once it is up; a failed check still closes it.
void WhenUp(const std::function<void(QDialog*)>& act) {
  // Deferred by a zero timer so the act runs inside the modal dialog's own event loop; called at
  // once, it would find no active modal widget, because the caller opens the dialog only after
  // WhenUp returns.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      // QFAIL records the failure and leaves this lambda only; with no dialog there is nothing for
      // act to work on.
      QFAIL("no dialog came up");
      return;
    }
    // The guard is tied to the dialog, so it does nothing once the dialog is gone; if a failed
    // check inside act returns early, done(-1) still ends the dialog's loop and the test does not
    // hang.
    QTimer::singleShot(5000, dialog, [dialog] { dialog->done(-1); });
    act(dialog);
  });
}

// Sets the mode first, then both edit texts; the object names Hex, Text, Pattern and Replacement
// must match the dialog's widgets, or findChild returns null.
void Fill(QDialog* dialog, const char* pattern, const char* replacement, bool hex = true) {
  dialog->findChild<QRadioButton*>(QLatin1String(hex ? "Hex" : "Text"))->setChecked(true);
  dialog->findChild<QComboBox*>(QStringLiteral("Pattern"))->setEditText(QString::fromUtf8(pattern));
  dialog->findChild<QComboBox*>(QStringLiteral("Replacement"))->setEditText(QString::fromUtf8(replacement));
}

void Click(QDialog* dialog, const char* button) {
  // A real mouse click at the button's centre, so the dialog's clicked handlers run as for a user.
  QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

} // namespace

class ReplaceTest : public QObject {
  Q_OBJECT

  PrivateStateFolder State;
  // Holds every file the slots make, for the whole run.
  QTemporaryDir Dir;

  std::string Make(const char* name, const std::string& bytes) { return MakeScratchFile(Dir, name, bytes); }

  // 64 bytes with DE AD xx EF at 8, 30 and 50.
  static std::string ThreeHits() {
    std::string bytes(64, '\x11');
    for (size_t at : {8u, 30u, 50u}) {
      bytes[at] = '\xDE';
      bytes[at + 1] = '\xAD';
      bytes[at + 2] = char(at);
      bytes[at + 3] = '\xEF';
    }
    return bytes;
  }

private slots:
  // Points QStandardPaths at its test locations for the whole run.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init() { State.Renew(); }

  void menuAndKey() {
    ScriptedDialogs dialogs;
    TFormMain form;
    QAction* replace = form.Action("ASearchReplace");
    QVERIFY(replace);
    QCOMPARE(replace->text(), QStringLiteral("置換(&R)..."));
    QCOMPARE(replace->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    auto* search = form.menuBar()->findChild<QMenu*>(QStringLiteral("SearchMenu"));
    const QList<QAction*> items = search->actions();
    QCOMPARE(items.indexOf(replace), items.indexOf(form.Action("ASearchPrevious")) + 1);
    // On a fresh, empty document Replace is off, as Save is; one typed hex digit turns it on.
    QVERIFY(!replace->isEnabled()); // with Save
    QTest::keyClicks(form.View().LaidOutPane(Pane::Data), QStringLiteral("A"));
    QVERIFY(replace->isEnabled());
  }

  // Ctrl+H; 置換 with no hit selected finds one, 置換 again replaces it
  // and selects the next; すべて置換 takes the rest and says how many; each
  // is one undo step.
  void replaceTwiceThenAll() {
    ScriptedDialogs dialogs;
    const std::string original = ThreeHits();
    TFormMain form(Make("hits.bin", original));
    QVERIFY(QTest::qWaitForWindowActive(&form));
    std::string afterOne = original;
    // Each replacement turns 4 bytes into 2, so later hits move 2 nearer per replacement: the hit
    // at 30 is at 28 after one, and the one at 50 is at 46 after two.
    afterOne.replace(8, 4, "\x01\x02", 2);
    std::string afterAll = afterOne;
    afterAll.replace(28, 4, "\x01\x02", 2).replace(46, 4, "\x01\x02", 2);
    WhenUp([&](QDialog* dialog) {
      QCOMPARE(dialog->windowTitle(), QStringLiteral("置換"));
      const QStringList captions = {QStringLiteral("次を検索(&F)"), QStringLiteral("置換(&R)"),
                                    QStringLiteral("すべて置換(&A)"), QStringLiteral("閉じる")};
      int i = 0;
      for (const char* name : {"FindNext", "Replace", "ReplaceAll", "Close"})
        QCOMPARE(dialog->findChild<QPushButton*>(QLatin1String(name))->text(), captions[i++]);
      QVERIFY(dialog->findChild<QPushButton*>(QStringLiteral("FindNext"))->isDefault());
      Fill(dialog, "de ad ?? ef", "01 02");
      Click(dialog, "Replace"); // nothing selected: finds
      // The first 置換 only selects the hit, given as first and last byte, and writes nothing.
      QCOMPARE(form.Doc().Selection(), (ByteRange{8, 11}));
      QCOMPARE(DocumentBytes(form.Ed()), original);
      Click(dialog, "Replace");
      QCOMPARE(DocumentBytes(form.Ed()), afterOne);
      QCOMPARE(form.Doc().Selection(), (ByteRange{28, 31})); // the next, two bytes nearer
      // The cursor counts hex digits, two per byte: 2 * 28 = 56 is the first digit of the selected
      // hit.
      QCOMPARE(form.Doc().Cursor(), 2 * 28);
      Click(dialog, "ReplaceAll");
      QCOMPARE(DocumentBytes(form.Ed()), afterAll);
      QVERIFY(dialog->isVisible());
      Click(dialog, "Close");
    });
    // Opens the dialog modally; WhenUp's act runs within it, and this call returns only after
    // Close.
    QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_H, Qt::ControlModifier);
    // Only すべて置換 reports with a box; the single replacements show none.
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Kind, BoxKind::Information);
    QCOMPARE(dialogs.Boxes[0].Text, QStringLiteral("2 個の箇所を置換しました。"));
    form.activateWindow(); // back from the dialog
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Replace All undoes as one step, the single Replace as a second; the first 置換, which only
    // found, left no step, so two undos give back the saved bytes.
    QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(DocumentBytes(form.Ed()), afterOne);
    QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(DocumentBytes(form.Ed()), original);
    QVERIFY(!form.Doc().Modified());
  }

  // Each error box starts with the field it is about; a pattern that never occurs is information,
  // not an error.
  void boxesNameTheField_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("box");
    QTest::newRow("pattern") << "DE X"
                             << "00" << int(BoxKind::Error)
                             << "検索する文字列: 16進数の検索文字列に「X」は使えません。使えるのは 0～9、A～F、?? "
                                "と空白です。";
    QTest::newRow("replacement") << "DE"
                                 << "0 1 2" << int(BoxKind::Error)
                                 << "置換後の文字列: 16進数の桁数が奇数です。1バイトは2桁で入力してください。";
    QTest::newRow("wildcard") << "DE"
                              << "?? 01" << int(BoxKind::Error)
                              << "置換後の文字列: 置換後の文字列に ?? は使えません。書き込むバイトを16進数で入力してく"
                                 "ださい。";
    QTest::newRow("no hit") << "DE DE"
                            << "00" << int(BoxKind::Information) << "「DE DE」は見つかりません。";
  }
  void boxesNameTheField() {
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    QFETCH(int, kind);
    QFETCH(QString, box);
    ScriptedDialogs dialogs;
    const std::string original = ThreeHits();
    TFormMain form(Make("hits.bin", original));
    WhenUp([&](QDialog* dialog) {
      Fill(dialog, pattern.toUtf8().constData(), replacement.toUtf8().constData());
      Click(dialog, "ReplaceAll");
      // Closes the dialog so that ReplaceWithDialog returns to the checks.
      dialog->reject();
    });
    // Opens the same dialog that Ctrl+H does, called directly.
    form.Finder().ReplaceWithDialog();
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(int(dialogs.Boxes[0].Kind), kind);
    QCOMPARE(dialogs.Boxes[0].Text, box);
    // A refused or hitless すべて置換 changes no byte and leaves no undo step.
    QCOMPARE(DocumentBytes(form.Ed()), original);
    QVERIFY(!form.Action("AEditUndo")->isEnabled());
  }

  // Text in the chosen encoding; an empty replacement deletes the hits.
  void textAndDeletion() {
    ScriptedDialogs dialogs;
    TFormMain form(Make("text.bin", "abcABCabc"));
    WhenUp([&](QDialog* dialog) {
      // Text mode with 大文字小文字 ignored: abc, ABC and abc all match, and the empty replacement
      // removes all nine bytes.
      Fill(dialog, "abc", "", false);
      dialog->findChild<QCheckBox*>(QStringLiteral("IgnoreCase"))->setChecked(true);
      Click(dialog, "ReplaceAll");
      dialog->reject();
    });
    form.Finder().ReplaceWithDialog();
    QCOMPARE(DocumentBytes(form.Ed()), std::string());
    QCOMPARE(dialogs.Boxes[0].Text, QStringLiteral("3 個の箇所を置換しました。"));
  }

  // Cancel during a long Replace All leaves every byte.
  // A selection as long as the pattern that is no hit is never replaced:
  // 置換 finds the next hit instead.
  void aSelectionThatIsNoHitIsNotReplaced() {
    ScriptedDialogs dialogs;
    const std::string original = ThreeHits();
    TFormMain form(Make("nohit.bin", original));
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Selects bytes 0 to 3, as long as the pattern but 11 11 11 11, so no hit.
    form.View().Nav().SelectBytes(0, 3);
    WhenUp([&](QDialog* dialog) {
      Fill(dialog, "de ad ?? ef", "01 02");
      Click(dialog, "Replace");
      QCOMPARE(DocumentBytes(form.Ed()), original);
      QCOMPARE(form.Doc().Selection(), (ByteRange{8, 11}));
      Click(dialog, "Close");
    });
    QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_H, Qt::ControlModifier);
    QVERIFY(!form.Doc().Modified());
  }

  void cancellingAReplaceAll() {
    ScriptedDialogs dialogs;
    // 192 MiB of A with a B at every sixteenth byte from 15: runs of A are at most 15 long, so the
    // 17-byte pattern never occurs and the search must read the whole file, long enough for the
    // progress dialog to show.
    std::string bytes(size_t(192) << 20, 'A');
    for (size_t at = 15; at < bytes.size(); at += 16)
      bytes[at] = 'B';
    TFormMain form(Make("long.bin", bytes));
    // Frees the test's copy; the document keeps its own bytes.
    bytes.clear();
    SetSearchProgressDelayMs(0);
    // Cancels as soon as the progress dialog is the active modal widget.
    QTimer::singleShot(0, [] {
      auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
      QVERIFY(progress);
      progress->cancel();
    });
    FindRequest request{QStringLiteral("41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41"), true, TextEncoding::Utf8,
                        false, QStringLiteral("00")};
    // A cancelled Replace All returns false, writes nothing and shows no box, not even the one for
    // a pattern not found.
    QVERIFY(!form.Finder().ReplaceAll(request));
    SetSearchProgressDelayMs(-1);
    QVERIFY(!form.Doc().Modified());
    QVERIFY(!form.Action("AEditUndo")->isEnabled());
    QVERIFY(dialogs.Boxes.isEmpty());
  }
};

// The application object must exist before any widget the test makes.
int main(int argc, char** argv) {
  Application app(argc, argv);
  ReplaceTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ReplaceTest.moc"
