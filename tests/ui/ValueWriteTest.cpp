// Write value and the panels' byte order through the window: the menu and
// key, the real dialog, the boxes, the bytes and one undo step; the panels'
// tips and the tool bar's byte order following the 表示 menu.
#include "Application.h"
#include "HexView.h"
#include "Main.h"
#include "PrivateStateFolder.h"
#include "ScriptedDialogs.h"
#include "TextPane.h"
#include "ValueCommands.h"
#include "ViewChoices.h"
#include "WindowTestFiles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <fstream>

namespace {

// Acts on the dialog once it is up; a failed check still closes it.
void WhenUp(const std::function<void(QDialog*)>& act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      QFAIL("no dialog came up");
      return;
    }
    QTimer::singleShot(5000, dialog, [dialog] { dialog->done(-1); });
    act(dialog);
  });
}

} // namespace

class ValueWriteTest : public QObject {
  Q_OBJECT

  PrivateStateFolder State;
  QTemporaryDir Dir;

  std::string Make(const char* name, const std::string& bytes) { return MakeScratchFile(Dir, name, bytes); }

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init() {
    State.Renew();
    QSettings(QStringLiteral("kelvane"), QStringLiteral("kelvane")).remove(QStringLiteral("View/BigEndian"));
  }

  void commandGoesWithSave() {
    ScriptedDialogs dialogs;
    TFormMain form;
    QAction* write = form.Action("AEditWriteValue");
    QVERIFY(write);
    QCOMPARE(write->text(), QStringLiteral("値を書き込む(&V)..."));
    QCOMPARE(write->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    QVERIFY(form.menuBar()->findChild<QMenu*>(QStringLiteral("EditMenu"))->actions().contains(write));
    QVERIFY(!write->isEnabled());
    QTest::keyClicks(form.View().LaidOutPane(Pane::Data), QStringLiteral("A"));
    QVERIFY(write->isEnabled());
    QCOMPARE(write->isEnabled(), form.Action("AFileSave")->isEnabled());
  }

  // The real dialog from Ctrl+E in the hex pane: the types in order, the
  // value at the cursor selected in the field, Enter writing it.
  void dialogWritesAtTheCursor() {
    ScriptedDialogs dialogs;
    TFormMain form(Make("v.bin", std::string("\x10\x20\x30\x40\x9F\x86\x01\x00\x50\x60", 10)));
    form.Ed().MoveCursor(9);              // the low nibble of byte 4
    QApplication::setActiveWindow(&form); // shortcuts reach the active window only
    QVERIFY(QTest::qWaitForWindowActive(&form));
    WhenUp([](QDialog* dialog) {
      QCOMPARE(dialog->windowTitle(), QStringLiteral("値の書き込み"));
      auto* type = dialog->findChild<QComboBox*>(QStringLiteral("Type"));
      auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("Value"));
      QVERIFY(type && field);
      QStringList names;
      for (int i = 0; i < type->count(); ++i)
        names << type->itemText(i);
      QCOMPARE(names, (QStringList{QStringLiteral("8ビット整数"), QStringLiteral("16ビット整数"),
                                   QStringLiteral("32ビット整数"), QStringLiteral("64ビット整数"),
                                   QStringLiteral("4バイト浮動小数点数"), QStringLiteral("8バイト浮動小数点数"),
                                   QStringLiteral("10バイト浮動小数点数")}));
      QCOMPARE(type->currentText(), QStringLiteral("32ビット整数"));
      QVERIFY(dialog->findChild<QRadioButton*>(QStringLiteral("LittleEndian"))->isChecked());
      QCOMPARE(field->text(), QStringLiteral("99999"));
      QCOMPARE(field->selectedText(), field->text());
      QCOMPARE(dialog->focusWidget(), field);
      // Another type shows the bytes in it while the field is untouched.
      type->setCurrentIndex(1);
      QCOMPARE(field->text(), QStringLiteral("34463"));
      dialog->findChild<QRadioButton*>(QStringLiteral("BigEndian"))->setChecked(true);
      QCOMPARE(field->text(), QStringLiteral("40838"));
      // Stepping through the types with the arrows keeps the focus on the list.
      type->setFocus();
      QTest::keyClick(type, Qt::Key_Down);
      QTest::keyClick(type, Qt::Key_Down);
      QCOMPARE(type->currentIndex(), 3);
      QCOMPARE(dialog->focusWidget(), type);
      type->setCurrentIndex(5); // 8-byte float, with only six bytes there
      QCOMPARE(field->text(), QString());
      QTest::keyClicks(field, QStringLiteral("1.5"));
      type->setCurrentIndex(4); // what was typed stays
      QCOMPARE(field->text(), QStringLiteral("1.5"));
      type->setCurrentIndex(5);
      QTest::keyClick(field, Qt::Key_Return);
    });
    QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_E, Qt::ControlModifier);
    QVERIFY(dialogs.Boxes.isEmpty());
    QCOMPARE(DocumentBytes(form.Ed()), std::string("\x10\x20\x30\x40\x3F\xF8\x00\x00\x00\x00\x00\x00", 12));
    QCOMPARE(form.Doc().Cursor(), 9); // on the value's first byte
    QVERIFY(form.Doc().Modified());
    QCOMPARE(form.View().StatusPanel(0)->text(), QStringLiteral(" 63  63"));

    // The type last used comes first next time.
    WhenUp([](QDialog* dialog) {
      QCOMPARE(dialog->findChild<QComboBox*>(QStringLiteral("Type"))->currentText(),
               QStringLiteral("8バイト浮動小数点数"));
      dialog->reject();
    });
    QVERIFY(!form.Values().WriteValueWithDialog());

    form.Action("AEditUndo")->trigger(); // the whole value at once
    QCOMPARE(DocumentBytes(form.Ed()), std::string("\x10\x20\x30\x40\x9F\x86\x01\x00\x50\x60", 10));
    QVERIFY(!form.Doc().Modified());
  }

  void refusedValuesNameTheRangeOrQuoteTheField_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("box");
    QTest::newRow("too large") << int(ValueType::Int8) << "256"
                               << "「256」は8ビット整数の範囲外です。-128 から 255 までの値を入力してください。";
    QTest::newRow("too small") << int(ValueType::Int64) << "-9223372036854775809"
                               << "「-9223372036854775809」は64ビット整数の範囲外です。-9223372036854775808 から "
                                  "18446744073709551615 までの値を入力してください。";
    QTest::newRow("float too large") << int(ValueType::Float32) << "1e39"
                                     << "「1e39」は4バイト浮動小数点数の範囲外です。-3.4028235E38 から 3.4028235E38 "
                                        "までの値を入力してください。";
    QTest::newRow("not a number") << int(ValueType::Int32) << "12x"
                                  << "「12x」は32ビット整数の値として正しくありません。";
    QTest::newRow("not a float") << int(ValueType::Float80) << "1.5.2"
                                 << "「1.5.2」は10バイト浮動小数点数の値として正しくありません。";
  }
  void refusedValuesNameTheRangeOrQuoteTheField() {
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, box);
    ScriptedDialogs dialogs;
    const std::string bytes("\x01\x02\x03\x04", 4);
    TFormMain form(Make("r.bin", bytes));
    QVERIFY(!form.Values().WriteValue({ValueType(type), ByteOrder::LittleEndian, text}));
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Kind, BoxKind::Error);
    QCOMPARE(dialogs.Boxes[0].Text, box);
    QCOMPARE(DocumentBytes(form.Ed()), bytes);
    QVERIFY(!form.Doc().Modified());
  }

  // Both orders, and the dialog's order starting from the 表示 menu's.
  void bytesInEitherOrder() {
    ScriptedDialogs dialogs;
    TFormMain form(Make("o.bin", std::string(8, '\0')));
    QVERIFY(form.Values().WriteValue({ValueType::Int32, ByteOrder::LittleEndian, QStringLiteral("0x12345678")}));
    QCOMPARE(DocumentBytes(form.Ed()), std::string("\x78\x56\x34\x12\0\0\0\0", 8));
    form.View().Nav().MoveToByte(4);
    QVERIFY(form.Values().WriteValue({ValueType::Int32, ByteOrder::BigEndian, QStringLiteral("0x12345678")}));
    QCOMPARE(DocumentBytes(form.Ed()), std::string("\x78\x56\x34\x12\x12\x34\x56\x78", 8));
    form.Action("AViewBigEndian")->trigger();
    WhenUp([](QDialog* dialog) {
      QVERIFY(dialog->findChild<QRadioButton*>(QStringLiteral("BigEndian"))->isChecked());
      QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("Value"))->text(), QStringLiteral("305419896"));
      dialog->reject();
    });
    form.Values().WriteValueWithDialog();
  }

  // A click below the last line puts the cursor where no byte can be
  // written; Enter must not close the dialog as if the value were written.
  void aValueThatCannotBeWrittenIsNotTakenAsWritten() {
    ScriptedDialogs dialogs;
    TFormMain form(Make("past.bin", std::string(4, '\0')));
    form.Ed().MoveCursor(2 * 6); // two bytes past the append position
    QVERIFY(!form.Values().WriteValue({ValueType::Int8, ByteOrder::LittleEndian, QStringLiteral("5")}));
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(DocumentBytes(form.Ed()), std::string(4, '\0'));
  }

  // Each panel names its reading and the byte order in force, as does the
  // tool bar, and both follow the 表示 menu.
  void panelsAndToolBarSayWhatTheyRead() {
    ScriptedDialogs dialogs;
    TFormMain form;
    const char* readings[] = {"8ビット整数 (符号なし・符号付き)",
                              "16ビット整数 (符号なし・符号付き)",
                              "32ビット整数 (符号なし・符号付き)",
                              "4バイト浮動小数点数",
                              "8バイト浮動小数点数",
                              "10バイト浮動小数点数"};
    const struct {
      const char* Order;
      const char* Short;
    } orders[] = {{"リトルエンディアン", "LE"}, {"ビッグエンディアン", "BE"}};
    for (const auto& [order, shortName] : orders) {
      for (int panel = 0; panel < PanelCount; ++panel)
        QCOMPARE(form.View().StatusPanel(panel)->toolTip(),
                 QString::fromUtf8(readings[panel]) + QLatin1Char(' ') + QString::fromUtf8(order));
      QCOMPARE(form.Choices().ByteOrderIndicator()->text(), QString::fromUtf8(shortName));
      QVERIFY(form.Choices().ByteOrderIndicator()->toolTip().startsWith(QString::fromUtf8(order)));
      form.Action("AViewBigEndian")->trigger();
    }
    QVERIFY(form.findChild<QToolBar*>(QStringLiteral("ToolBar"))->isAncestorOf(form.Choices().ByteOrderIndicator()));
    QVERIFY(form.Choices().ByteOrderIndicator()->isVisible());
  }
};

int main(int argc, char** argv) {
  Application app(argc, argv);
  ValueWriteTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ValueWriteTest.moc"
