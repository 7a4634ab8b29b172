// Each feature's controller on a bare window of its own, with none of the
// others: what it needs of the window is the small interface, and what it
// does works through that alone. And the table of commands the window's
// menus, tool bar and commands' states are made from.
#include "ActionTable.h"
#include "Application.h"
#include "BareWindow.h"
#include "ChangedFile.h"
#include "ClipboardCommands.h"
#include "FileCommands.h"
#include "FindCommands.h"
#include "PrivateStateFolder.h"
#include "ScriptedDialogs.h"
#include "TextPane.h"
#include "ValueCommands.h"
#include "ViewChoices.h"
#include "WindowTestFiles.h"

#include <QAction>
#include <QClipboard>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>

Q_DECLARE_METATYPE(ActionFacts)

namespace {

// A bare window holding a file with these bytes.
void Load(BareWindow& window, const std::string& path) {
  QCOMPARE(window.Session().Load(path, path), LoadResult::Loaded);
}

QStringList Names(const QList<QAction*>& actions) {
  QStringList names;
  for (const QAction* action : actions)
    names.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
  return names;
}

} // namespace

class ControllersTest : public QObject {
  Q_OBJECT

  PrivateStateFolder State;
  QTemporaryDir Dir;

  std::string Make(const char* name, const std::string& bytes) { return MakeScratchFile(Dir, name, bytes); }

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init() { State.Renew(); }

  // Rows placed by their order, whatever order they were added in, with a
  // separator wherever the hundreds change; the keys, the check and the
  // tool button's tip from the row.
  void tableMakesMenusAndToolBar() {
    QWidget owner;
    ActionFacts facts;
    ActionTable table(owner, [&] { return facts; });
    int ran = 0;
    table.Add({.Name = "C",
               .Caption = MsgEditCopy,
               .Keys = {QKeySequence(Qt::CTRL | Qt::Key_C)},
               .Run = [&](bool) { ++ran; },
               .Menu = {"M", 201},
               .Picture = 4,
               .ToolBarOrder = 100});
    table.Add({.Name = "A", .Caption = MsgActionUndo, .Menu = {"M", 100}});
    table.Add({.Name = "B", .Caption = MsgActionRedo, .Menu = {"M", 101}});
    table.Add({.Name = "D", .Caption = MsgActionAbout, .Menu = {"Other", 100}, .PaneMenuOrder = 100});
    QMenu menu;
    menu.setObjectName(QStringLiteral("M"));
    table.FillMenu(menu);
    QCOMPARE(Names(menu.actions()), (QStringList{"A", "B", "-", "C"}));
    QToolBar bar;
    table.FillToolBar(bar);
    QCOMPARE(Names(bar.actions()), QStringList{"C"});
    QMenu pane;
    table.FillPaneMenu(pane);
    QCOMPARE(Names(pane.actions()), QStringList{"D"});
    QAction* copy = table.Find("C");
    QCOMPARE(copy->text(), QStringLiteral("コピー(&C)"));
    QCOMPARE(copy->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    QCOMPARE(copy->toolTip(), QStringLiteral("コピー (Ctrl+C)"));
    QVERIFY(table.Find("A")->toolTip() != QStringLiteral("元に戻す (Ctrl+Z)"));
    copy->trigger();
    QCOMPARE(ran, 1);
    QCOMPARE(table.Find("nothing"), nullptr);
  }

  // Rows that come after their menu was made (a feature's, say) still go
  // by their order: alone between two groups, at the head or the end of a
  // group, first of all or last, each with the separators its neighbours
  // then need. A submenu row is a menu that takes rows, those before it
  // too, stands in the bar or menu that places it, and is enabled whole.
  void rowsAddedLaterTakeTheirPlaces() {
    QWidget owner;
    bool on = false;
    ActionTable table(owner, [] { return ActionFacts{}; });
    const auto add = [&](const char* name, const char* menu, int order) {
      table.Add({.Name = name, .Caption = MsgActionUndo, .Menu = {menu, order}});
    };
    table.Add({.Name = "M", .Caption = MsgMenuEdit, .Menu = {MenuBarPlace, 100}, .Submenu = true});
    add("B", "M", 200);
    add("D", "M", 401);
    QMenuBar bar;
    table.FillMenuBar(bar);
    QMenu* menu = table.Menu("M");
    QVERIFY(menu);
    QCOMPARE(menu->parent(), &bar);
    QCOMPARE(bar.actions(), QList<QAction*>{menu->menuAction()});
    QCOMPARE(menu->title(), QStringLiteral("編集(&E)"));
    QCOMPARE(Names(menu->actions()), (QStringList{"B", "-", "D"}));
    add("C", "M", 300);
    QCOMPARE(Names(menu->actions()), (QStringList{"B", "-", "C", "-", "D"}));
    add("D0", "M", 400);
    add("C1", "M", 301);
    add("A", "M", 100);
    add("E", "M", 500);
    add("D1", "M", 401);
    QCOMPARE(Names(menu->actions()), (QStringList{"A", "-", "B", "-", "C", "C1", "-", "D0", "D", "D1", "-", "E"}));

    add("S1", "S", 100);
    table.Add({.Name = "S",
               .Caption = MsgMenuView,
               .Enabled = [&](const ActionFacts&) { return on; },
               .Menu = {"M", 302},
               .Submenu = true});
    add("S2", "S", 200);
    QMenu* sub = table.Menu("S");
    QCOMPARE(sub->parent(), menu);
    QCOMPARE(menu->actions().indexOf(sub->menuAction()), menu->actions().indexOf(table.Find("C1")) + 1);
    QCOMPARE(Names(sub->actions()), (QStringList{"S1", "-", "S2"}));
    table.Refresh();
    QVERIFY(!sub->isEnabled());
    QVERIFY(!sub->menuAction()->isEnabled());
    on = true;
    table.Refresh();
    QVERIFY(sub->isEnabled());
    QVERIFY(sub->menuAction()->isEnabled());
  }

  // Each rule as the document stands when the table is refreshed.
  void tableRules_data() {
    QTest::addColumn<ActionFacts>("facts");
    QTest::addColumn<bool>("savable");
    QTest::addColumn<bool>("hasBytes");
    QTest::addColumn<bool>("insertChecked");
    const auto facts = [](int64_t length, bool modified, bool holds, bool insert = false) {
      ActionFacts f;
      f.Length = length;
      f.Modified = modified;
      f.HoldsDocument = holds;
      f.InsertMode = insert;
      return f;
    };
    QTest::newRow("new window") << facts(0, false, false) << false << false << false;
    QTest::newRow("empty file loaded") << facts(0, false, true) << true << false << false;
    QTest::newRow("emptied by edits") << facts(0, true, false) << true << false << false;
    QTest::newRow("bytes") << facts(3, false, true, true) << true << true << true;
  }
  void tableRules() {
    QFETCH(ActionFacts, facts);
    QWidget owner;
    ActionFacts now;
    ActionTable table(owner, [&] { return now; });
    QAction* save = table.Add({.Name = "S", .Caption = MsgActionSave, .Enabled = ActionRules::Savable});
    QAction* find = table.Add({.Name = "F", .Caption = MsgActionFind, .Enabled = ActionRules::HasBytes});
    QAction* insert = table.Add({.Name = "I", .Caption = MsgEditInsertMode, .Checked = ActionRules::InsertMode});
    QAction* about = table.Add({.Name = "A", .Caption = MsgActionAbout});
    now = facts;
    table.Refresh();
    QTEST(save->isEnabled(), "savable");
    QTEST(find->isEnabled(), "hasBytes");
    QVERIFY(insert->isCheckable());
    QTEST(insert->isChecked(), "insertChecked");
    QVERIFY(about->isEnabled()); // no rule: always on
  }

  // Open, the caption and the save dialog's proposal, the hooks that tell
  // the disk watch, Save As to a new name, and Close asking about edits.
  void fileCommandsAlone() {
    ScriptedDialogs dialogs;
    BareWindow window;
    window.setWindowTitle(QStringLiteral("Kelvane"));
    FileCommands files(window);
    int loaded = 0, named = 0;
    files.FileLoaded = [&] { ++loaded; };
    files.FileNamed = [&] { ++named; };
    const std::string path = Make("a.bin", "ABC");
    QVERIFY(files.OpenFile(path));
    QCOMPARE(DocumentBytes(window.Ed()), std::string("ABC"));
    QCOMPARE(window.windowTitle(), QStringLiteral("a.bin - Kelvane"));
    QCOMPARE(files.SaveProposal(), path);
    QCOMPARE(loaded, 1);
    QCOMPARE(named, 1);
    QTest::keyClicks(window.View().LaidOutPane(Pane::Data), QStringLiteral("FF"));
    const std::string copy = Dir.filePath(QStringLiteral("b.bin")).toStdString();
    dialogs.FileNames = {QString::fromStdString(copy)};
    QVERIFY(files.SaveFileAs());
    QCOMPARE(window.windowTitle(), QStringLiteral("b.bin - Kelvane"));
    QCOMPARE(named, 2);
    QTest::keyClicks(window.View().LaidOutPane(Pane::Data), QStringLiteral("0"));
    dialogs.Answers = {Answer::Cancel};
    QVERIFY(!files.CloseFile());
    QVERIFY(window.Doc().Modified());
    dialogs.Answers = {Answer::No};
    QVERIFY(files.CloseFile());
    QVERIFY(!window.Doc().HoldsMemory());
    QCOMPARE(window.windowTitle(), QStringLiteral("Kelvane"));
  }

  // The session's file and its folder are watched; a change is asked about
  // once, and Yes loads the file afresh.
  void changedFileAlone() {
    ScriptedDialogs dialogs;
    BareWindow window;
    ChangedFileWatch watch(window);
    const std::string path = Make("c.bin", "ABCD");
    Load(window, path);
    watch.WatchFile();
    QCOMPARE(watch.Watcher()->files(), QStringList{QString::fromStdString(path)});
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    watch.AskAboutChangedFile();
    QCOMPARE(dialogs.Boxes.size(), 0); // nothing changed
    const timespec old[2] = {{1000000, 0}, {1000000, 0}};
    utimensat(AT_FDCWD, path.c_str(), old, 0);
    std::ofstream(path, std::ios::binary) << "XY";
    dialogs.Answers = {Answer::Yes};
    watch.AskAboutChangedFile();
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(DocumentBytes(window.Ed()), std::string("XY"));
    watch.AskAboutChangedFile();
    QCOMPARE(dialogs.Boxes.size(), 1); // the file as loaded now
  }

  // Find selects the hit, F3 goes on from it, Go to moves the cursor and
  // Replace All changes every hit as one step.
  void findAlone() {
    ScriptedDialogs dialogs;
    BareWindow window;
    FindCommands finder(window);
    Load(window, Make("f.bin", std::string("xAByyAB", 7)));
    QVERIFY(finder.Find({QStringLiteral("41 42")}));
    QCOMPARE(window.Doc().Selection(), (std::optional<ByteRange>{{1, 2}}));
    QVERIFY(finder.FindAgain(FindCommand::Next));
    QCOMPARE(window.Doc().Selection(), (std::optional<ByteRange>{{5, 6}}));
    QCOMPARE(finder.Choices().Patterns, QStringList{QStringLiteral("41 42")});
    QVERIFY(finder.GoTo(QStringLiteral("3")));
    QCOMPARE(window.Doc().Cursor(), int64_t{6});
    QVERIFY(!finder.GoTo(QStringLiteral("99")));
    QCOMPARE(dialogs.Boxes.size(), 1);
    FindRequest replace{QStringLiteral("41 42")};
    replace.Replacement = QStringLiteral("5A");
    QVERIFY(finder.ReplaceAll(replace));
    QCOMPARE(DocumentBytes(window.Ed()), std::string("xZyyZ"));
    window.Doc().Undo();
    QCOMPARE(DocumentBytes(window.Ed()), std::string("xAByyAB"));
  }

  // Copy puts the selection out raw and as hex text; Paste takes it back;
  // another paste asked first may take it instead; the offer follows the
  // clipboard.
  void clipboardAlone() {
    ScriptedDialogs dialogs;
    BareWindow window;
    ClipboardCommands clipboard(window);
    int offers = 0;
    clipboard.OffersChanged = [&] { ++offers; };
    Load(window, Make("k.bin", "ABCD"));
    window.View().Nav().SelectBytes(1, 2);
    QVERIFY(clipboard.CopySelection());
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->text(), QStringLiteral("42 43"));
    QVERIFY(clipboard.Offers());
    QVERIFY(offers > 0);
    window.View().Nav().MoveToByte(0);
    QVERIFY(clipboard.PasteClipboard());
    QCOMPARE(DocumentBytes(window.Ed()), std::string("BCCD"));
    bool asked = false;
    clipboard.TakePasteFirst = [&](const QMimeData&) {
      asked = true;
      return std::optional<bool>(false);
    };
    QVERIFY(!clipboard.PasteClipboard());
    QVERIFY(asked);
    QCOMPARE(DocumentBytes(window.Ed()), std::string("BCCD"));
    QGuiApplication::clipboard()->setText(QStringLiteral("4B 0"));
    clipboard.TakePasteFirst = nullptr;
    QVERIFY(!clipboard.PasteClipboard()); // an odd count of digits is refused
    QCOMPARE(dialogs.Boxes.size(), 1);
    QGuiApplication::clipboard()->clear();
    QVERIFY(!clipboard.Offers());
  }

  // A value written at the cursor in the chosen order, one step; a text out
  // of the type's range is refused with the range named.
  void valuesAlone() {
    ScriptedDialogs dialogs;
    BareWindow window;
    ValueCommands values(window);
    Load(window, Make("v.bin", std::string(4, '\0')));
    window.View().Nav().MoveToByte(1);
    QVERIFY(values.WriteValue({ValueType::Int16, ByteOrder::BigEndian, QStringLiteral("258")}));
    QCOMPARE(DocumentBytes(window.Ed()), std::string("\0\1\2\0", 4));
    QVERIFY(!values.WriteValue({ValueType::Int8, ByteOrder::LittleEndian, QStringLiteral("300")}));
    QCOMPARE(dialogs.Boxes.size(), 1);
    QVERIFY(dialogs.Boxes[0].Text.contains(QStringLiteral("-128")));
    window.Doc().Undo();
    QCOMPARE(DocumentBytes(window.Ed()), std::string(4, '\0'));
  }

  // The byte order reaches the editor, the panels' tips and the state
  // line's label; the encoding reaches the editor and the character pane.
  void viewChoicesAlone() {
    BareWindow window;
    ViewChoices choices(window);
    Load(window, Make("e.bin", "\x01\x02"));
    choices.SetByteOrder(ByteOrder::BigEndian);
    QCOMPARE(window.Ed().Drawing.Order(), ByteOrder::BigEndian);
    QCOMPARE(choices.ByteOrderIndicator()->text(), QStringLiteral("BE"));
    QVERIFY(window.View().StatusPanel(1)->toolTip().contains(QStringLiteral("ビッグエンディアン")));
    choices.SetCharEncoding(CharEncoding::ShiftJis);
    QCOMPARE(window.Ed().Drawing.Encoding(), CharEncoding::ShiftJis);
  }
};

int main(int argc, char** argv) {
  Application app(argc, argv);
  ControllersTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ControllersTest.moc"
