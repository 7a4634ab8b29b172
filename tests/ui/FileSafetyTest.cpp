// The window's side of saving safely: the right file every time, whatever
// bytes its name holds; another program's changes noticed before a save;
// failures that say what happened; launches that fail said so.
#include "Application.h"
#include "DroppedFiles.h"
#include "FileCommands.h"
#include "FileIo.h"
#include "FileNames.h"
#include "HexView.h"
#include "Launch.h"
#include "Main.h"
#include "PrivateStateFolder.h"
#include "ScriptedDialogs.h"
#include "Strings.h"
#include "TextPane.h"

#include <QDir>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void Type(TFormMain& form, const char* keys) {
  QTest::keyClicks(form.View().LaidOutPane(Pane::Data), QString::fromLatin1(keys));
}

// Dates the file far back, so that a change made within one clock tick still
// shows as a new modification time.
void BackDate(const std::string& path) {
  const timespec old[2] = {{1000000, 0}, {1000000, 0}};
  utimensat(AT_FDCWD, path.c_str(), old, 0);
}

struct LaunchRecorder {
  std::vector<std::vector<std::string>> Arguments;
  explicit LaunchRecorder(bool fails) {
    SetLaunchFunction([this, fails](const std::string&, const std::vector<std::string>& arguments) {
      Arguments.push_back(arguments);
      return fails ? -1 : 4242;
    });
  }
  ~LaunchRecorder() { SetLaunchFunction({}); }
};

int WritesToFail = 0;
ssize_t FailingWrite(int fd, const void* data, size_t count) {
  if (WritesToFail == 0)
    return write(fd, data, count);
  --WritesToFail;
  errno = ENOSPC;
  return -1;
}

// Restores the current folder when a test leaves.
struct InFolder {
  QString Before = QDir::currentPath();
  explicit InFolder(const QString& folder) { QDir::setCurrent(folder); }
  ~InFolder() { QDir::setCurrent(Before); }
};

} // namespace

class FileSafetyTest : public QObject {
  Q_OBJECT

  PrivateStateFolder State;

  QTemporaryDir Dir;
  std::string Root;

  std::string Make(const std::string& name, const std::string& bytes) {
    const std::string path = Root + "/" + name;
    WriteBytes(path, bytes);
    return path;
  }

private slots:
  void init() { State.Renew(); }
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    Root = Dir.path().toStdString();
  }

  // The Save dialog proposes the loaded file by its full path, never a
  // namesake in the current folder.
  void saveAsProposesTheFileItself_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("sub/x") << ""
                           << "sub/x"
                           << "sub/x";
    QTest::newRow("./x") << "sub"
                         << "./x"
                         << "sub/x";
    QTest::newRow("../d/x") << "sub"
                            << "../d/x"
                            << "d/x";
    QTest::newRow("absolute") << "sub"
                              << "@/d/x"
                              << "d/x";
  }
  void saveAsProposesTheFileItself() {
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, file);
    QDir(Dir.path()).mkpath(QStringLiteral("sub"));
    QDir(Dir.path()).mkpath(QStringLiteral("d"));
    for (const char* each : {"x", "sub/x", "d/x"})
      Make(each, "namesake");
    Make(file.toStdString(), "the file");
    InFolder in(Dir.filePath(folder));
    ScriptedDialogs dialogs;
    TFormMain form(name.replace(QLatin1Char('@'), Dir.path()).toStdString());
    QCOMPARE(form.Doc().Bytes().Length(), 8);
    Type(form, "0");
    const QString expected = Dir.filePath(file);
    dialogs.FileNames = {expected};  // Enter on the proposal
    dialogs.Answers = {Answer::Yes}; // it exists: replace it
    QVERIFY(form.Files().SaveFileAs());
    QCOMPARE(dialogs.Proposals, QStringList{expected});
    QCOMPARE(ReadBytes(expected.toStdString()), std::string("\x04"
                                                            "he file"));
    QCOMPARE(ReadBytes(Root + "/x"), std::string("namesake"));
    QCOMPARE(ReadBytes(Root + (file == QLatin1String("d/x") ? "/sub/x" : "/d/x")), std::string("namesake"));
  }

  // A name that is not UTF-8 next to the file whose name shows the same.
  void namesThatAreNotUtf8ReachTheirOwnFile() {
    ScriptedDialogs dialogs;
    const std::string raw = Make("col\xe9.bin", "raw bytes");
    const std::string namesake = Make("col\xef\xbf\xbd.bin", "namesake!");
    QCOMPARE(DisplayName(raw), DisplayName(namesake));
    {
      TFormMain form(raw);
      QCOMPARE(form.windowTitle(), QStringLiteral("col\uFFFD.bin - Kelvane"));
      QCOMPARE(std::string(reinterpret_cast<const char*>(form.Doc().ContiguousBytes()), 9), std::string("raw bytes"));
      Type(form, "5");
      QVERIFY(form.Files().SaveFile());
      QCOMPARE(ReadBytes(raw), std::string("Raw bytes"));
      // Save As, Enter on the proposal: the proposal's own bytes.
      dialogs.FileNames = {DisplayName(raw)};
      dialogs.Answers = {Answer::Yes};
      Type(form, "4");
      QVERIFY(form.Files().SaveFileAs());
      QCOMPARE(ReadBytes(raw), std::string("Taw bytes"));
      QCOMPARE(ReadBytes(namesake), std::string("namesake!"));
      // Another file opened from here: the other instance gets the exact bytes.
      LaunchRecorder launches(false);
      QVERIFY(form.Files().OpenFile(raw));
      QCOMPARE(launches.Arguments, std::vector<std::vector<std::string>>{{raw}});
    }
    {
      // A drop carries the name percent-encoded.
      TFormMain form;
      QMimeData drop;
      drop.setData(QStringLiteral("text/uri-list"),
                   QByteArray::fromStdString(
                       "file://" + QUrl::toPercentEncoding(QString::fromLatin1(Root.c_str()), "/").toStdString() +
                       "/col%E9.bin\r\n"));
      QCOMPARE(GetDroppedFiles(drop), std::vector<std::string>{raw});
      form.Files().HandleDropFiles(GetDroppedFiles(drop));
      QCOMPARE(form.FileName(), raw);
    }
    {
      // The Open dialog hands back text; with only the raw name on disk it is
      // matched back to those bytes.
      unlink(namesake.c_str());
      TFormMain form;
      dialogs.FileNames = {DisplayName(raw)};
      QVERIFY(form.Files().OpenWithDialog());
      QCOMPARE(form.FileName(), raw);
    }
  }

  // Another program rewrote or replaced the file: Save asks first, No the
  // default, and No leaves everything as it is.
  void anotherProgramsChangesAreAskedAbout_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("answer");
    for (const char* change : {"same size", "other size", "only the time", "replaced by a rename"}) {
      QTest::addRow("%s, No", change) << QString::fromLatin1(change) << int(Answer::No);
      QTest::addRow("%s, Yes", change) << QString::fromLatin1(change) << int(Answer::Yes);
    }
  }
  void anotherProgramsChangesAreAskedAbout() {
    QFETCH(QString, change);
    QFETCH(int, answer);
    ScriptedDialogs dialogs;
    const std::string path = Make("watched.bin", "0123456789");
    BackDate(path);
    TFormMain form(path);
    Type(form, "A");
    std::string theirs = "9876543210";
    if (change == QLatin1String("same size"))
      WriteBytes(path, theirs);
    else if (change == QLatin1String("other size"))
      WriteBytes(path, theirs = "98765");
    else if (change == QLatin1String("only the time"))
      utimensat(AT_FDCWD, path.c_str(), nullptr, 0), theirs = "0123456789";
    else
      rename(Make("other.bin", theirs).c_str(), path.c_str());
    dialogs.Answers = {Answer(answer)};
    QCOMPARE(form.Files().SaveFile(), answer == int(Answer::Yes));
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Kind, BoxKind::Warning);
    QCOMPARE(dialogs.Boxes[0].Buttons, BoxButtons::YesNoDefaultNo);
    QCOMPARE(dialogs.Boxes[0].Text,
             QStringLiteral("ファイル %1 は他のプログラムによって変更されています。上書きしますか？")
                 .arg(QString::fromStdString(path)));
    QCOMPARE(ReadBytes(path), answer == int(Answer::Yes) ? std::string("\xA0"
                                                                       "123456789")
                                                         : theirs);
    QCOMPARE(form.Doc().Modified(), answer != int(Answer::Yes));
  }

  // Nothing to ask about: the program's own saves, a failed write whose old
  // bytes were put back, and a removed file, which is made again.
  void itsOwnWritesAreNotTakenForAnotherProgram() {
    ScriptedDialogs dialogs;
    const std::string path = Make("own.bin", "0123456789");
    BackDate(path);
    TFormMain form(path);
    Type(form, "1");
    QVERIFY(form.Files().SaveFile());
    Type(form, "2");
    QVERIFY(form.Files().SaveFile());
    QVERIFY(dialogs.Boxes.isEmpty());

    QCOMPARE(link(path.c_str(), (Root + "/own-link.bin").c_str()), 0); // written in place from now on
    Type(form, "3");
    WritesToFail = 1; // the write fails; putting the old bytes back works
    SetWriteFunction(FailingWrite);
    QVERIFY(!form.Files().SaveFile());
    SetWriteFunction(nullptr);
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Kind, BoxKind::Error);
    QVERIFY(form.Files().SaveFile());
    QCOMPARE(dialogs.Boxes.size(), 1);

    unlink(path.c_str());
    unlink((Root + "/own-link.bin").c_str());
    Type(form, "4");
    QVERIFY(form.Files().SaveFile());
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(ReadBytes(path).substr(0, 2), std::string("\x12\x34"));
  }

  void failedLaunchesAreReported() {
    ScriptedDialogs dialogs;
    LaunchRecorder launches(true);
    const std::string first = Make("first.bin", "first"), second = Make("second.bin", "second");
    TFormMain form(first);
    QVERIFY(!form.Files().OpenFile(second));
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Kind, BoxKind::Error);
    QCOMPARE(
        dialogs.Boxes[0].Text,
        QStringLiteral("プログラムを起動できないため、ファイル %1 を開けません").arg(QString::fromStdString(second)));
    QVERIFY(!form.Files().NewWindow());
    QCOMPARE(dialogs.Boxes[1].Text, QStringLiteral("新しいウィンドウのプログラムを起動できません"));
    // A drop stops at the first file that could not be opened.
    form.Files().HandleDropFiles({second, first});
    QCOMPARE(dialogs.Boxes.size(), 3);
    QCOMPARE(launches.Arguments.size(), 3u);
    QCOMPARE(form.FileName(), first);
  }

  // Each way a save can fail says what became of the file.
  void saveFailuresSayWhatHappened() {
    ScriptedDialogs dialogs;
    const std::string path = Make("doc.bin", "0123456789");
    TFormMain form(path);
    Type(form, "F");

    QCOMPARE(symlink("loop-b", (Root + "/loop-a").c_str()), 0);
    QCOMPARE(symlink("loop-a", (Root + "/loop-b").c_str()), 0);
    dialogs.FileNames = {QString::fromStdString(Root + "/loop-a"), QStringLiteral("/dev/full")};
    dialogs.Answers = {Answer::Yes};
    QVERIFY(!form.Files().SaveFileAs());
    QCOMPARE(dialogs.Boxes.last().Text,
             QStringLiteral("シンボリックリンク %1 のリンク先がわからないため、保存できません")
                 .arg(QString::fromStdString(Root + "/loop-a")));
    QVERIFY(!form.Files().SaveFileAs());
    QCOMPARE(dialogs.Boxes.last().Text,
             QStringLiteral("ファイル /dev/full への書き込みが途中で失敗しました。内容が不完全なおそれがあります。"));

    QCOMPARE(link(path.c_str(), (Root + "/doc-link.bin").c_str()), 0);
    SetWriteFunction([](int, const void*, size_t) -> ssize_t {
      errno = EIO;
      return -1;
    });
    QVERIFY(!form.Files().SaveFile());
    SetWriteFunction(nullptr);
    const std::string copy = Root + "/doc.bin.kelvane-backup";
    QCOMPARE(
        dialogs.Boxes.last().Text,
        QStringLiteral("ファイル %1 の書き込みに失敗し、元の内容に戻せませんでした。元の内容は %2 に残っています。")
            .arg(QString::fromStdString(path), QString::fromStdString(copy)));
    QCOMPARE(ReadBytes(copy), std::string("0123456789"));
    QVERIFY(form.Doc().Modified());
  }
};

int main(int argc, char** argv) {
  Application app(argc, argv);
  FileSafetyTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "FileSafetyTest.moc"
