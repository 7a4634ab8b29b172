#pragma once
// The program's options: --help (-h), --version, --goto ADDRESS, and "--"
// to end them. Everything else is a file name, under the rule of
// CommandLineFileName: a name that begins with "-" and is none of these
// options opens that file.

#include <QString>
#include <string>

struct CommandLine {
  // UnknownOption: a word that begins with "--", is none of the options and
  // names no file; GoToWithoutFile: an address with no file to go to in;
  // GoToWithoutAddress: "--goto=" with nothing after it.
  enum class Action { Open, Help, Version, UnknownOption, GoToWithoutFile, GoToWithoutAddress };
  Action What = Action::Open;
  std::string File; // the name's bytes as given; empty for none
  QString GoTo;     // empty when not asked for
  QString Unknown;  // the unknown option
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// "Kelvane 1.00": the version is the project's, set once in CMakeLists.txt.
QString VersionText();
