// New, Open, Save, Save As, Close, Exit and drops, offscreen, with the
// dialogs answered from a script and launches recorded instead of started.
#include "FileCommands.h"
#include "Application.h"
#include "DroppedFiles.h"
#include "FileIo.h"
#include "FindCommands.h"
#include "HexView.h"
#include "Launch.h"
#include "Main.h"
#include "Messages.h"
#include "PrivateStateFolder.h"
#include "ScriptedDialogs.h"
#include "Strings.h"
#include "TextPane.h"
#include "WindowTestFiles.h"

#include <QAction>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <map>
#include <sys/stat.h>

namespace {

// One launch as the recorder saw it: the program path and its arguments, exactly as the window
// passed them.
struct Launch {
  std::string Path;
  std::vector<std::string> Arguments;
};

// Records launches for the life of a test; a failing recorder answers as a
// program that cannot be started.
struct LaunchRecorder {
  // Launches in the order they were asked for; the tests read them by index.
  QList<Launch> Launches;
  explicit LaunchRecorder(bool fails = false) {
    // The capture of this ties the hook to this recorder, so the destructor must clear it before
    // the recorder goes away; none outlives its test.
    SetLaunchFunction([this, fails](const std::string& path, const std::vector<std::string>& arguments) {
      Launches.append({path, arguments});
      return fails ? -1 : 4242;
    });
  }
  // An empty function puts back the launcher used outside tests.
  ~LaunchRecorder() { SetLaunchFunction({}); }
};

// Every write of document bytes fails while one of these lives: the disk
// is full.
struct FailingWrites {
  FailingWrites() {
    // The hook has the shape of write(2): it sets errno and returns -1, the way a real full disk
    // answers.
    SetWriteFunction([](int, const void*, size_t) -> ssize_t {
      errno = ENOSPC;
      return -1;
    });
  }
  // nullptr puts back the plain write, so later saves in the same test reach the disk.
  ~FailingWrites() { SetWriteFunction(nullptr); }
};

// Turns the path into a std::string with QString::toStdString, the form the window keeps and the
// launcher records.
std::string Bytes(const QString& path) { return path.toStdString(); }
using Names = std::vector<std::string>;

// A file that cannot be opened reads as an empty array, so comparisons against it fail rather than
// crash.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

} // namespace

// Each slot builds its own window and ScriptedDialogs, so boxes, proposals and answers never carry
// over between tests. Only Dir and State persist across the run.
class FileCommandsTest : public QObject {
  Q_OBJECT

  PrivateStateFolder State;

  // One temporary folder serves the whole run. Tests that reuse a file name get it truncated and
  // rewritten by MakeFile.
  QTemporaryDir Dir;

  // Truncate matters: a data row may write shorter bytes than an earlier row did under the same
  // name.
  QString MakeFile(const QString& name, const QByteArray& bytes = "0123456789") {
    const QString path = Dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
  }

  // Keys go to the data pane, where each hex digit edits the byte under the cursor.
  static void Type(TFormMain& form, const char* keys) {
    QTest::keyClicks(form.View().LaidOutPane(Pane::Data), QString::fromLatin1(keys));
  }

  // Builds the drop's MIME data and passes it through GetDroppedFiles, as a real drop would,
  // without a drag event.
  static void Drop(TFormMain& form, const QList<QUrl>& urls) {
    QMimeData mime;
    mime.setUrls(urls);
    form.Files().HandleDropFiles(GetDroppedFiles(mime));
  }

private slots:
  // Gives every test a fresh private state folder, so settings saved by one test cannot shape the
  // next.
  void init() { State.Renew(); }
  // Qt's test mode points standard locations at test folders instead of the user's own.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void actionsCarryCaptionsShortcutsAndEnabling() {
    ScriptedDialogs dialogs;
    TFormMain form;
    const struct {
      const char* Name;
      const char* Caption;
      QKeySequence Shortcut;
    } actions[] = {
        {"AFileNew", "新規作成(&N)", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"AFileOpen", "開く(&O)...", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"AFileSave", "上書き保存(&S)", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"AFileSaveAs", "名前を付けて保存(&A)...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"AFileClose", "閉じる(&C)", QKeySequence(Qt::CTRL | Qt::Key_W)},
        {"AFileExit", "終了(&X)", QKeySequence(Qt::ALT | Qt::Key_X)},
        {"AHelpAbout", "バージョン情報(&A)...", {}},
    };
    // QVERIFY2 stops on a missing action before it is dereferenced, and names it in the failure.
    for (const auto& a : actions) {
      QAction* action = form.Action(a.Name);
      QVERIFY2(action, a.Name);
      QCOMPARE(action->text(), QString::fromUtf8(a.Caption));
      QCOMPARE(action->shortcut(), a.Shortcut);
    }
    // shortcut() reports only the first key, so Ctrl+Q, the second shortcut of Exit, is checked
    // here.
    QCOMPARE(form.Action("AFileExit")->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::ALT | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Q)}));
    // A fresh untitled window holds nothing, so Save starts disabled. One typed digit is enough to
    // enable it.
    QVERIFY(!form.Action("AFileSave")->isEnabled());
    Type(form, "1");
    QVERIFY(form.Action("AFileSave")->isEnabled());
    QVERIFY(form.Action("AFileSaveAs")->isEnabled());
    QVERIFY(form.Action("AFileClose")->isEnabled());
    QVERIFY(form.Action("AFileNew")->isEnabled());
  }

  // --goto: the file opens with the cursor at the address, in any form Go
  // to takes; an address the file does not have gets Go to's box.
  void openAtAnAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("box");
    // Go to reads a bare number as hexadecimal, so "40" is 64, one past the last byte of the
    // 64-byte file. That end position is accepted; "41" is not.
    QTest::newRow("hexadecimal") << "0x21" << 0x21 << "";
    QTest::newRow("the pane's form") << "0000:0030" << 0x30 << "";
    QTest::newRow("decimal") << "#7" << 7 << "";
    QTest::newRow("the end") << "40" << 0x40 << "";
    QTest::newRow("past the end") << "41" << 0 << "アドレス 41 は範囲外です。";
    QTest::newRow("no address") << "zz" << 0 << "アドレス zz が正しくありません。";
  }
  void openAtAnAddress() {
    QFETCH(QString, address);
    QFETCH(int, byte);
    QFETCH(QString, box);
    ScriptedDialogs dialogs;
    TFormMain form;
    // OpenFileAt succeeds even when the address is rejected: the file still loads, and the cursor
    // stays at 0.
    QVERIFY(form.OpenFileAt(Bytes(MakeFile(QStringLiteral("at.bin"), QByteArray(64, 'a'))), address));
    QCOMPARE(form.Doc().Bytes().Length(), 64);
    // The cursor counts hex digits, two per byte, so address 0x21 is expected at 0x42.
    QCOMPARE(form.Doc().Cursor(), byte * 2);
    QCOMPARE(dialogs.Boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
      QCOMPARE(dialogs.Boxes[0].Text, box);
  }

  // Save, Save As and Close act on every document that holds bytes or
  // unsaved edits, however it got there; Ctrl+S then writes what the window
  // shows, an emptied file included.
  void saveFollowsEveryStep_data() {
    // The byte 0x30 is the ASCII '0', so the search in the Replace step matches every byte of the
    // "0000" row.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("delete, undo, redo, type, undo, redo")
        << QByteArray("A") << QStringList{"Del", "^Z", "^Y", "7", "^Z", "^Y"};
    QTest::newRow("delete, undo, redo") << QByteArray("A") << QStringList{"Del", "^Z", "^Y"};
    QTest::newRow("select all, delete") << QByteArray("0123456789") << QStringList{"^A", "Del"};
    QTest::newRow("select all, cut, paste, undo twice")
        << QByteArray("0123456789") << QStringList{"^A", "^X", "^V", "^Z", "^Z", "^Y"};
    QTest::newRow("backspace, insert mode typing")
        << QByteArray("A") << QStringList{"End", "Right", "Back", "Ins", "4", "2", "^Z", "^Y"};
    QTest::newRow("replace all, undo, redo") << QByteArray("0000") << QStringList{"Replace", "^Z", "^Y"};
  }
  void saveFollowsEveryStep() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, steps);
    ScriptedDialogs dialogs;
    const QString path = MakeFile(QStringLiteral("steps.bin"), bytes);
    TFormMain form(path.toStdString());
    QVERIFY(QTest::qWaitForWindowActive(&form));
    TextPane* data = form.View().LaidOutPane(Pane::Data);
    // "End" is Ctrl+End, the end of the data. A step not in this map is typed as hex digits.
    const std::map<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {"Del", {Qt::Key_Delete, {}}},
        {"Back", {Qt::Key_Backspace, {}}},
        {"End", {Qt::Key_End, Qt::ControlModifier}},
        {"Right", {Qt::Key_Right, {}}},
        {"Ins", {Qt::Key_Insert, {}}},
        {"^A", {Qt::Key_A, Qt::ControlModifier}},
        {"^X", {Qt::Key_X, Qt::ControlModifier}},
        {"^V", {Qt::Key_V, Qt::ControlModifier}},
        {"^Z", {Qt::Key_Z, Qt::ControlModifier}},
        {"^Y", {Qt::Key_Y, Qt::ControlModifier}},
    };
    for (const QString& step : steps) {
      if (step == QLatin1String("Replace")) {
        QVERIFY(
            form.Finder().ReplaceAll({QStringLiteral("30"), true, TextEncoding::Utf8, false, QStringLiteral("31 32")}));
        // Clearing here limits the final emptiness check to boxes raised by the save.
        dialogs.Boxes.clear(); // how many were replaced
      } else if (keys.count(step))
        QTest::keyClick(data, keys.at(step).first, keys.at(step).second);
      else
        Type(form, step.toLatin1().constData());
      // Whenever the document holds bytes or unsaved edits, all three commands must be enabled
      // after each step, not just at the end.
      const bool savable = form.Doc().Bytes().Length() != 0 || form.Doc().Modified();
      for (const char* name : {"AFileSave", "AFileSaveAs", "AFileClose"})
        QVERIFY2(!savable || form.Action(name)->isEnabled(), qPrintable(step + QLatin1Char(' ') + QLatin1String(name)));
    }
    QVERIFY(form.Doc().Modified());
    // The bytes are captured before Ctrl+S, so the file is compared with what the window showed.
    // An emptied document must produce an empty file.
    const QByteArray shown = QByteArray::fromStdString(DocumentBytes(form.Ed()));
    QTest::keyClick(data, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!form.Doc().Modified());
    QCOMPARE(ReadAll(path), shown);
    QVERIFY(dialogs.Boxes.isEmpty());
  }

  // The file commands' keys reach them from the hex pane, which has the
  // keys, and type nothing there.
  void shortcutsReachTheCommands() {
    ScriptedDialogs dialogs;
    LaunchRecorder launches;
    const QString path = MakeFile(QStringLiteral("keys.bin"), "0123");
    TFormMain form(Bytes(path));
    QVERIFY(QTest::qWaitForWindowActive(&form));
    TextPane* data = form.View().LaidOutPane(Pane::Data);
    // This window already holds a file, so New starts another instance, with no arguments.
    QTest::keyClick(data, Qt::Key_N, Qt::ControlModifier); // New: another window, as the file is open
    QCOMPARE(launches.Launches.size(), 1);
    QVERIFY(launches.Launches[0].Arguments.empty());
    QTest::keyClick(data, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); // Save As: its dialog, cancelled
    QCOMPARE(dialogs.Proposals.size(), 1);
    Type(form, "9");
    QTest::keyClick(data, Qt::Key_W, Qt::ControlModifier); // Close: asks about the edit; Cancel keeps it
    QCOMPARE(dialogs.Boxes.size(), 1);
    QVERIFY(form.Doc().Modified());
    dialogs.Answers = {Answer::No};
    QTest::keyClick(data, Qt::Key_W, Qt::ControlModifier); // No: closed
    QVERIFY(!form.Doc().HoldsMemory());
    // No discarded the typed 9, so the file keeps its original bytes.
    QCOMPARE(ReadAll(path), QByteArray("0123"));
    QTest::keyClick(data, Qt::Key_Q, Qt::ControlModifier); // Quit
    // QTRY_VERIFY polls, because the window may hide only after the event loop runs.
    QTRY_VERIFY(!form.isVisible());
  }

  // The unsaved-changes question, answered in turn; the document was loaded
  // from a file, modified, and Close chosen.
  void closeLoop_data() {
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes saves") << QList<int>{int(Answer::Yes)} << false << true << 1 << true;
    QTest::newRow("no discards") << QList<int>{int(Answer::No)} << false << true << 1 << false;
    QTest::newRow("cancel keeps") << QList<int>{int(Answer::Cancel)} << false << false << 1 << false;
    QTest::newRow("failed save asks again")
        << QList<int>{int(Answer::Yes), int(Answer::No)} << true << true << 2 << false;
  }
  // FailingWrites is emplaced before the answers are queued and lives until the test ends. Every
  // save attempt in a failing row therefore fails, which is what makes Close ask again.
  void closeLoop() {
    QFETCH(QList<int>, answers);
    QFETCH(bool, saveFails);
    QFETCH(bool, closed);
    QFETCH(int, questions);
    QFETCH(bool, saved);
    ScriptedDialogs dialogs;
    const QString path = MakeFile(QStringLiteral("close.bin"));
    TFormMain form(path.toStdString());
    Type(form, "F");
    std::optional<FailingWrites> full;
    if (saveFails)
      full.emplace();
    for (int answer : answers)
      dialogs.Answers.push_back(Answer(answer));
    QCOMPARE(form.Files().CloseFile(), closed);
    // Only warnings are the question. The error box of a failed save sits between them and is
    // counted separately.
    const QList<AskedBox> questionsAsked = [&] {
      QList<AskedBox> asked;
      for (const AskedBox& box : dialogs.Boxes)
        if (box.Kind == BoxKind::Warning)
          asked.append(box);
      return asked;
    }();
    QCOMPARE(int(questionsAsked.size()), questions);
    QCOMPARE(questionsAsked[0].Buttons, BoxButtons::YesNoCancel);
    QCOMPARE(questionsAsked[0].Text, FmtMessage(MsgSaveChanges, path));
    if (saveFails)
      QCOMPARE(dialogs.Boxes[1].Text, FmtMessage(MsgCannotOverwrite, path));
    QCOMPARE(form.Doc().HoldsMemory(), !closed);
    QCOMPARE(form.windowTitle(), closed ? QStringLiteral("Kelvane") : QStringLiteral("close.bin - Kelvane"));
    if (closed)
      QCOMPARE(form.Files().SaveProposal(), std::string("無題"));
    // Typing F over '0' (0x30) gives 0xF0, so the first byte shows whether Yes reached the disk.
    QCOMPARE(ReadAll(path).at(0), saved ? char(0xF0) : '0');
  }

  void untitledDocumentGoesToSaveAsAndCancellingAsksAgain() {
    ScriptedDialogs dialogs;
    TFormMain form;
    Type(form, "AB");
    dialogs.Answers = {Answer::Yes, Answer::Cancel};
    // An empty name is how the script answers a Save As dialog as cancelled. Close then asks
    // again, and the queued Cancel keeps the document.
    dialogs.FileNames = {QString()}; // the Save As dialog is cancelled
    QVERIFY(!form.Files().CloseFile());
    QCOMPARE(dialogs.Boxes.size(), 2);
    QCOMPARE(dialogs.Boxes[0].Text, FmtMessage(MsgSaveChanges, QString()));
    QCOMPARE(dialogs.Proposals, QStringList{QStringLiteral("無題")});
    QVERIFY(form.Doc().Modified());
    // Two hex digits fill one byte, so "AB" leaves a single byte, 0xAB.
    QCOMPARE(form.Doc().Bytes().Length(), 1);
  }

  void exitWithCancelKeepsTheWindow() {
    ScriptedDialogs dialogs;
    TFormMain form(MakeFile(QStringLiteral("exit.bin")).toStdString());
    Type(form, "7");
    dialogs.Answers = {Answer::Cancel};
    form.Action("AFileExit")->trigger();
    QVERIFY(form.isVisible());
    QVERIFY(form.Doc().Modified());
    // The typed 7 replaced the high digit of '0', giving 0x70; Cancel left it unsaved.
    QCOMPARE(form.Doc().Bytes().At(0), 0x70);
    dialogs.Answers = {Answer::No};
    form.Action("AFileExit")->trigger();
    QVERIFY(!form.isVisible());
  }

  void saveAsOntoAnExistingFile() {
    ScriptedDialogs dialogs;
    TFormMain form(MakeFile(QStringLiteral("source.bin")).toStdString());
    const QString existing = MakeFile(QStringLiteral("existing.bin"), "old");
    // The first pick of the existing file is answered No, so the dialog reopens proposing that
    // file; the second pick is answered Yes.
    dialogs.FileNames = {existing, existing};
    dialogs.Answers = {Answer::No, Answer::Yes};
    QVERIFY(form.Files().SaveFileAs());
    QCOMPARE(dialogs.Proposals, (QStringList{Dir.filePath(QStringLiteral("source.bin")), existing}));
    QCOMPARE(dialogs.Boxes[0].Text, FmtMessage(MsgAlreadyExists, existing));
    QCOMPARE(dialogs.Boxes[0].Buttons, BoxButtons::YesNo);
    // The replaced file now holds the source's bytes, and the window follows it to the new name.
    QCOMPARE(ReadAll(existing), QByteArray("0123456789"));
    QCOMPARE(form.windowTitle(), QStringLiteral("existing.bin - Kelvane"));
    QCOMPARE(form.FileName(), Bytes(existing));
  }

  void saveAsToAnUncreatableNameReportsIt() {
    ScriptedDialogs dialogs;
    const QString source = MakeFile(QStringLiteral("src.bin"));
    TFormMain form(source.toStdString());
    Type(form, "1");
    // A path below a regular file cannot be created, so the save fails before anything is written.
    const QString bad = source + QStringLiteral("/below.bin"); // under a regular file
    dialogs.FileNames = {bad};
    QVERIFY(!form.Files().SaveFileAs());
    QCOMPARE(dialogs.Boxes.last().Text, FmtMessage(MsgCannotCreate, bad));
    QVERIFY(form.Doc().Modified());
    QCOMPARE(form.FileName(), Bytes(source));
  }

  void saveKeepsPermissionsAndRecreatesARemovedFile() {
    ScriptedDialogs dialogs;
    const QString path = MakeFile(QStringLiteral("perm.bin"));
    // 0604 differs from any usual default, so a save that recreated the file with defaults would
    // show here.
    chmod(QFile::encodeName(path).constData(), 0604);
    TFormMain form(path.toStdString());
    Type(form, "9");
    QVERIFY(form.Files().SaveFile());
    QVERIFY(!form.Doc().Modified());
    struct stat info {};
    stat(QFile::encodeName(path).constData(), &info);
    QCOMPARE(info.st_mode & 0777, 0604u);

    // With the file removed, the next save must create it anew and use the process umask.
    QFile::remove(path);
    Type(form, "8");
    const mode_t mask = umask(027);
    QVERIFY(form.Files().SaveFile());
    umask(mask);
    stat(QFile::encodeName(path).constData(), &info);
    // 0666 masked by 027 gives 0640.
    QCOMPARE(info.st_mode & 0777, 0640u); // created anew, nothing of the old file applied
    // Both typed digits hit the first byte: '0' becomes 0x90 after the 9 and 0x98 after the 8,
    // while the second byte stays '1'.
    QCOMPARE(ReadAll(path).left(2), QByteArray("\x98"
                                               "1"));
  }

  void saveOnAFailingPathShowsItsBoxAndStaysModified() {
    ScriptedDialogs dialogs;
    const QString path = MakeFile(QStringLiteral("fail.bin"));
    TFormMain form(path.toStdString());
    Type(form, "5");
    {
      // The scope limits the failing writes to this one save, so ReadAll below reads the disk
      // normally.
      FailingWrites full;
      QVERIFY(!form.Files().SaveFile());
    }
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Kind, BoxKind::Error);
    QCOMPARE(dialogs.Boxes[0].Text, FmtMessage(MsgCannotOverwrite, path));
    QVERIFY(form.Doc().Modified());
    QCOMPARE(ReadAll(path), QByteArray("0123456789"));
  }

  void savesReachTheLoadedFileAfterTheFolderChanged() {
    ScriptedDialogs dialogs;
    MakeFile(QStringLiteral("rel.bin"));
    const QString before = QDir::currentPath();
    // The file is opened by a relative name, then the folder changes, and the save must still
    // reach the first folder's file.
    QDir::setCurrent(Dir.path());
    TFormMain form("rel.bin");
    QDir::setCurrent(QDir::tempPath());
    Type(form, "E");
    QVERIFY(form.Files().SaveFile());
    QDir::setCurrent(before);
    QCOMPARE(ReadAll(Dir.filePath(QStringLiteral("rel.bin"))).at(0), char(0xE0));
    // The window keeps the name as typed, even though saves resolve it against the folder in
    // effect at load time.
    QCOMPARE(form.FileName(), std::string("rel.bin"));
  }

  void newLaunchesOnlyFromAnOccupiedWindow() {
    ScriptedDialogs dialogs;
    LaunchRecorder launches;
    // An empty untitled window and one holding a 0-byte file both count as free, so New succeeds
    // without launching.
    TFormMain free;
    QVERIFY(free.Files().NewWindow());
    TFormMain empty(MakeFile(QStringLiteral("zero.bin"), {}).toStdString());
    QVERIFY(empty.Files().NewWindow());
    QVERIFY(launches.Launches.isEmpty());
    TFormMain occupied(MakeFile(QStringLiteral("one.bin")).toStdString());
    QVERIFY(occupied.Files().NewWindow());
    QCOMPARE(launches.Launches.size(), 1);
    // A launch runs the running executable itself.
    QCOMPARE(launches.Launches[0].Path, Bytes(QCoreApplication::applicationFilePath()));
    QVERIFY(launches.Launches[0].Arguments.empty());
  }

  void secondOpenLaunchesAndLeavesThisWindowAlone() {
    ScriptedDialogs dialogs;
    LaunchRecorder launches;
    const QString first = MakeFile(QStringLiteral("first.bin"));
    TFormMain form(first.toStdString());
    // The chosen name need not exist: with a file already loaded, Open hands it to a new instance
    // and reports nothing here.
    const QString other = Dir.filePath(QStringLiteral("does not exist.bin"));
    dialogs.FileNames = {other};
    QVERIFY(form.Files().OpenWithDialog());
    QCOMPARE(launches.Launches.size(), 1);
    QCOMPARE(launches.Launches[0].Arguments, Names{Bytes(other)});
    QCOMPARE(form.FileName(), Bytes(first));
    QCOMPARE(form.Doc().Bytes().Length(), 10);
    QVERIFY(dialogs.Boxes.isEmpty());
  }

  void droppedFilesLoadTheFirstAndLaunchTheRest() {
    ScriptedDialogs dialogs;
    LaunchRecorder launches;
    TFormMain form;
    const QString zero = MakeFile(QStringLiteral("d0.bin"), {});
    const QString a = MakeFile(QStringLiteral("d1.bin"));
    const QString b = MakeFile(QStringLiteral("d2.bin"));
    const QString c = MakeFile(QStringLiteral("d3.bin"));
    // A 0-byte file leaves the window free, so the next one loads here too;
    // a URL that is no local file is ignored.
    Drop(form, {QUrl::fromLocalFile(zero), QUrl(QStringLiteral("https://example.invalid/x")), QUrl::fromLocalFile(a),
                QUrl::fromLocalFile(b), QUrl::fromLocalFile(c)});
    QCOMPARE(form.FileName(), Bytes(a));
    QCOMPARE(launches.Launches.size(), 2);
    QCOMPARE(launches.Launches[0].Arguments, Names{Bytes(b)});
    QCOMPARE(launches.Launches[1].Arguments, Names{Bytes(c)});
  }

  void aFailedOpenStopsTheRestOfADrop() {
    ScriptedDialogs dialogs;
    LaunchRecorder launches;
    TFormMain form;
    // The missing first file raises one box and ends the drop, so after.bin is neither loaded nor
    // launched.
    Drop(form, {QUrl::fromLocalFile(Dir.filePath(QStringLiteral("gone.bin"))),
                QUrl::fromLocalFile(MakeFile(QStringLiteral("after.bin")))});
    QCOMPARE(dialogs.Boxes.size(), 1);
    QVERIFY(!form.Doc().HoldsMemory());
    QVERIFY(launches.Launches.isEmpty());
  }
};

int main(int argc, char** argv) {
  // The Application must exist before the test object and the windows its slots create.
  Application app(argc, argv);
  FileCommandsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "FileCommandsTest.moc"
