// The options and the file name taken from the command line.
#include "CommandLine.h"
#include "CommandLineName.h"
#include "Launch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sys/stat.h>
#include <vector>

class CommandLineTest : public QObject {
  Q_OBJECT

private slots:
  // CommandLineTail skips argv[0] and joins every later argument with one blank between them. With
  // only the program name it yields an empty string. It filters nothing, so "-platform" comes back
  // as a plain word.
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

  // Each row pairs the arguments after the program name with the name CommandLineFileName must
  // return. A single argument is taken exactly as given, even when it starts with a quote. Several
  // arguments are joined, and if the joined text starts with a quoted part, only that part is
  // kept. For example, "\"first.bin\"" and "second.bin" give "first.bin".
  void fileName_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("name");
    QTest::newRow("none") << QStringList{} << "";
    QTest::newRow("one, as given") << QStringList{"my file.bin"} << "my file.bin";
    QTest::newRow("one that begins with a quote") << QStringList{"\"a\" b"} << "\"a\" b";
    QTest::newRow("several, joined") << QStringList{"my", "file.bin"} << "my file.bin";
    QTest::newRow("several, quoted first") << QStringList{"\"first.bin\"", "second.bin"} << "first.bin";
  }
  // The strings are all copied into storage before any pointer is taken. A push_back on storage
  // could reallocate and move the strings, which would leave earlier c_str pointers dangling. That
  // is why argv is filled in a second loop.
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

  // The options, and what is left for the file name; run in a folder that
  // holds a file called "--present" and one called "-x".
  void options_data() {
    // The action column holds the int value of CommandLine::Action, and options() compares it as
    // an int.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("address");
    const int open = int(CommandLine::Action::Open), help = int(CommandLine::Action::Help),
              version = int(CommandLine::Action::Version), unknown = int(CommandLine::Action::UnknownOption),
              noFile = int(CommandLine::Action::GoToWithoutFile),
              noAddress = int(CommandLine::Action::GoToWithoutAddress);
    // clang-format off
    QTest::newRow("nothing") << QStringList{} << open << "" << "";
    // "--help" wins over any file named after it, so nothing is opened.
    QTest::newRow("--help") << QStringList{"--help"} << help << "" << "";
    QTest::newRow("-h") << QStringList{"-h"} << help << "" << "";
    QTest::newRow("--help before a file") << QStringList{"--help", "a.bin"} << help << "" << "";
    QTest::newRow("--version") << QStringList{"--version"} << version << "" << "";
    // The address comes either from the next argument or from the text after '=', and the words
    // that follow make up the name.
    QTest::newRow("--goto") << QStringList{"--goto", "0x10", "a.bin"} << open << "a.bin" << "0x10";
    QTest::newRow("--goto=") << QStringList{"--goto=#16", "a.bin"} << open << "a.bin" << "#16";
    QTest::newRow("--goto, a name in words") << QStringList{"--goto", "+2", "my", "file.bin"} << open << "my file.bin" << "+2";
    QTest::newRow("--goto, a name like an option") << QStringList{"--goto", "1", "-x"} << open << "-x" << "1";
    // The address is still reported when the file is missing, so the caller can say what was asked
    // for.
    QTest::newRow("--goto without a file") << QStringList{"--goto", "10"} << noFile << "" << "10";
    // The file column is not checked for GoToWithoutAddress. options() compares it only for Open
    // and UnknownOption.
    QTest::newRow("--goto without an address") << QStringList{"--goto"} << noAddress << "--goto" << "";
    // "--" ends the options, so everything after it is the name, even "--help".
    QTest::newRow("-- then --help") << QStringList{"--", "--help"} << open << "--help" << "";
    QTest::newRow("-- then --missing") << QStringList{"--", "--missing"} << open << "--missing" << "";
    QTest::newRow("-- then words") << QStringList{"--", "my", "file.bin"} << open << "my file.bin" << "";
    // After the first name word, every later argument is part of the name, including "--help".
    QTest::newRow("options after a name are the name") << QStringList{"a.bin", "--help"} << open << "a.bin --help" << "";
    // A single-dash word is a name unless it is exactly "-h", which is why "-hx" below is a name.
    QTest::newRow("one dash, unknown") << QStringList{"-stylesheet"} << open << "-stylesheet" << "";
    QTest::newRow("one dash, -x") << QStringList{"-x"} << open << "-x" << "";
    QTest::newRow("-h joined to more") << QStringList{"-hx"} << open << "-hx" << "";
    QTest::newRow("a single argument as given") << QStringList{"\"a\" b"} << open << "\"a\" b" << "";
    // For an unknown double-dash word, line.Unknown holds the whole argument, including "=1".
    QTest::newRow("two dashes, unknown, no such file") << QStringList{"--missing"} << unknown << "--missing" << "";
    QTest::newRow("two dashes, unknown, with a value") << QStringList{"--missing=1"} << unknown << "--missing=1" << "";
    // A double-dash word that names a file in the current folder opens it. options() creates
    // "--present" so this row has such a file.
    QTest::newRow("two dashes, a file of that name") << QStringList{"--present"} << open << "--present" << "";
    QTest::newRow("the file after --goto") << QStringList{"--goto", "5", "--present"} << open << "--present" << "5";
    // clang-format on
  }
  // The current folder is set to a temporary folder holding "--present" and "-x", so relative
  // names resolve there. It is restored right after parsing and before any QCOMPARE. A failing
  // compare returns at once, and doing the restore first keeps the process from being left in a
  // folder that is about to be removed.
  void options() {
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, file);
    QFETCH(QString, address);
    QTemporaryDir dir;
    QVERIFY(QFile(dir.filePath("--present")).open(QIODevice::WriteOnly));
    QVERIFY(QFile(dir.filePath("-x")).open(QIODevice::WriteOnly));
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    std::vector<std::string> storage{"kelvane"};
    for (const QString& argument : arguments)
      storage.push_back(argument.toStdString());
    std::vector<const char*> argv;
    for (const std::string& s : storage)
      argv.push_back(s.c_str());
    const CommandLine line = ParseCommandLine(int(argv.size()), argv.data());
    QDir::setCurrent(before);
    // The file column is compared with line.Unknown for UnknownOption and with line.File for Open.
    // Other actions leave it unchecked, while GoTo is checked on every row.
    QCOMPARE(int(line.What), action);
    if (line.What == CommandLine::Action::UnknownOption)
      QCOMPARE(line.Unknown, file);
    else if (line.What == CommandLine::Action::Open)
      QCOMPARE(QString::fromStdString(line.File), file);
    QCOMPARE(line.GoTo, address);
  }

  // "--goto=" names no address: it must not open the file as if no
  // address had been asked for.
  void anEmptyAddressIsNotIgnored() {
    // The check accepts any outcome except an Open with an empty GoTo.
    const char* argv[] = {"kelvane", "--goto=", "a.bin"};
    const CommandLine line = ParseCommandLine(3, argv);
    QVERIFY(!(line.What == CommandLine::Action::Open && line.GoTo.isEmpty()));
  }

  // A name's bytes pass through untouched, also those that are no UTF-8.
  void aNameAfterOptionsKeepsItsBytes() {
    // "\xe9" on its own is not valid UTF-8. Comparing std::string values keeps the bytes from ever
    // being converted through QString.
    const char* argv[] = {"kelvane", "--goto", "2", "caf\xe9.bin"};
    QCOMPARE(ParseCommandLine(4, argv).File, std::string("caf\xe9.bin"));
  }

  void versionIsTheProjects() { QCOMPARE(VersionText(), QStringLiteral("Kelvane 1.00")); }

  // StripQuotes drops a quote only when the text starts with one and a closing quote follows, and
  // it discards whatever comes after that closing quote. A lone opening quote is kept, inner
  // quotes are kept, an empty pair gives an empty name, and blanks are not trimmed.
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
    // The script writes its first argument to a ".tmp" file and then renames it to ".out". The
    // ".out" file therefore appears only once it is complete, so the polling below never reads
    // half a name.
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string program = folder + "/record-name";
    std::ofstream(program) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
    // 0755 makes the script executable.
    chmod(program.c_str(), 0755);
    // The name mixes a non-UTF-8 byte, a blank, quotes and "$HOME". A shell would split or expand
    // these, and the test expects them back byte for byte as one argument.
    const std::string name = "/tmp/col\xe9 \"quoted\" $HOME.bin";
    QVERIFY(LaunchProgramWith(program, name) > 0);
    std::string received;
    // The child runs on its own, so the test polls for the output file for up to 10 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QString::fromStdString(program + ".out")), 10000);
    std::ifstream in(program + ".out", std::ios::binary);
    received.assign(std::istreambuf_iterator<char>(in), {});
    QCOMPARE(received, name);

    std::ofstream(folder + "/data.bin") << "not a program";
    // A missing path, a file that is not executable and a folder must each return -1.
    for (const std::string& path : {folder + "/missing", folder + "/data.bin", folder})
      QCOMPARE(LaunchProgramWith(path, name), -1);
  }
};

// No QApplication is created, since these tests use only files, folders and parsing.
QTEST_APPLESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
