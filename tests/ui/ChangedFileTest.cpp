// A file changed under the window by another program: the question when
// the window is active (at once, or when it becomes active again), what Yes
// and No do, once for each change, and never for the window's own saves.
#include "Application.h"
#include "FileCommands.h"
#include "HexView.h"
#include "Main.h"
#include "PrivateStateFolder.h"
#include "ScriptedDialogs.h"
#include "TextPane.h"

#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// As another program saves: a new file put in place of the old one.
void Replace(const std::string& path, const std::string& bytes) {
  std::ofstream(path + ".new", std::ios::binary) << bytes;
  std::rename((path + ".new").c_str(), path.c_str());
}

// As another program writes: the same file, rewritten, with a new time.
void Rewrite(const std::string& path, const std::string& bytes) {
  const timespec old[2] = {{1000000, 0}, {1000000, 0}};
  utimensat(AT_FDCWD, path.c_str(), old, 0); // a rewrite within one clock tick still shows
  std::ofstream(path, std::ios::binary) << bytes;
}

void Activate(QWidget& window) {
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
}

const QString Question = QStringLiteral("ファイル %1 は他のプログラムによって変更されました。再読み込みしますか？");
const QString Lost = QStringLiteral("\n未保存の変更は失われます。");

} // namespace

class ChangedFileTest : public QObject {
  Q_OBJECT

  PrivateStateFolder State;
  QTemporaryDir Dir;

  std::string Make(const std::string& name, const std::string& bytes) {
    const std::string path = Dir.path().toStdString() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

private slots:
  void init() { State.Renew(); }

  // Unmodified: Yes loads the new bytes, the cursor where the new length
  // allows and the view where it was.
  void unmodifiedYesReloads_data() {
    QTest::addColumn<bool>("replaced");
    QTest::newRow("replaced") << true;
    QTest::newRow("rewritten") << false;
  }
  void unmodifiedYesReloads() {
    QFETCH(bool, replaced);
    ScriptedDialogs dialogs;
    const std::string path = Make("u.bin", std::string(4096, 'a'));
    TFormMain form(path);
    Activate(form);
    form.Ed().ScrollTo(100);
    form.View().Nav().MoveToByte(1700);
    dialogs.Answers = {Answer::Yes};
    (replaced ? Replace : Rewrite)(path, std::string(2000, 'b'));
    QTRY_COMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Kind, BoxKind::Confirmation);
    QCOMPARE(dialogs.Boxes[0].Buttons, BoxButtons::YesNo);
    QCOMPARE(dialogs.Boxes[0].Text, Question.arg(QString::fromStdString(path)));
    QCOMPARE(form.Doc().Bytes().Length(), 2000);
    QCOMPARE(form.Doc().Bytes().At(0), 'b');
    QVERIFY(!form.Doc().Modified());
    QCOMPARE(form.Doc().Cursor(), 1700 * 2);
    QCOMPARE(form.Ed().TopLine, 100);

    // Shorter than where the cursor stood: it goes to the end.
    dialogs.Answers = {Answer::Yes};
    Replace(path, std::string(100, 'c'));
    QTRY_COMPARE(dialogs.Boxes.size(), 2);
    QCOMPARE(form.Doc().Bytes().Length(), 100);
    QCOMPARE(form.Doc().Cursor(), form.Doc().AppendPosition());
  }

  // Modified: the question warns that the edits go, and No is the default;
  // No keeps the edits, and the next save still asks before overwriting.
  void modifiedNoKeepsTheEdits() {
    ScriptedDialogs dialogs;
    const std::string path = Make("m.bin", "0123");
    TFormMain form(path);
    Activate(form);
    QTest::keyClicks(form.View().LaidOutPane(Pane::Data), QStringLiteral("9"));
    dialogs.Answers = {Answer::No};
    Replace(path, "other");
    QTRY_COMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Buttons, BoxButtons::YesNoDefaultNo);
    QCOMPARE(dialogs.Boxes[0].Text, Question.arg(QString::fromStdString(path)) + Lost);
    QVERIFY(form.Doc().Modified());
    QCOMPARE(form.Doc().Bytes().At(0), 0x90);
    QCOMPARE(ReadBytes(path), std::string("other"));

    dialogs.Answers = {Answer::No};
    QVERIFY(!form.Files().SaveFile());
    QCOMPARE(dialogs.Boxes.size(), 2);
    QCOMPARE(dialogs.Boxes[1].Kind, BoxKind::Warning); // the overwrite question
    QCOMPARE(ReadBytes(path), std::string("other"));

    // Yes on a modified document drops the edits for the file's bytes.
    dialogs.Answers = {Answer::Yes};
    Replace(path, "third");
    QTRY_COMPARE(dialogs.Boxes.size(), 3);
    QVERIFY(!form.Doc().Modified());
    QCOMPARE(form.Doc().Bytes().Length(), 5);
    QCOMPARE(form.Doc().Bytes().At(0), 't');
  }

  // A removed file asks nothing; the next save makes it again.
  void aRemovedFileAsksNothing() {
    ScriptedDialogs dialogs;
    const std::string path = Make("r.bin", "0123");
    TFormMain form(path);
    Activate(form);
    std::remove(path.c_str());
    QTest::qWait(400);
    QWidget other;
    other.show();
    Activate(other);
    Activate(form);
    QTest::qWait(300);
    QCOMPARE(dialogs.Boxes.size(), 0);
    QTest::keyClicks(form.View().LaidOutPane(Pane::Data), QStringLiteral("5"));
    QVERIFY(form.Files().SaveFile());
    QCOMPARE(ReadBytes(path), std::string("\x50\x31\x32\x33", 4));
  }

  // One question for each change, however often the window is activated
  // and the watcher fires; an inactive window waits until it is activated.
  void oneQuestionForEachChange() {
    ScriptedDialogs dialogs;
    const std::string path = Make("o.bin", "0123");
    TFormMain form(path);
    QWidget other;
    other.show();
    Activate(other);
    Replace(path, "changed");
    QTest::qWait(400);
    QCOMPARE(dialogs.Boxes.size(), 0); // not while another window is active
    dialogs.Answers = {Answer::No};
    Activate(form);
    QTRY_COMPARE(dialogs.Boxes.size(), 1);
    for (int i = 0; i < 3; ++i) {
      Activate(other);
      Activate(form);
    }
    QTest::qWait(300);
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(form.Doc().Bytes().Length(), 4);

    dialogs.Answers = {Answer::No};
    Replace(path, "again");
    QTRY_COMPARE(dialogs.Boxes.size(), 2);
    QTest::qWait(300);
    QCOMPARE(dialogs.Boxes.size(), 2);
  }

  // The window's own saves, replacing the file or writing it in place
  // (a file with a second link), are no change by another program.
  void ownSavesNeverAsk_data() {
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("replaced") << false;
    QTest::newRow("in place") << true;
  }
  void ownSavesNeverAsk() {
    QFETCH(bool, inPlace);
    ScriptedDialogs dialogs;
    const std::string path = Make(inPlace ? "p.bin" : "s.bin", "0123");
    if (inPlace)
      QCOMPARE(link(path.c_str(), (path + ".link").c_str()), 0);
    TFormMain form(path);
    Activate(form);
    for (const char* digit : {"7", "8"}) {
      QTest::keyClicks(form.View().LaidOutPane(Pane::Data), QString::fromLatin1(digit));
      QVERIFY(form.Files().SaveFile());
      QTest::qWait(300);
      QWidget other;
      other.show();
      Activate(other);
      Activate(form);
      QTest::qWait(300);
    }
    QCOMPARE(dialogs.Boxes.size(), 0);
    QCOMPARE(ReadBytes(path).substr(0, 1), std::string("\x78"));
  }
};

int main(int argc, char** argv) {
  Application app(argc, argv);
  ChangedFileTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ChangedFileTest.moc"
