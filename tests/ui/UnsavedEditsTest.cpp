// Undo and redo from the window, and the journal of unsaved edits: written
// within a second of the keys, removed when the edits are saved or dropped,
// offered back after the program ended without asking, never applied to a
// file that changed, and switched off with one warning when it cannot be
// written.
#include "Application.h"
#include "EditJournal.h"
#include "FileCommands.h"
#include "FileIo.h"
#include "FileNames.h"
#include "HexView.h"
#include "JournalFormat.h"
#include "Main.h"
#include "Messages.h"
#include "PrivateStateFolder.h"
#include "ScriptedDialogs.h"
#include "Strings.h"
#include "TextPane.h"
#include "WindowNotice.h"
#include "WindowTestFiles.h"

#include <QAction>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

void Type(TFormMain& form, const char* keys) {
  QTest::keyClicks(form.View().LaidOutPane(Pane::Data), QString::fromLatin1(keys));
}

int64_t SizeOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? int64_t(info.st_size) : -1;
}

// The journal as a kill at the moment of a save's last sync would leave it:
// the new file named, the journal not yet removed.
struct KillPoint {
  std::string Journal;
  ino_t Folder = 0; // the saved file's folder, whose sync ends a save
  std::optional<std::string> Left;
};
KillPoint Kill;

int NoteJournalAtSave(int fd, bool dataOnly) {
  struct stat info {};
  if (!dataOnly && fstat(fd, &info) == 0 && info.st_ino == Kill.Folder && !Kill.Left) {
    std::ifstream in(Kill.Journal, std::ios::binary);
    Kill.Left = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return fsync(fd);
}

// A disk that takes half a second for every sync.
int SlowSync(int fd, bool dataOnly) {
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  return dataOnly ? fdatasync(fd) : fsync(fd);
}

} // namespace

class UnsavedEditsTest : public QObject {
  Q_OBJECT

  PrivateStateFolder State;
  QTemporaryDir Dir;

  std::string Make(const char* name, const std::string& bytes) {
    const std::string path = Dir.filePath(QString::fromLatin1(name)).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    const timespec old[2] = {{1000000, 0}, {1000000, 0}}; // a later change shows as a new time
    utimensat(AT_FDCWD, path.c_str(), old, 0);
    return path;
  }

  QStringList Journals() const { return QDir(State.Path()).entryList(QDir::Files); }

  // Edits the file, then lets the window go as a kill would: the journal
  // stays behind, written out.
  std::string EditAndVanish(const std::string& path) {
    auto form = std::make_unique<TFormMain>(path);
    Type(*form, "12345");
    form->Doc().Undo();
    form->Doc().Undo();
    form->Doc().Redo();
    Type(*form, "F");
    form->Journal().FlushNow();
    return DocumentBytes(form->Ed());
  }

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init() { State.Renew(); }

  void undoAndRedoAreWindowCommands() {
    ScriptedDialogs dialogs;
    TFormMain form(Make("u.bin", "0123"));
    QAction* undo = form.Action("AEditUndo");
    QAction* redo = form.Action("AEditRedo");
    QCOMPARE(undo->text(), QStringLiteral("元に戻す(&U)"));
    QCOMPARE(redo->text(), QStringLiteral("やり直し(&R)"));
    QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(redo->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    Type(form, "9");
    QVERIFY(undo->isEnabled() && !redo->isEnabled());
    undo->trigger();
    QCOMPARE(DocumentBytes(form.Ed()), std::string("0123"));
    QVERIFY(!form.Doc().Modified());
    QVERIFY(!undo->isEnabled() && redo->isEnabled());
    redo->trigger();
    QCOMPARE(DocumentBytes(form.Ed()), std::string("\x90"
                                                   "123"));
    // Back at the bytes on disk, closing asks nothing.
    undo->trigger();
    QVERIFY(form.Files().CloseFile());
    QVERIFY(dialogs.Boxes.isEmpty());
  }

  // The steps reach the journal from a timer, never a key at a time, and
  // a replay gives exactly the bytes and the history the window had.
  void aJournalReplaysToTheLiveDocument() {
    ScriptedDialogs dialogs;
    const std::string path = Make("j.bin", std::string(40, 'x'));
    std::string expected;
    {
      TFormMain first(path);
      Type(first, "12345");
      first.Doc().Undo();
      first.Doc().Undo();
      first.Doc().Redo();
      Type(first, "F");
      const std::string journal = first.Journal().JournalPath();
      QCOMPARE(journal.rfind(State.Path().toStdString(), 0), size_t(0));
      QCOMPARE(SizeOf(journal), 0);                        // nothing a key at a time
      QTRY_VERIFY_WITH_TIMEOUT(SizeOf(journal) > 0, 5000); // the timer wrote them
      expected = DocumentBytes(first.Ed());
    }

    dialogs.Answers = {Answer::Yes};
    TFormMain second(path);
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Kind, BoxKind::Warning);
    QCOMPARE(dialogs.Boxes[0].Buttons, BoxButtons::YesNo);
    QCOMPARE(
        dialogs.Boxes[0].Text,
        QStringLiteral("ファイル %1 には保存されていない変更が残っています。復元しますか？").arg(DisplayName(path)));
    QCOMPARE(DocumentBytes(second.Ed()), expected);
    QVERIFY(second.Doc().Modified());
    QVERIFY(second.Action("AEditUndo")->isEnabled());
    for (int i = 0; i < 5; ++i)
      second.Doc().Undo(); // F, 4, 3, 2, 1
    QCOMPARE(DocumentBytes(second.Ed()), std::string(40, 'x'));
    QVERIFY(!second.Doc().Modified());
    second.Doc().Redo();
    // The journal goes on: saved, it is gone.
    QVERIFY(second.Files().SaveFile());
    QCOMPARE(Journals(), QStringList());
  }

  // Every byte deleted, then the program killed: the restored empty document
  // is saved by Ctrl+S like any other, and its journal goes with the save.
  void aRestoredEmptiedDocumentCanBeSaved() {
    ScriptedDialogs dialogs;
    const std::string path = Make("emptied.bin", std::string(40, 'x'));
    {
      TFormMain first(path);
      first.View().Nav().SelectAll();
      QTest::keyClick(first.View().LaidOutPane(Pane::Data), Qt::Key_Delete);
      QCOMPARE(first.Doc().Bytes().Length(), 0);
      QVERIFY(first.Action("AFileSave")->isEnabled());
      const std::string journal = first.Journal().JournalPath();
      QTRY_VERIFY_WITH_TIMEOUT(SizeOf(journal) > 0, 5000);
    }
    dialogs.Answers = {Answer::Yes};
    TFormMain second(path);
    QVERIFY(QTest::qWaitForWindowActive(&second));
    QCOMPARE(second.Doc().Bytes().Length(), 0);
    QVERIFY(second.Doc().Modified());
    QVERIFY(second.Action("AFileSave")->isEnabled());
    QTest::keyClick(second.View().LaidOutPane(Pane::Data), Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(dialogs.Boxes.size() == 1,
             qPrintable(dialogs.Boxes.last().Text)); // the question about the left edits alone
    QCOMPARE(SizeOf(path), 0);
    QCOMPARE(Journals(), QStringList());
  }

  // Touched, or copied away and back: the bytes are those the edits were
  // made on, and the question says the file changed.
  void editsOfATouchedFileAreOfferedBack() {
    ScriptedDialogs dialogs;
    const std::string path = Make("t.bin", "0123456789");
    const std::string edited = EditAndVanish(path);
    utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
    dialogs.Answers = {Answer::Yes};
    TFormMain form(path);
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Text, FmtMessage(MsgRestoreEditsMoved, DisplayName(path)));
    QCOMPARE(DocumentBytes(form.Ed()), edited);
  }

  // Killed after the save named its file, before the journal went: the next
  // start finds the edits in the file and asks nothing.
  void aJournalLeftByASaveAsksNothing() {
    ScriptedDialogs dialogs;
    const std::string path = Make("v.bin", "0123456789");
    std::string saved;
    {
      TFormMain form(path);
      Type(form, "AB");
      form.Journal().FlushNow();
      struct stat folder {};
      stat(Dir.path().toLocal8Bit().constData(), &folder);
      Kill = {form.Journal().JournalPath(), folder.st_ino, std::nullopt};
      SetSyncFunction(NoteJournalAtSave);
      const bool savedOk = form.Files().SaveFile();
      SetSyncFunction(nullptr);
      QVERIFY(savedOk);
      saved = DocumentBytes(form.Ed());
    }
    QVERIFY(Kill.Left && !Kill.Left->empty());
    std::ofstream(Kill.Journal, std::ios::binary) << *Kill.Left;
    TFormMain again(path);
    QVERIFY(dialogs.Boxes.isEmpty());
    QCOMPARE(DocumentBytes(again.Ed()), saved);
    QVERIFY(!again.Doc().Modified());
    QCOMPARE(Journals(), QStringList());
  }

  // Every sync of the journal slow: the keys do not wait for it, and two
  // seconds after the last one the journal on the disk holds them all.
  void aSlowDiskStillGetsEveryKeyWithinSeconds() {
    ScriptedDialogs dialogs;
    const std::string path = Make("slow.bin", std::string(50, '\0'));
    std::string expected;
    std::string left;
    SetSyncFunction(SlowSync);
    {
      TFormMain form(path);
      for (int i = 0; i < 50; ++i) {
        Type(form, "7");
        QTest::qWait(10);
      }
      expected = DocumentBytes(form.Ed());
      QTest::qWait(2000);
      std::ifstream in(form.Journal().JournalPath(), std::ios::binary);
      left = std::string(std::istreambuf_iterator<char>(in), {}); // what a kill now would leave
      QVERIFY(!form.Journal().IsOff());
    }
    SetSyncFunction(nullptr);
    const QStringList journals = Journals();
    QCOMPARE(journals.size(), 1);
    std::ofstream(State.Path().toStdString() + "/" + journals[0].toStdString(), std::ios::binary) << left;
    dialogs.Answers = {Answer::Yes};
    TFormMain again(path);
    QCOMPARE(DocumentBytes(again.Ed()), expected);
  }

  // A journal damaged part-way gives back what came before the damage, and
  // says so.
  void aDamagedJournalIsPartlyRestored() {
    ScriptedDialogs dialogs;
    const std::string path = Make("p.bin", "0123456789");
    EditAndVanish(path);
    const QStringList journals = Journals();
    QCOMPARE(journals.size(), 1);
    const std::string journal = State.Path().toStdString() + "/" + journals[0].toStdString();
    std::string bytes;
    {
      std::ifstream in(journal, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t firstRecord = JournalHeaderBytes(path.size());
    bytes[firstRecord + 2 * JournalRecordBytes + 3] ^= 0x20; // the third record; good ones follow
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << bytes;
    dialogs.Answers = {Answer::Yes};
    TFormMain form(path);
    QCOMPARE(dialogs.Boxes.size(), 2);
    QCOMPARE(dialogs.Boxes[1].Kind, BoxKind::Error);
    QCOMPARE(dialogs.Boxes[1].Text, FmtMessage(MsgPartlyRestored, DisplayName(path)));
    QCOMPARE(DocumentBytes(form.Ed()), std::string("\x12"
                                                   "123456789")); // the first two digits
    QVERIFY(form.Doc().Modified());
    // The journal goes on from there; what came after the damage is kept whole.
    const QString aside = journals[0] + QStringLiteral(".stale");
    QVERIFY(Journals().contains(aside));
    std::ifstream kept(State.Path().toStdString() + "/" + aside.toStdString(), std::ios::binary);
    QCOMPARE(std::string(std::istreambuf_iterator<char>(kept), {}), bytes);
  }

  void declinedEditsAreDropped() {
    ScriptedDialogs dialogs;
    const std::string path = Make("d.bin", "0123456789");
    EditAndVanish(path);
    QCOMPARE(Journals().size(), 1);
    dialogs.Answers = {Answer::No};
    TFormMain form(path);
    QCOMPARE(DocumentBytes(form.Ed()), std::string("0123456789"));
    QVERIFY(!form.Doc().Modified());
    QCOMPARE(Journals(), QStringList());
  }

  // The file changed after the journal was written: its edits belong to
  // other bytes. Told once, with the journal kept aside.
  void aJournalForOtherBytesIsNeverApplied() {
    ScriptedDialogs dialogs;
    const std::string path = Make("c.bin", "0123456789");
    EditAndVanish(path);
    Make("c.bin", "9876543210");
    {
      TFormMain form(path);
      QCOMPARE(DocumentBytes(form.Ed()), std::string("9876543210"));
      QVERIFY(!form.Doc().Modified());
    }
    const QStringList aside = Journals();
    QCOMPARE(aside.size(), 1);
    QVERIFY(aside[0].endsWith(QLatin1String(".stale")));
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Kind, BoxKind::Error);
    QVERIFY(dialogs.Boxes[0].Text.contains(State.Path() + QLatin1Char('/') + aside[0]));
    TFormMain again(path);
    QCOMPARE(dialogs.Boxes.size(), 1); // told once
  }

  // Saved, discarded, or back at the saved bytes and closed: no journal.
  void theJournalGoesWithTheEdits() {
    ScriptedDialogs dialogs;
    const std::string path = Make("g.bin", "0123456789");
    TFormMain form(path);
    Type(form, "1");
    form.Journal().FlushNow();
    QCOMPARE(Journals().size(), 1);
    QVERIFY(form.Files().SaveFile());
    QCOMPARE(Journals(), QStringList());
    Type(form, "2");
    form.Journal().FlushNow();
    dialogs.Answers = {Answer::No};
    QVERIFY(form.Files().CloseFile());
    QCOMPARE(Journals(), QStringList());

    TFormMain other(path);
    Type(other, "3");
    other.Doc().Undo();
    other.Journal().FlushNow();
    QCOMPARE(Journals().size(), 1);
    QVERIFY(other.Files().CloseFile()); // nothing to ask
    QCOMPARE(Journals(), QStringList());
  }

  // The end of the desktop session: the journal is written out, and a window
  // whose every edit is in it closes without asking; one with edits that
  // are nowhere else still asks.
  void theEndOfTheSessionKeepsTheEdits() {
    ScriptedDialogs dialogs;
    const std::string path = Make("s.bin", "0123456789");
    {
      TFormMain named(path);
      Type(named, "77");
      named.SessionEnding();
      QVERIFY(named.close());
      QVERIFY(dialogs.Boxes.isEmpty());
    }
    QCOMPARE(Journals().size(), 1);
    TFormMain untitled;
    Type(untitled, "AB");
    untitled.SessionEnding();
    dialogs.Answers = {Answer::Cancel};
    QVERIFY(!untitled.close());
    QCOMPARE(dialogs.Boxes.size(), 1);
    dialogs.Answers = {Answer::Yes};
    TFormMain again(path);
    QCOMPARE(DocumentBytes(again.Ed()).substr(0, 1), std::string("\x77"));
  }

  void aDocumentWithoutANameIsNotJournaled() {
    ScriptedDialogs dialogs;
    TFormMain form;
    Type(form, "ABCD");
    form.Journal().FlushNow();
    QVERIFY(!QDir(State.Path()).exists() || Journals().isEmpty());
  }

  // No state folder, or a full disk: one warning, and editing goes on.
  void aJournalThatCannotBeWrittenIsSwitchedOff() {
    ScriptedDialogs dialogs;
    const std::string path = Make("w.bin", "0123456789");
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(path + "/below")); // under a file
    TFormMain form(path);
    Type(form, "12");
    Type(form, "34");
    QTRY_VERIFY(form.Notices().IsShown()); // once the edit under way has finished
    QVERIFY(dialogs.Boxes.isEmpty());      // a box would take the keys typed next
    QCOMPARE(form.Notices().text(), QStringLiteral("変更を記録できません"));
    QVERIFY(!form.Notices().icon().isNull()); // the warning's picture, found when first shown
    QVERIFY(form.Notices().WholeText().startsWith(QStringLiteral("保存されていない変更を ")));
    QVERIFY(form.Journal().IsOff());
    QCOMPARE(DocumentBytes(form.Ed()).substr(0, 2), std::string("\x12\x34"));
    // Read when the user chooses; then it is done with.
    form.Notices().click();
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Kind, BoxKind::Warning);
    QCOMPARE(dialogs.Boxes[0].Text, form.Notices().WholeText());
    QVERIFY(!form.Notices().IsShown());
    QVERIFY(form.Files().SaveFile());
  }

  // A second window on a file whose journal the first is writing: its
  // journal is off, and the warning takes none of the keys typed across it.
  void keysTypedAcrossTheWarningAllReachTheDocument() {
    ScriptedDialogs dialogs;
    const std::string path = Make("k.bin", std::string(8, '\0'));
    TFormMain first(path);
    Type(first, "1");
    first.Journal().FlushNow();
    TFormMain second(path);
    second.activateWindow();
    for (const char* digit : {"1", "2", "3", "4", "5", "6", "7", "8"}) {
      Type(second, digit);
      QCoreApplication::processEvents(); // the warning's turn comes between keys
    }
    QVERIFY(second.Notices().IsShown());
    QVERIFY(dialogs.Boxes.isEmpty());
    QCOMPARE(DocumentBytes(second.Ed()).substr(0, 4), std::string("\x12\x34\x56\x78"));
  }

  void aFullDiskSwitchesTheJournalOff() {
    QTemporaryDir disk;
    const QByteArray mountPoint = disk.path().toLocal8Bit();
    if (mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=8k") != 0)
      QSKIP("cannot mount a small file system here (needs root)");
    ScriptedDialogs dialogs;
    qputenv("XDG_STATE_HOME", mountPoint);
    std::ofstream(disk.path().toStdString() + "/filler", std::ios::binary) << std::string(7000, 'f');
    const std::string path = Make(std::string(200, 'n').c_str(), "0123456789");
    {
      TFormMain form(path);
      for (int i = 0; i < 200; ++i)
        Type(form, "5");
      form.Journal().FlushNow();
      QVERIFY(form.Journal().IsOff());
      QTRY_VERIFY(form.Notices().IsShown());
      form.Notices().click();
      QCOMPARE(dialogs.Boxes.size(), 1);
      Type(form, "6");
      form.Journal().FlushNow();
      QCoreApplication::processEvents();
      QVERIFY(!form.Notices().IsShown()); // one warning
      QCOMPARE(dialogs.Boxes.size(), 1);
    }
    QCOMPARE(umount(mountPoint.constData()), 0); // nothing of the test's is left open there
  }
};

int main(int argc, char** argv) {
  Application app(argc, argv);
  UnsavedEditsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "UnsavedEditsTest.moc"
