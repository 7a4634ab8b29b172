// The file name taken from the command line.
#include "Bcbutil.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sys/stat.h>
#include <vector>

class CommandLineTest : public QObject {
  Q_OBJECT

private slots:
  void tailJoinsTheArgumentsWithBlanks() {
    const std::vector<const char*> none{"kelvane"};
    QCOMPARE(CommandLineTail(1, none.data()), std::string());
    const std::vector<const char*> one{"kelvane", "/tmp/a b.bin"};
    QCOMPARE(CommandLineTail(2, one.data()), std::string("/tmp/a b.bin"));
    // An unquoted name with blanks reaches the program as several arguments.
    const std::vector<const char*> split{"kelvane", "my", "file.bin"};
    QCOMPARE(CommandLineTail(3, split.data()), std::string("my file.bin"));
    const std::vector<const char*> option{"kelvane", "-platform"};
    QCOMPARE(CommandLineTail(2, option.data()), std::string("-platform"));
  }

  void fileName_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("name");
    QTest::newRow("none") << QStringList{} << "";
    QTest::newRow("one, as given") << QStringList{"my file.bin"} << "my file.bin";
    QTest::newRow("one that begins with a quote") << QStringList{"\"a\" b"} << "\"a\" b";
    QTest::newRow("several, joined") << QStringList{"my", "file.bin"} << "my file.bin";
    QTest::newRow("several, quoted first") << QStringList{"\"first.bin\"", "second.bin"} << "first.bin";
  }
  void fileName() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, name);
    std::vector<std::string> storage{"kelvane"};
    for (const QString& argument : arguments)
      storage.push_back(argument.toStdString());
    std::vector<const char*> argv;
    for (const std::string& s : storage)
      argv.push_back(s.c_str());
    QCOMPARE(QString::fromStdString(CommandLineFileName(int(argv.size()), argv.data())), name);
  }

  void stripQuotes_data() {
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("name");
    // clang-format off
    QTest::newRow("bare") << "a.bin" << "a.bin";
    QTest::newRow("bare with blanks") << "my file.bin" << "my file.bin";
    QTest::newRow("quoted") << "\"my file.bin\"" << "my file.bin";
    QTest::newRow("quoted, then more") << "\"first.bin\" second.bin" << "first.bin";
    QTest::newRow("no closing quote") << "\"open.bin" << "\"open.bin";
    QTest::newRow("inner quote kept") << "a\"b\".bin" << "a\"b\".bin";
    QTest::newRow("empty quotes") << "\"\"" << "";
    QTest::newRow("trailing blanks kept") << "a.bin  " << "a.bin  ";
    // clang-format on
  }
  void stripQuotes() {
    QFETCH(QString, tail);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(StripQuotes(tail.toStdString())), name);
  }

  // Another instance gets the file's name as its exact bytes, in one
  // argument; a program that cannot be started is reported, not ignored.
  void launchesPassTheNameAsItsBytes() {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string program = folder + "/record-name";
    std::ofstream(program) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
    chmod(program.c_str(), 0755);
    const std::string name = "/tmp/col\xe9 \"quoted\" $HOME.bin";
    QVERIFY(LaunchProgramWith(program, name) > 0);
    std::string received;
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QString::fromStdString(program + ".out")), 10000);
    std::ifstream in(program + ".out", std::ios::binary);
    received.assign(std::istreambuf_iterator<char>(in), {});
    QCOMPARE(received, name);

    std::ofstream(folder + "/data.bin") << "not a program";
    for (const std::string& path : {folder + "/missing", folder + "/data.bin", folder})
      QCOMPARE(LaunchProgramWith(path, name), -1);
  }
};

QTEST_APPLESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
