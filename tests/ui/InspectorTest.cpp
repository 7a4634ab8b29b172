// The data inspector through the real window, offscreen: the 表示 menu's
// item and Ctrl+I, the table following the cursor and the edits, the cells
// that change and only those, editing in place with Enter and its refusals,
// one undo step each, and the edits coming back from the journal.
#include "Application.h"
#include "FileCommands.h"
#include "HexView.h"
#include "InspectorController.h"
#include "InspectorModel.h"
#include "Main.h"
#include "Messages.h"
#include "PrivateStateFolder.h"
#include "ScriptedDialogs.h"
#include "Strings.h"
#include "TextPane.h"
#include "WindowTestFiles.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPaintEvent>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

namespace {

QString Cell(InspectorController& inspector, InspectorRow row, int column) {
  return inspector.Model()->Text(int(row), column);
}

constexpr int LE = InspectorModel::LittleEndianColumn;
constexpr int BE = InspectorModel::BigEndianColumn;

// The cell editor open in the table, if any.
QLineEdit* OpenEditor(QTableView* view) {
  for (QLineEdit* editor : view->findChildren<QLineEdit*>())
    if (editor->isVisible())
      return editor;
  return nullptr;
}

// Opens the cell's editor with F2, types text over what is there, and
// presses Enter; the editor, or null when it closed.
QLineEdit* TypeInCell(InspectorController& inspector, InspectorRow row, int column, const QString& text) {
  QTableView* view = inspector.Table();
  view->setCurrentIndex(inspector.Model()->index(int(row), column));
  QTest::keyClick(view, Qt::Key_F2);
  QLineEdit* editor = OpenEditor(view);
  if (!editor)
    return nullptr;
  editor->selectAll();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  return OpenEditor(view);
}

} // namespace

// What a widget was asked to paint since it was watched.
class PaintedRegion : public QObject {
public:
  explicit PaintedRegion(QWidget* widget) { widget->installEventFilter(this); }
  QRegion Region;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      Region |= static_cast<QPaintEvent*>(event)->region();
    return QObject::eventFilter(watched, event);
  }
};

class InspectorTest : public QObject {
  Q_OBJECT

  PrivateStateFolder State;
  QTemporaryDir Dir;

  std::string Make(const char* name, const std::string& bytes) { return MakeScratchFile(Dir, name, bytes); }

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init() {
    State.Renew();
    QSettings(QStringLiteral("kelvane"), QStringLiteral("kelvane")).remove(QStringLiteral("Inspector"));
  }

  // The menu item opens a tool window beside the main window that leaves
  // the keys with the hex pane; the choice is there again in the next run.
  void ctrlIOpensAToolWindowThatKeepsNoFocus() {
    const std::string path = Make("a.bin", "ABCDEFGH");
    {
      TFormMain form(path);
      QApplication::setActiveWindow(&form);
      QVERIFY(QTest::qWaitForWindowActive(&form));
      QAction* toggle = form.Inspector().ToggleAction();
      QCOMPARE(toggle->text(), QStringLiteral("データインスペクタ(&I)"));
      QVERIFY(toggle->isCheckable());
      QCOMPARE(toggle->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
      QVERIFY(form.menuBar()->findChild<QMenu*>(QStringLiteral("ViewMenu"))->actions().contains(toggle));

      QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_I, Qt::ControlModifier);
      QVERIFY(toggle->isChecked());
      QWidget* window = form.Inspector().Window();
      QVERIFY(window && window->isVisible());
      QCOMPARE(window->windowTitle(), QStringLiteral("データインスペクタ"));
      QVERIFY(window->windowFlags() & Qt::Tool);
      QCOMPARE(window->parentWidget(), &form); // above it, and closed with it
      QCOMPARE(QApplication::activeWindow(), &form);
      QCOMPARE(QApplication::focusWidget(), form.View().LaidOutPane(Pane::Data));
      QVERIFY(window->x() >= form.frameGeometry().right() ||
              window->geometry().right() >= form.screen()->availableGeometry().right());
      QCOMPARE(Cell(form.Inspector(), InspectorRow::UInt8, LE), QStringLiteral("65"));

      // The cursor moves; the focus stays.
      QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_Right);
      QTest::keyClick(form.View().LaidOutPane(Pane::Data), Qt::Key_Right);
      QCOMPARE(Cell(form.Inspector(), InspectorRow::UInt8, LE), QStringLiteral("66"));
      QCOMPARE(QApplication::focusWidget(), form.View().LaidOutPane(Pane::Data));
      window->move(window->pos() + QPoint(7, 5));
    }
    // Open at the end of the run: open again, where it was left.
    TFormMain again(path);
    QTRY_VERIFY(again.Inspector().IsOpen());
    QVERIFY(again.Inspector().ToggleAction()->isChecked());
    QTest::keyClick(again.View().LaidOutPane(Pane::Data), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(!again.Inspector().IsOpen());
    QVERIFY(!QSettings(QStringLiteral("kelvane"), QStringLiteral("kelvane"))
                 .value(QStringLiteral("Inspector/Open"))
                 .toBool());
  }

  // Both byte orders side by side, a row without one shown once, the
  // selection above, "—" past the end, and nothing without a document.
  void theTableFollowsTheCursorEditsAndClose() {
    ScriptedDialogs dialogs;
    TFormMain form(Make("b.bin", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A", 10)));
    form.Inspector().SetOpen(true);
    InspectorController& inspector = form.Inspector();
    QCOMPARE(Cell(inspector, InspectorRow::UInt16, LE), QStringLiteral("513"));
    QCOMPARE(Cell(inspector, InspectorRow::UInt16, BE), QStringLiteral("258"));
    QCOMPARE(Cell(inspector, InspectorRow::Binary, LE), QStringLiteral("00000001"));
    QCOMPARE(inspector.Table()->columnSpan(int(InspectorRow::Binary), LE), 2);
    QCOMPARE(inspector.Model()->headerData(LE, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("リトルエンディアン"));
    QCOMPARE(inspector.Model()->headerData(BE, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("ビッグエンディアン"));
    QCOMPARE(inspector.SelectionLine()->text(), QString());

    form.View().Nav().MoveToByte(7); // three bytes left
    QCOMPARE(Cell(inspector, InspectorRow::UInt16, LE), QStringLiteral("2312"));
    QCOMPARE(Cell(inspector, InspectorRow::UInt32, LE), QStringLiteral("—"));
    QCOMPARE(Cell(inspector, InspectorRow::Guid, BE), QStringLiteral("—"));

    form.View().Nav().SelectBytes(2, 5);
    QCOMPARE(inspector.SelectionLine()->text(), QStringLiteral("選択範囲: 先頭 0x2 長さ 4 バイト"));

    form.View().Nav().MoveToByte(0);
    QTest::keyClicks(form.View().LaidOutPane(Pane::Data), QStringLiteral("FF")); // an edit the table follows
    QCOMPARE(Cell(inspector, InspectorRow::UInt16, BE), QStringLiteral("515"));  // the cursor went on to byte 1
    form.View().Nav().MoveToByte(0);
    QCOMPARE(Cell(inspector, InspectorRow::Int8, LE), QStringLiteral("-1"));
    form.Action("AEditUndo")->trigger(); // a step for each digit
    QCOMPARE(Cell(inspector, InspectorRow::Int8, LE), QStringLiteral("-15"));
    form.Action("AEditUndo")->trigger();
    QCOMPARE(Cell(inspector, InspectorRow::Int8, LE), QStringLiteral("1"));
    form.Action("AEditRedo")->trigger();
    QCOMPARE(Cell(inspector, InspectorRow::Int8, LE), QStringLiteral("-15"));

    dialogs.Answers = {Answer::No}; // not saved
    QVERIFY(form.Files().CloseFile());
    QCOMPARE(Cell(inspector, InspectorRow::Int8, LE), QString());
    QCOMPARE(Cell(inspector, InspectorRow::Float80, BE), QString());
  }

  // A cursor move over bytes that read the same announces no cell and
  // paints nothing; one byte further only the cells that read it are
  // announced, and the table paints those two cells and nothing else.
  void onlyCellsWhoseTextChangedAreRepainted() {
    std::string bytes(64, '\0');
    bytes[40] = 1;
    TFormMain form(Make("c.bin", bytes));
    form.Inspector().SetOpen(true);
    InspectorModel* model = form.Inspector().Model();
    QTableView* view = form.Inspector().Table();
    QCoreApplication::processEvents(); // the window's first paint, all of it
    int announced = 0;
    connect(model, &QAbstractItemModel::dataChanged, this, [&] { ++announced; });
    PaintedRegion painted(view->viewport());
    form.View().Nav().MoveToByte(1);
    QCoreApplication::processEvents();
    QCOMPARE(announced, 0);
    QVERIFY(painted.Region.isEmpty());
    form.View().Nav().MoveToByte(25); // byte 40 is now the sixteenth: only the GUID's last byte reads it
    QCoreApplication::processEvents();
    QCOMPARE(announced, 2);
    QCOMPARE(model->CellsChangedLastTime(), 2);
    const int guid = int(InspectorRow::Guid);
    QCOMPARE(painted.Region,
             QRegion(view->visualRect(model->index(guid, LE))) | QRegion(view->visualRect(model->index(guid, BE))));
    QVERIFY(Cell(form.Inspector(), InspectorRow::Guid, LE).endsWith(QStringLiteral("01}")));
  }

  // A value wider than its column is cut at the cell's edge, not drawn
  // past it, and still fills the cell up to its end.
  void aValueWiderThanItsCellStaysInIt() {
    TFormMain form(Make("d.bin", "\x11\x22\x33\x44\x55\x66\x77\x88\x99\xAA\xBB\xCC\xDD\xEE\xFF\x01"));
    form.Inspector().SetOpen(true);
    QTableView* view = form.Inspector().Table();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setStretchLastSection(false);
    view->setColumnWidth(LE, 90);
    view->setColumnHidden(BE, true); // bare room after the cell
    QCoreApplication::processEvents();
    const QModelIndex guid = form.Inspector().Model()->index(int(InspectorRow::Guid), LE);
    const QRect cell = view->visualRect(guid);
    const QImage shot = view->viewport()->grab().toImage();
    const QColor text = view->palette().color(QPalette::Text);
    auto inkIn = [&](int left, int right) {
      int dark = 0;
      for (int x = left; x < right; ++x)
        for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
          dark += qGray(shot.pixel(x, y)) < (qGray(text.rgb()) + 255) / 2;
      return dark;
    };
    QVERIFY(inkIn(cell.right() - 20, cell.right() - 2) > 0); // drawn up to the cut
    QCOMPARE(inkIn(cell.right() + 2, cell.right() + 60), 0); // nothing beyond it
  }

  // Enter writes each writable type at the cursor in the cell's byte
  // order, as one undo step; the window stays usable.
  void editsInPlaceWriteEachType_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes"); // from the cursor's byte on
    const auto row = [](const char* name, InspectorRow r, int column, const char* text, QByteArray bytes) {
      QTest::newRow(name) << int(r) << column << QString::fromUtf8(text) << bytes;
    };
    row("int32 -2", InspectorRow::Int32, LE, "-2", QByteArray("\xFE\xFF\xFF\xFF", 4));
    row("uint16 big", InspectorRow::UInt16, BE, "0x1234", QByteArray("\x12\x34", 2));
    row("int8 from the unsigned row", InspectorRow::UInt8, LE, "-128", QByteArray("\x80", 1));
    row("uint64", InspectorRow::UInt64, LE, "18446744073709551615", QByteArray(8, '\xFF'));
    row("half", InspectorRow::Float16, BE, "0.1", QByteArray("\x2E\x66", 2));
    row("float", InspectorRow::Float32, LE, "1.5", QByteArray("\x00\x00\xC0\x3F", 4));
    row("double", InspectorRow::Float64, BE, "-inf", QByteArray("\xFF\xF0\0\0\0\0\0\0", 8));
    row("extended", InspectorRow::Float80, LE, "1", QByteArray("\0\0\0\0\0\0\0\x80\xFF\x3F", 10));
    row("binary", InspectorRow::Binary, LE, "10100101", QByteArray("\xA5", 1));
    row("unix 32", InspectorRow::UnixTime32, BE, "2038-01-19T03:14:07Z", QByteArray("\x7F\xFF\xFF\xFF", 4));
    row("unix 64", InspectorRow::UnixTime64, LE, "2100-01-01T00:00:00Z", QByteArray("\x00\x57\x86\xF4\0\0\0\0", 8));
    row("filetime", InspectorRow::FileTime, LE, "1601-01-01T00:00:00.0000001Z", QByteArray("\x01\0\0\0\0\0\0\0", 8));
    row("dos", InspectorRow::DosDateTime, LE, "2024-05-06T07:08:10", QByteArray("\x05\x39\xA6\x58", 4));
    row("guid", InspectorRow::Guid, LE, "{00112233-4455-6677-8899-AABBCCDDEEFF}",
        QByteArray::fromHex("33221100554477668899AABBCCDDEEFF"));
  }
  void editsInPlaceWriteEachType() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    ScriptedDialogs dialogs;
    const std::string original(20, 'z');
    TFormMain form(Make("d.bin", original));
    form.Inspector().SetOpen(true);
    form.View().Nav().MoveToByte(2);
    QCOMPARE(TypeInCell(form.Inspector(), InspectorRow(row), column, text), nullptr);
    std::string expected = original;
    expected.replace(2, size_t(bytes.size()), bytes.toStdString());
    QCOMPARE(DocumentBytes(form.Ed()), expected);
    QCOMPARE(form.Doc().Cursor(), 4); // stays on the value's first byte
    QCOMPARE(form.Inspector().ErrorLine()->text(), QString());
    form.Action("AEditUndo")->trigger(); // one step
    QCOMPARE(DocumentBytes(form.Ed()), original);
    form.Action("AEditRedo")->trigger();
    QCOMPARE(DocumentBytes(form.Ed()), expected);
    QVERIFY(dialogs.Boxes.isEmpty());
  }

  // A refusal says why under the table, in the error colour, and keeps the
  // editor open; Esc then leaves the bytes as they were.
  void refusalsStayInTheEditor_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    QTest::newRow("range")
        << int(InspectorRow::Int16) << "65536"
        << "「65536」は16ビット符号付き整数の範囲外です。-32768 から 65535 までの値を入力してください。";
    QTest::newRow("float range")
        << int(InspectorRow::Float16)
        << "1e5"
        // The range in the fewest digits that tell the largest value, as Ctrl+E words it.
        << "「1e5」は2バイト浮動小数点数の範囲外です。-65500 から 65500 までの値を入力してください。";
    QTest::newRow("no number") << int(InspectorRow::Float32) << "1.5.2"
                               << "「1.5.2」は4バイト浮動小数点数の値として正しくありません。";
    QTest::newRow("seven digits") << int(InspectorRow::Binary) << "1010101"
                                  << "「1010101」は2進数の値として正しくありません。";
    QTest::newRow("no such day") << int(InspectorRow::UnixTime32) << "2023-02-29T00:00:00Z"
                                 << "「2023-02-29T00:00:00Z」はUNIX時刻 (32ビット)の値として正しくありません。";
    QTest::newRow("after 2038") << int(InspectorRow::UnixTime32) << "2038-01-19T03:14:08Z"
                                << "「2038-01-19T03:14:08Z」はUNIX時刻 (32ビット)の範囲外です。"
                                   "1901-12-13T20:45:52Z から 2038-01-19T03:14:07Z までの値を入力してください。";
    QTest::newRow("guid") << int(InspectorRow::Guid) << "{0011}"
                          << "「{0011}」はGUIDの値として正しくありません。";
  }
  void refusalsStayInTheEditor() {
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    const std::string original(20, 'z');
    TFormMain form(Make("e.bin", original));
    form.Inspector().SetOpen(true);
    QLineEdit* editor = TypeInCell(form.Inspector(), InspectorRow(row), LE, text);
    QVERIFY(editor);
    QCOMPARE(editor->text(), text);
    QLabel* error = form.Inspector().ErrorLine();
    QCOMPARE(error->text(), reason);
    QCOMPARE(error->palette().color(QPalette::WindowText), QColor(0xB0, 0x00, 0x00));
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(!OpenEditor(form.Inspector().Table()));
    QCOMPARE(DocumentBytes(form.Ed()), original);
    QVERIFY(!form.Doc().Modified());
  }

  // The character and LEB128 rows cannot be written; a double click opens
  // a writable one, and Enter on a cell too.
  void readOnlyRowsAndTheOtherWaysIn() {
    TFormMain form(Make("f.bin", "AB"));
    form.Inspector().SetOpen(true);
    InspectorModel* model = form.Inspector().Model();
    for (InspectorRow row : {InspectorRow::Character, InspectorRow::UnsignedLeb128, InspectorRow::SignedLeb128})
      QVERIFY(!(model->flags(model->index(int(row), LE)) & Qt::ItemIsEditable));
    QVERIFY(model->flags(model->index(int(InspectorRow::Int8), LE)) & Qt::ItemIsEditable);
    QCOMPARE(Cell(form.Inspector(), InspectorRow::Character, LE), QStringLiteral("A U+0041"));

    QTableView* view = form.Inspector().Table();
    view->setCurrentIndex(model->index(int(InspectorRow::Int8), LE));
    QTest::keyClick(view, Qt::Key_Return);
    QLineEdit* editor = OpenEditor(view);
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("65"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(!OpenEditor(view));
    const QRect cell = view->visualRect(model->index(int(InspectorRow::UInt16), BE));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(OpenEditor(view));
  }

  // Past the end the cells are cut short, and writing there grows the
  // document as typing would.
  void writingAtTheEndGrowsTheDocument() {
    TFormMain form(Make("g.bin", "xy"));
    form.Inspector().SetOpen(true);
    form.View().Nav().MoveToByte(1);
    QCOMPARE(Cell(form.Inspector(), InspectorRow::Int32, LE), QStringLiteral("—"));
    QCOMPARE(TypeInCell(form.Inspector(), InspectorRow::Int32, LE, QStringLiteral("-2")), nullptr);
    QCOMPARE(DocumentBytes(form.Ed()), std::string("x\xFE\xFF\xFF\xFF", 5));
    QCOMPARE(Cell(form.Inspector(), InspectorRow::Int32, LE), QStringLiteral("-2"));
  }

  // An edit made in a cell is in the journal: killed, the next run brings
  // it back, and it undoes as one step.
  void anEditInACellComesBackFromTheJournal() {
    ScriptedDialogs dialogs;
    const std::string path = Make("h.bin", std::string(16, 'q'));
    {
      TFormMain first(path);
      first.Inspector().SetOpen(true);
      first.View().Nav().MoveToByte(4);
      QCOMPARE(TypeInCell(first.Inspector(), InspectorRow::Float64, BE, QStringLiteral("0.1")), nullptr);
      const std::string journal = first.Journal().JournalPath();
      QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(journal) && std::filesystem::file_size(journal) > 0, 5000);
      first.Journal().FlushNow();
    }
    dialogs.Answers = {Answer::Yes};
    TFormMain second(path);
    std::string expected(16, 'q');
    expected.replace(4, 8, std::string("\x3F\xB9\x99\x99\x99\x99\x99\x9A", 8));
    QCOMPARE(DocumentBytes(second.Ed()), expected);
    second.Doc().Undo();
    QCOMPARE(DocumentBytes(second.Ed()), std::string(16, 'q'));
  }
};

int main(int argc, char** argv) {
  Application app(argc, argv);
  InspectorTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "InspectorTest.moc"
