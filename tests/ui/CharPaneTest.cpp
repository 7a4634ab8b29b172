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

  // Kanji two cells wide and half-width kana one cell wide, each drawn in
  // its own cells, and nothing drawn in the rows of blanks between them.
  void eachCharacterIsDrawnInItsOwnCells() {
    std::string bytes = "\x93\xFA\x96\x7B\x8C\xEA\x95\xB6\x8E\x9A\x95\x5C\x8E\xA6\x8E\x8E"; // 日本語文字表示試
    bytes += std::string(16, ' ');
    for (int kana = 0xB1; kana < 0xC1; ++kana)
      bytes += char(kana);
    bytes += std::string(16, ' ');
    TFormMain form(Make("cells.bin", bytes));
    Encoding(form, 1)->trigger();
    TextPane* chars = form.View().LaidOutPane(Pane::Char);
    QVERIFY(chars->InCellMode());
    const int cw = form.Ed().CharWidth, ch = form.Ed().CharHeight;
    const QImage shot = chars->viewport()->grab().toImage();
    const int threshold = (qGray(chars->palette().color(QPalette::Text).rgb()) + 255) / 2;
    auto ink = [&](const QRect& cells) {
      int dark = 0;
      for (int x = cells.left(); x <= cells.right(); ++x)
        for (int y = cells.top(); y <= cells.bottom(); ++y)
          dark += qGray(shot.pixel(x, y)) < threshold;
      return dark;
    };
    const QString cells = chars->Cells();
    int row = 0, column = 0, drawn = 0;
    for (qsizetype i = 0; i < cells.size() && row < 4; ++i) {
      if (cells[i] == QLatin1Char('\n')) {
        ++row;
        column = 0;
        continue;
      }
      int span = 1;
      while (i + span < cells.size() && cells[i + span] == QLatin1Char('\x01'))
        ++span;
      const QRect rect(1 + column * cw, 1 + row * ch, span * cw, ch);
      if (row % 2 == 1) {
        QCOMPARE(ink(rect), 0);
      } else if (cells[i] != QLatin1Char(' ') &&
                 !(row == 0 && column == 1)) { // the cursor's character is light on dark
        QVERIFY2(ink(rect) > 0, qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(column)));
        ++drawn;
      }
      column += span;
      i += span - 1;
    }
    QCOMPARE(drawn, 7 + 16);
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
