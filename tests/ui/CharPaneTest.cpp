// The character pane's encodings through the window: the 表示 menu's radio
// items, remembered between runs; the pane painting decoded text in cells;
// a click in the pane putting the cursor on a byte's high nibble.
#include "Application.h"
#include "HexView.h"
#include "Main.h"
#include "PrivateStateFolder.h"
#include "ScriptedDialogs.h"
#include "TextPane.h"
#include "WindowTestFiles.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

class CharPaneTest : public QObject {
  Q_OBJECT

  PrivateStateFolder State;
  QTemporaryDir Dir;

  std::string Make(const char* name, const std::string& bytes) { return MakeScratchFile(Dir, name, bytes); }

  static QAction* Encoding(TFormMain& form, int index) {
    return form.Action(("AViewEncoding" + std::to_string(index)).c_str());
  }

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init() {
    State.Renew();
    QSettings(QStringLiteral("kelvane"), QStringLiteral("kelvane")).remove(QStringLiteral("View/CharEncoding"));
  }

  void menuOffersTheEncodingsAndRemembersTheChoice() {
    ScriptedDialogs dialogs;
    // 日本 in Shift_JIS, then "ab".
    const std::string path = Make("sjis.bin", std::string("\x93\xFA\x96\x7B"
                                                          "ab",
                                                          6));
    {
      TFormMain form(path);
      auto* menu = form.menuBar()->findChild<QMenu*>(QStringLiteral("EncodingMenu"));
      QVERIFY(menu);
      QCOMPARE(menu->title(), QStringLiteral("文字コード(&C)"));
      QStringList names;
      for (QAction* action : menu->actions()) {
        names << action->text();
        QVERIFY(action->isCheckable() && action->actionGroup() && action->actionGroup()->isExclusive());
      }
      QCOMPARE(names, (QStringList{QStringLiteral("ASCII(&A)"), QStringLiteral("Shift_JIS(&S)"),
                                   QStringLiteral("EUC-JP(&E)"), QStringLiteral("UTF-8(&U)")}));
      QVERIFY(Encoding(form, 0)->isChecked()); // ASCII, the one-byte rule, by default
      QVERIFY(!form.View().LaidOutPane(Pane::Char)->InCellMode());
      QCOMPARE(form.View().LaidOutPane(Pane::Char)->toPlainText().left(7), QStringLiteral(" ...{ab"));
      const int width = form.width();
      Encoding(form, 1)->trigger();
      QVERIFY(Encoding(form, 1)->isChecked() && !Encoding(form, 0)->isChecked());
      QVERIFY(form.View().LaidOutPane(Pane::Char)->InCellMode());
      QCOMPARE(form.View().LaidOutPane(Pane::Char)->Cells().left(7), QStringLiteral(" 日\x01本\x01"
                                                                                    "ab"));
      QCOMPARE(form.width(), width);
    }
    TFormMain again(path);
    QVERIFY(Encoding(again, 1)->isChecked());
    QCOMPARE(again.View().LaidOutPane(Pane::Char)->Cells().left(7), QStringLiteral(" 日\x01本\x01"
                                                                                   "ab"));
    Encoding(again, 0)->trigger();
    QVERIFY(!again.View().LaidOutPane(Pane::Char)->InCellMode());
    QCOMPARE(again.View().LaidOutPane(Pane::Char)->toPlainText().left(7), QStringLiteral(" ...{ab"));
  }

  // A click on a character's second cell puts the cursor on that byte and
  // gives the character pane the typing: a 7 is the character; after Tab
  // the hex pane's 7 is a nibble again.
  void aClickInThePaneThenADigit() {
    ScriptedDialogs dialogs;
    TFormMain form(Make("click.bin", std::string(40, '\x11')));
    Encoding(form, 3)->trigger();
    const int cw = form.Ed().CharWidth, ch = form.Ed().CharHeight;
    TextPane* chars = form.View().LaidOutPane(Pane::Char);
    QTest::mouseClick(chars->viewport(), Qt::LeftButton, {}, QPoint(1 + 11 * cw + 2, 1 + 1 * ch + ch / 2));
    QCOMPARE(form.Doc().Cursor(), 32 + 2 * 9); // row 1, column 11: byte 9 of the line
    QTest::keyClicks(form.View().LaidOutPane(Pane::Data), QStringLiteral("7"));
    QCOMPARE(form.Doc().Bytes().At(16 + 9), '7');
    QCOMPARE(form.Doc().Cursor(), 32 + 2 * 10);
    QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_Tab);
    QTest::keyClicks(form.View().LaidOutPane(Pane::Data), QStringLiteral("7"));
    QCOMPARE(form.Doc().Bytes().At(16 + 10), 0x71);
    QCOMPARE(form.Doc().Cursor(), 32 + 2 * 10 + 1);
  }
};

int main(int argc, char** argv) {
  Application app(argc, argv);
  CharPaneTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "CharPaneTest.moc"
