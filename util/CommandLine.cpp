// The command line: the options are read by QCommandLineParser; what it does
// not take is a file name, read by the same rule as a line with no options,
// so that launchers and scripts that pass a bare name keep working.
#include "CommandLine.h"

#include "CommandLineName.h"

#include <QCommandLineParser>
#include <sys/stat.h>
#include <vector>

namespace {

struct Options {
  QCommandLineParser Parser;
  QCommandLineOption Help{{QStringLiteral("h"), QStringLiteral("help")}};
  QCommandLineOption Version{QStringLiteral("version")};
  QCommandLineOption GoTo{QStringLiteral("goto"), {}, QStringLiteral("ADDRESS")};

  Options() {
    // After the first file-name word everything is the name, as a name with
    // blanks given unquoted arrives.
    Parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    Parser.addOptions({Help, Version, GoTo});
  }
};

bool NamesAFile(const std::string& name) {
  struct stat status;
  return lstat(name.c_str(), &status) == 0;
}

} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  QStringList words;
  for (int i = 1; i < argc; ++i)
    words.append(QString::fromLocal8Bit(argv[i]));

  // The longest run of leading words that the parser takes as options alone;
  // the words after it name the file. A word it does not know (a file called
  // "-stylesheet") thus starts the name, as does everything after "--".
  Options options;
  qsizetype optionWords = 0;
  for (qsizetype count = 1; count <= words.size(); ++count) {
    if (!options.Parser.parse(QStringList{QStringLiteral("kelvane")} + words.first(count)))
      continue; // an unknown word, or --goto still waiting for its address
    if (!options.Parser.positionalArguments().isEmpty())
      break; // a name has begun: no longer run is options alone
    optionWords = count;
  }
  options.Parser.parse(QStringList{QStringLiteral("kelvane")} + words.first(optionWords));

  CommandLine line;
  if (options.Parser.isSet(options.Help)) {
    line.What = CommandLine::Action::Help;
    return line;
  }
  if (options.Parser.isSet(options.Version)) {
    line.What = CommandLine::Action::Version;
    return line;
  }
  line.GoTo = options.Parser.value(options.GoTo);
  if (options.Parser.isSet(options.GoTo) && line.GoTo.isEmpty()) {
    line.What = CommandLine::Action::GoToWithoutAddress; // not a file opened as if none had been asked for
    return line;
  }

  // The file name by the rule for a line with no options: the name words as
  // the program's arguments.
  std::vector<const char*> nameWords{argv[0]};
  for (int i = 1 + int(optionWords); i < argc; ++i)
    nameWords.push_back(argv[i]);
  line.File = CommandLineFileName(int(nameWords.size()), nameWords.data());

  // A misspelt long option is told as such, unless a file has that name;
  // after "--" every word is a name.
  const bool afterEnd = optionWords > 0 && words[optionWords - 1] == QLatin1String("--");
  const QString first = optionWords < words.size() ? words[optionWords] : QString();
  // "--goto" as the last word: an address is missing, not an option.
  if (!afterEnd && first == QLatin1String("--goto") && optionWords + 1 == words.size() && !NamesAFile(line.File)) {
    line.What = CommandLine::Action::GoToWithoutAddress;
    return line;
  }
  if (!afterEnd && first.startsWith(QLatin1String("--")) && !NamesAFile(line.File)) {
    line.What = CommandLine::Action::UnknownOption;
    line.Unknown = first;
    return line;
  }
  if (!line.GoTo.isEmpty() && line.File.empty()) {
    line.What = CommandLine::Action::GoToWithoutFile;
  }
  return line;
}

QString VersionText() { return QStringLiteral("Kelvane " KELVANE_VERSION); }
