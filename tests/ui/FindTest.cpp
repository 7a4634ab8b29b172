// Find, Find next and previous, Go to and the big-endian readings, through
// the window: menus and keys, the dialogs, the boxes, where the cursor lands.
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
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>

namespace {

// Acts on the dialog of that kind once it is up.
template <typename Dialog> void WhenUp(const std::function<void(Dialog*)>& act) {
  // A zero-delay timer fires only once control is back in an event loop. The caller's next step
  // opens the modal dialog, so act runs inside that dialog's own loop. The lambda copies act
  // because WhenUp has returned by the time it fires.
  QTimer::singleShot(0, [act] {
    // activeModalWidget is whatever modal window is up when the timer fires. qobject_cast gives
    // null if there is none or it is not a Dialog, and the test then fails here.
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      QFAIL("no dialog came up");
      return;
    }
    // Should a check inside act fail, the dialog still closes instead of
    // hanging the test.
    QTimer::singleShot(5000, dialog, [dialog] { dialog->done(-1); });
    // act must close the dialog itself, by Enter on an accepted value or by reject. Otherwise the
    // guard above ends it after five seconds with result -1.
    act(dialog);
  });
}

} // namespace

// Each slot builds its own TFormMain over a file written into Dir, with ScriptedDialogs recording
// message boxes. init clears the remembered big-endian choice, so the slots do not depend on their
// order.
class FindTest : public QObject {
  Q_OBJECT

  PrivateStateFolder State;
  // Holds the scratch files that Make writes; it lives as long as the test object, so paths stay
  // valid for every slot.
  QTemporaryDir Dir;

  std::string Make(const char* name, const std::string& bytes) { return MakeScratchFile(Dir, name, bytes); }

  // 64 bytes with the pattern DE AD ?? EF at 8, 30 and 50.
  std::string ThreeHits() {
    // The filler 0x11 is none of DE, AD or EF, so the only hits are the three planted ones, at
    // bytes 8–11, 30–33 and 50–53.
    std::string bytes(64, '\x11');
    for (size_t at : {8u, 30u, 50u}) {
      bytes[at] = '\xDE';
      bytes[at + 1] = '\xAD';
      bytes[at + 2] = char(at);
      bytes[at + 3] = '\xEF';
    }
    return Make("hits.bin", bytes);
  }

  // The second field is the hex flag, as the notFound rows show. The last flag is false here;
  // textInJapaneseEncodings sets it true so that "kEL" finds "Kel".
  static FindRequest Hex(const char* pattern) {
    return {QString::fromLatin1(pattern), true, TextEncoding::Utf8, false};
  }

private slots:
  // Test mode points QStandardPaths at test locations, so the settings and state written here stay
  // out of the user's own.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init() {
    State.Renew();
    // Remembered between runs: every test starts from the default.
    QSettings(QStringLiteral("kelvane"), QStringLiteral("kelvane")).remove(QStringLiteral("View/BigEndian"));
  }

  void menusAndKeys() {
    ScriptedDialogs dialogs;
    TFormMain form;
    QStringList titles;
    for (QAction* menu : form.menuBar()->actions())
      titles << menu->text();
    // The menu bar's titles, in order, must be exactly these seven.
    QCOMPARE(titles,
             (QStringList{QStringLiteral("ファイル(&F)"), QStringLiteral("編集(&E)"), QStringLiteral("検索(&S)"),
                          QStringLiteral("ブックマーク(&B)"), QStringLiteral("ツール(&T)"), QStringLiteral("表示(&V)"),
                          QStringLiteral("ヘルプ(&H)")}));
    const struct {
      const char* Name;
      const char* Caption;
      QKeySequence Shortcut;
    } actions[] = {
        {"ASearchFind", "検索(&F)...", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"ASearchNext", "次を検索(&N)", QKeySequence(Qt::Key_F3)},
        {"ASearchPrevious", "前を検索(&P)", QKeySequence(Qt::SHIFT | Qt::Key_F3)},
        {"ASearchGoTo", "指定位置へ移動(&G)...", QKeySequence(Qt::CTRL | Qt::Key_G)},
    };
    for (const auto& a : actions) {
      QAction* action = form.Action(a.Name);
      QVERIFY2(action, a.Name);
      QCOMPARE(action->text(), QString::fromUtf8(a.Caption));
      QCOMPARE(action->shortcut(), a.Shortcut);
      QVERIFY(!action->isEnabled()); // with Save: off while there are no bytes
    }
    // Typing one digit into the empty data pane creates a byte, after which all four search
    // actions must be enabled.
    QTest::keyClicks(form.View().LaidOutPane(Pane::Data), QStringLiteral("A"));
    for (const auto& a : actions)
      QVERIFY(form.Action(a.Name)->isEnabled());
    QAction* bigEndian = form.Action("AViewBigEndian");
    QCOMPARE(bigEndian->text(), QStringLiteral("ビッグエンディアン(&B)"));
    // Unchecked because init removed the remembered View/BigEndian value.
    QVERIFY(bigEndian->isCheckable() && !bigEndian->isChecked());
  }

  // A box that a dialog's command shows stands on that dialog, not in the
  // middle of the screen away from it: real dialogs and boxes, each dialog
  // moved off the screen's middle.
  void aDialogsBoxStandsOnTheDialog_data() {
    // Each row names the action to trigger, the objectName of the field in its dialog, and input
    // the command refuses. "77 77" is absent from 64 'd' bytes, "FFFF" is past them, and "xyz" is
    // no number.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::newRow("Find, not found") << "ASearchFind"
                                     << "Pattern"
                                     << "77 77";
    QTest::newRow("Go to, out of range") << "ASearchGoTo"
                                         << "Address"
                                         << "FFFF";
    QTest::newRow("Replace, not found") << "ASearchReplace"
                                        << "Pattern"
                                        << "77 77";
    QTest::newRow("Write value, not a number") << "AEditWriteValue"
                                               << "Value"
                                               << "xyz";
  }
  // No ScriptedDialogs here: the dialog and its message box are real widgets, so their geometry
  // can be measured.
  void aDialogsBoxStandsOnTheDialog() {
    QFETCH(QString, action);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    TFormMain form(Make("d.bin", std::string(64, 'd')));
    QRect dialogPlace, boxPlace;
    WhenUp<QDialog>([&](QDialog* dialog) {
      const QRect screen = dialog->screen()->availableGeometry();
      // A tenth of the available width and height in from the top-left keeps the dialog off the
      // screen's centre. A box centred on the screen would then fail the check below.
      dialog->move(screen.topLeft() + QPoint(screen.width() / 10, screen.height() / 10));
      dialogPlace = dialog->frameGeometry();
      // Find and Replace take the pattern in an editable combo box, while Go to and Write value
      // use a line edit; findChild picks whichever carries the name.
      if (auto* line = dialog->findChild<QLineEdit*>(field)) // else a combo box's
        line->setText(typed);
      else
        dialog->findChild<QComboBox*>(field)->lineEdit()->setText(typed);
      // Queued before the click: the default button's command opens the box modally, and this
      // timer runs in the box's loop. It records where the box stands and dismisses it with
      // Return.
      QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          boxPlace = box->frameGeometry();
          QTest::keyClick(box, Qt::Key_Return);
        }
      });
      for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->isDefault())
          button->click();
      // The refused command leaves the dialog open, so reject is needed for trigger to return.
      dialog->reject();
    });
    form.Action(action.toLatin1().constData())->trigger();
    QVERIFY2(!boxPlace.isNull(), "no box came up");
    // Centres must agree within one pixel of Manhattan distance, which leaves room for rounding
    // when the two sizes differ by an odd amount.
    QVERIFY2((boxPlace.center() - dialogPlace.center()).manhattanLength() <= 1,
             qPrintable(QStringLiteral("box at %1,%2, dialog's middle at %3,%4")
                            .arg(boxPlace.x())
                            .arg(boxPlace.y())
                            .arg(dialogPlace.center().x())
                            .arg(dialogPlace.center().y())));
  }

  // The file is 64 bytes. A byte of -1 means refused: the cursor stays where it was and one error
  // box shows the given text.
  void goTo_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("cursorByte"); // before
    QTest::addColumn<int>("byte");       // after, or -1 for refused
    QTest::addColumn<QString>("box");
    QTest::newRow("hexadecimal") << "1F" << 0 << 0x1F << "";
    QTest::newRow("0x") << "0x20" << 0 << 0x20 << "";
    QTest::newRow("pane form") << "0000:0030" << 0 << 0x30 << "";
    QTest::newRow("decimal") << "#17" << 0 << 17 << "";
    // Relative addresses are hex from the cursor: byte 4 + 0x10 = 20, and 4 − 4 = 0.
    QTest::newRow("forward") << "+10" << 4 << 20 << "";
    QTest::newRow("back") << "-4" << 4 << 0 << "";
    // 0x40 = 64 is the append position just past the last byte and is accepted. 0x41 is refused,
    // as is −5 from byte 4, which would be −1.
    QTest::newRow("append position") << "40" << 0 << 0x40 << "";
    QTest::newRow("past the end") << "41" << 0 << -1 << "アドレス 41 は範囲外です。";
    QTest::newRow("before the start") << "-5" << 4 << -1 << "アドレス -5 は範囲外です。";
    QTest::newRow("not an address") << "xyz" << 0 << -1 << "アドレス xyz が正しくありません。";
  }
  void goTo() {
    QFETCH(QString, address);
    QFETCH(int, cursorByte);
    QFETCH(int, byte);
    QFETCH(QString, box);
    ScriptedDialogs dialogs;
    TFormMain form(Make("g.bin", std::string(64, 'g')));
    form.View().Nav().MoveToByte(cursorByte);
    QCOMPARE(form.Finder().GoTo(address), byte >= 0);
    // Cursor counts two digits per byte, so byte b is cursor 2·b. On refusal it is still the
    // starting byte doubled.
    QCOMPARE(form.Doc().Cursor(), 2 * int64_t(byte >= 0 ? byte : cursorByte));
    if (box.isEmpty()) {
      QVERIFY(dialogs.Boxes.isEmpty());
    } else {
      QCOMPARE(dialogs.Boxes.size(), 1);
      QCOMPARE(dialogs.Boxes[0].Kind, BoxKind::Error);
      QCOMPARE(dialogs.Boxes[0].Text, box);
    }
  }

  // The real dialog: its caption, the last address ready to type over, a
  // refused address leaving it open.
  void goToDialog() {
    // Boxes are scripted and recorded in dialogs.Boxes; the Go to dialog itself is real and
    // handled by WhenUp.
    ScriptedDialogs dialogs;
    TFormMain form(Make("gd.bin", std::string(64, 'g')));
    WhenUp<QDialog>([](QDialog* dialog) {
      QCOMPARE(dialog->windowTitle(), QStringLiteral("指定位置へ移動"));
      auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("Address"));
      QVERIFY(field && dialog->focusWidget() == field);
      QTest::keyClicks(field, QStringLiteral("99"));
      QTest::keyClick(field, Qt::Key_Return); // out of range: the box, and the dialog stays
      QVERIFY(dialog->isVisible());
      field->selectAll();
      QTest::keyClicks(field, QStringLiteral("0001:0000"));
      QTest::keyClick(field, Qt::Key_Return);
    });
    // Both 0x99 and 0x10000 are past 64 bytes, so two boxes come up and the dialog stays open.
    // WhenUp's five-second guard then ends it with done(-1), which GoToWithDialog reports as
    // false.
    QVERIFY(!form.Finder().GoToWithDialog());
    QCOMPARE(dialogs.Boxes.size(), 2);
    WhenUp<QDialog>([](QDialog* dialog) {
      auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("Address"));
      // The field shows the last address typed even though it was refused, fully selected so new
      // typing replaces it.
      QCOMPARE(field->text(), QStringLiteral("0001:0000"));
      QCOMPARE(field->selectedText(), field->text());
      field->setText(QStringLiteral("3A"));
      QTest::keyClick(field, Qt::Key_Return);
    });
    QVERIFY(form.Finder().GoToWithDialog());
    // 0x3A = 58 is inside the file, so the dialog accepts and the cursor is 2·58.
    QCOMPARE(form.Doc().Cursor(), 2 * 0x3A);
  }

  // Enter from the cursor's byte (a match there counts); F3 from the byte
  // after it; Shift+F3 backward from the byte before it; each wraps once.
  void findNextAndPrevious() {
    ScriptedDialogs dialogs;
    TFormMain form(ThreeHits());
    form.View().Nav().MoveToByte(30);
    QVERIFY(form.Finder().Find(Hex("de ad ?? EF")));
    // A hit starts at the cursor's own byte 30, so Find stays there: cursor 60.
    QCOMPARE(form.Doc().Cursor(), 60);
    const struct {
      FindCommand Command;
      int Byte;
    } steps[] = {
        {FindCommand::Next, 50},    {FindCommand::Next, 8},      {FindCommand::Next, 30},
        {FindCommand::Previous, 8}, {FindCommand::Previous, 50}, {FindCommand::Previous, 30},
    };
    for (const auto& s : steps) {
      QVERIFY(form.Finder().FindAgain(s.Command));
      QCOMPARE(form.Doc().Cursor(), 2 * int64_t(s.Byte));
      // ByteRange's end is the last byte included: {30, 33} covers the four bytes of the hit at
      // 30.
      QCOMPARE(form.Doc().Selection(), (ByteRange{s.Byte, s.Byte + 3})); // the hit, its four bytes
    }
    QVERIFY(dialogs.Boxes.isEmpty());
  }

  // Encoding and box kind are kept as int columns and cast back in the test. The hex rows leave
  // encoding at 0.
  void notFoundAndRefusedPatterns_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("box");
    // The file has DE AD, a varying byte, then EF, never BE. So this is a plain miss, reported as
    // Information rather than Error.
    QTest::newRow("not found") << "DE AD BE EF" << true << 0 << int(BoxKind::Information)
                               << "「DE AD BE EF」は見つかりません。";
    QTest::newRow("empty") << "  " << true << 0 << int(BoxKind::Error) << "検索する文字列を入力してください。";
    QTest::newRow("odd digits") << "DEA" << true << 0 << int(BoxKind::Error)
                                << "16進数の桁数が奇数です。1バイトは2桁で入力してください。";
    QTest::newRow("another character")
        << "DE G0" << true << 0 << int(BoxKind::Error)
        << "16進数の検索文字列に「G」は使えません。使えるのは 0～9、A～F、?? と空白です。";
    QTest::newRow("wildcards only") << "?? ??" << true << 0 << int(BoxKind::Error)
                                    << "?? だけでは検索できません。少なくとも1バイトは16進数で入力してください。";
    QTest::newRow("half a wildcard") << "DE ?A" << true << 0 << int(BoxKind::Error)
                                     << "「?A」は使えません。どのバイトにも一致させるには ?? と2文字続けてください。";
    // The expected text quotes「?A」: the lone ? is joined across the blank with the next character,
    // A of AD.
    QTest::newRow("a wildcard split by a blank")
        << "DE ? AD 0" << true << 0 << int(BoxKind::Error)
        << "「?A」は使えません。どのバイトにも一致させるには ?? と2文字続けてください。";
    QTest::newRow("not in Shift_JIS") << "a\u00E9" << false << int(TextEncoding::ShiftJis) << int(BoxKind::Error)
                                      << "文字「\u00E9」は Shift_JIS に変換できません。";
    // Quoted whole, not as half of a surrogate pair.
    QTest::newRow("beyond the BMP") << "a\U00020BB7" << false << int(TextEncoding::ShiftJis) << int(BoxKind::Error)
                                    << "文字「\U00020BB7」は Shift_JIS に変換できません。";
  }
  void notFoundAndRefusedPatterns() {
    QFETCH(QString, pattern);
    QFETCH(bool, hex);
    QFETCH(int, encoding);
    QFETCH(int, kind);
    QFETCH(QString, box);
    ScriptedDialogs dialogs;
    TFormMain form(ThreeHits());
    // From byte 3, every row must leave the cursor at 6 and show exactly one box with only OK.
    form.View().Nav().MoveToByte(3);
    QVERIFY(!form.Finder().Find({pattern, hex, TextEncoding(encoding), false}));
    QCOMPARE(form.Doc().Cursor(), 6);
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(int(dialogs.Boxes[0].Kind), kind);
    QCOMPARE(dialogs.Boxes[0].Buttons, BoxButtons::Ok);
    QCOMPARE(dialogs.Boxes[0].Text, box);
  }

  void textInJapaneseEncodings() {
    ScriptedDialogs dialogs;
    // "データ" in Shift_JIS at 5, in EUC-JP at 20, "Kel" in UTF-16LE at 40.
    std::string bytes(64, '\0');
    // replace with the same count overwrites six bytes, so the file stays 64 bytes.
    bytes.replace(5, 6, "\x83\x66\x81\x5B\x83\x5E");
    bytes.replace(20, 6, "\xA5\xC7\xA1\xBC\xA5\xBF");
    // The length is given explicitly because the literal holds NULs, where a plain const char*
    // constructor would stop.
    bytes.replace(40, 6, std::string("K\0e\0l\0", 6));
    TFormMain form(Make("jp.bin", bytes));
    QVERIFY(form.Finder().Find({QStringLiteral("データ"), false, TextEncoding::ShiftJis, false}));
    QCOMPARE(form.Doc().Cursor(), 10);
    QVERIFY(form.Finder().Find({QStringLiteral("データ"), false, TextEncoding::EucJp, false}));
    QCOMPARE(form.Doc().Cursor(), 40);
    // Each Find starts from where the last one left the cursor: 5→10, 20→40, then 40→80. The true
    // flag lets "kEL" match "Kel".
    QVERIFY(form.Finder().Find({QStringLiteral("kEL"), false, TextEncoding::Utf16LE, true}));
    QCOMPARE(form.Doc().Cursor(), 80);
    QVERIFY(dialogs.Boxes.isEmpty());
  }

  // The dialog: the earlier patterns, the choices made last, and F3 before
  // any search opens it.
  void findDialogRemembersTheRun() {
    ScriptedDialogs dialogs;
    TFormMain form(ThreeHits());
    WhenUp<QDialog>([](QDialog* dialog) {
      QCOMPARE(dialog->windowTitle(), QStringLiteral("検索"));
      auto* pattern = dialog->findChild<QComboBox*>(QStringLiteral("Pattern"));
      QVERIFY(dialog->focusWidget() == pattern || dialog->focusWidget() == pattern->lineEdit());
      QVERIFY(dialog->findChild<QRadioButton*>(QStringLiteral("Hex"))->isChecked());
      QTest::keyClicks(pattern, QStringLiteral("DE AD"));
      QTest::keyClick(pattern, Qt::Key_Return);
    });
    // With nothing searched yet, FindAgain opens the dialog. Hex is checked by default, so "DE AD"
    // from byte 0 lands on the hit at 8, giving cursor 16.
    QVERIFY(form.Finder().FindAgain(FindCommand::Next)); // nothing searched yet: the dialog
    QCOMPARE(form.Doc().Cursor(), 16);
    WhenUp<QDialog>([](QDialog* dialog) {
      auto* pattern = dialog->findChild<QComboBox*>(QStringLiteral("Pattern"));
      QCOMPARE(pattern->currentText(), QStringLiteral("DE AD"));
      QCOMPARE(pattern->lineEdit()->selectedText(), QStringLiteral("DE AD"));
      dialog->findChild<QRadioButton*>(QStringLiteral("Text"))->setChecked(true);
      // In text mode "zzz" is absent: an Information box comes up, the dialog stays open, and
      // reject makes FindWithDialog return false.
      pattern->setEditText(QStringLiteral("zzz"));
      QTest::keyClick(pattern, Qt::Key_Return); // not found: the box, and the dialog stays
      QVERIFY(dialog->isVisible());
      dialog->reject();
    });
    QVERIFY(!form.Finder().FindWithDialog());
    QCOMPARE(dialogs.Boxes.last().Kind, BoxKind::Information);
    WhenUp<QDialog>([](QDialog* dialog) {
      auto* pattern = dialog->findChild<QComboBox*>(QStringLiteral("Pattern"));
      // The refused "zzz" still enters the history, newest first, ahead of "DE AD".
      QCOMPARE(pattern->count(), 2);
      QCOMPARE(pattern->itemText(0), QStringLiteral("zzz"));
      QVERIFY(dialog->findChild<QRadioButton*>(QStringLiteral("Text"))->isChecked());
      dialog->findChild<QRadioButton*>(QStringLiteral("Hex"))->setChecked(true);
      dialog->reject(); // the choice stays all the same
    });
    QVERIFY(!form.Finder().FindWithDialog());
    // One Enter searches what was typed, "DE" alone (at 8 after the cursor's
    // 16), not the earlier "DE AD" it begins.
    WhenUp<QDialog>([](QDialog* dialog) {
      QVERIFY(dialog->findChild<QRadioButton*>(QStringLiteral("Hex"))->isChecked());
      auto* pattern = dialog->findChild<QComboBox*>(QStringLiteral("Pattern"));
      // Typed after clearing, "DE" could be completed from history to "DE AD". The result at 50
      // shows the typed text alone was searched.
      pattern->clearEditText();
      QTest::keyClicks(pattern, QStringLiteral("DE"));
      QTest::keyClick(pattern, Qt::Key_Return);
      QVERIFY(!dialog->isVisible());
    });
    // From byte 31, just past the hit starting at 30, the next DE is at 50.
    form.View().Nav().MoveToByte(31);
    QVERIFY(form.Finder().FindWithDialog());
    QCOMPARE(form.Doc().Cursor(), 2 * 50);
    WhenUp<QDialog>([](QDialog* dialog) {
      QCOMPARE(dialog->findChild<QComboBox*>(QStringLiteral("Pattern"))->itemText(0), QStringLiteral("DE"));
      dialog->reject();
    });
    // Only the history check in the callback matters here; the result of the rejected dialog is
    // ignored.
    form.Finder().FindWithDialog();
  }

  // A click below the last line leaves the cursor past the append position;
  // a jump back counts from the bytes that are there.
  void goToBackFromBelowTheLastLine() {
    ScriptedDialogs dialogs;
    TFormMain form(Make("below.bin", std::string(64, 'b')));
    QWidget* viewport = form.View().LaidOutPane(Pane::Data)->viewport();
    const Editor& ed = form.Ed();
    // The point is the middle of the first cell on row 6, below the lines the 64 bytes fill, so
    // the cursor lands past byte 64 as asserted next.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, {1 + ed.CharWidth / 2, 1 + 6 * ed.CharHeight + ed.CharHeight / 2});
    QVERIFY(ed.Doc().Cursor() / 2 > 64);
    // "-4" counts from the 64 bytes that exist, giving byte 60, not from the cursor's position
    // beyond them.
    QVERIFY(form.Finder().GoTo(QStringLiteral("-4")));
    QCOMPARE(ed.Doc().Cursor(), 2 * 60);
    QVERIFY(dialogs.Boxes.isEmpty());
  }

  // Cancel stops a search that takes long and leaves the cursor alone.
  void cancellingALongSearch() {
    ScriptedDialogs dialogs;
    // Near-matches at nearly every byte keep the search busy: seventeen A in
    // a row are never there, with a B every sixteen bytes.
    std::string bytes(size_t(192) << 20, 'A');
    for (size_t at = 15; at < bytes.size(); at += 16)
      bytes[at] = 'B';
    TFormMain form(Make("long.bin", bytes));
    form.View().Nav().MoveToByte(100);
    // A delay of 0 shows the progress dialog at once, so the queued timer finds it as the active
    // modal widget.
    SetSearchProgressDelayMs(0);
    QTimer::singleShot(0, [] {
      auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
      QVERIFY(progress);
      QCOMPARE(progress->labelText(), QStringLiteral("検索しています..."));
      // Cancelling makes Find return false without a box, and the cursor stays at byte 100, cursor
      // 200.
      progress->cancel();
    });
    QVERIFY(!form.Finder().Find(Hex("41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41")));
    SetSearchProgressDelayMs(-1);
    QCOMPARE(form.Doc().Cursor(), 200);
    QVERIFY(dialogs.Boxes.isEmpty());
  }

  // Bytes 12 34 56 78: the 16-bit value read little-endian is 0x3412 = 13330 and big-endian is
  // 0x1234 = 4660. The 32-bit big-endian value is 0x12345678 = 305419896.
  void bigEndianReadingsAreRemembered() {
    ScriptedDialogs dialogs;
    const std::string path = Make("be.bin", std::string("\x12\x34\x56\x78", 4));
    {
      TFormMain form(path);
      QCOMPARE(form.View().StatusPanel(1)->text(), QStringLiteral("13330 13330"));
      form.Action("AViewBigEndian")->trigger();
      QCOMPARE(form.View().StatusPanel(1)->text(), QStringLiteral(" 4660  4660"));
      QCOMPARE(form.View().StatusPanel(2)->text(), QStringLiteral(" 305419896  305419896"));
    }
    TFormMain again(path);
    QVERIFY(again.Action("AViewBigEndian")->isChecked());
    QCOMPARE(again.View().StatusPanel(1)->text(), QStringLiteral(" 4660  4660"));
    again.Action("AViewBigEndian")->trigger();
    QCOMPARE(again.View().StatusPanel(1)->text(), QStringLiteral("13330 13330"));
  }
};

// Application is built before the test object; qExec runs the private slots in order, calling init
// before each one.
int main(int argc, char** argv) {
  Application app(argc, argv);
  FindTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "FindTest.moc"
