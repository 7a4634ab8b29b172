#pragma once
// Command line, launching further instances and dropped files. File names
// are kept as the bytes the system gives them, whatever they are, so that
// every one of them reaches exactly the file it names.

#include <functional>
#include <string>
#include <vector>

class QMimeData;

// The file name part of the command line: the arguments after the program's
// own name joined by single blanks, so that an unquoted name with blanks
// still arrives as one name.
std::string CommandLineTail(int argc, const char* const* argv);

// The file name in a command-line tail: the text itself, or, when it starts
// with a double quote, what stands between that quote and the next one. An
// unmatched quote is kept as part of the name.
std::string StripQuotes(const std::string& text);

// The file named on the command line. A single argument is the name exactly
// as given: that is how another instance, a shell and a desktop's "Open with"
// pass a name, and on Linux a name may itself begin with a quote. Several
// arguments are joined and their quotes stripped.
std::string CommandLineFileName(int argc, const char* const* argv);

// This program's executable, as it was when the program started.
const std::string& OwnExecutablePath();

// Starts the program at path with one argument (or none) in a session of its
// own, without waiting for it and without a shell; the new process's id, or
// -1 when it could not be started.
int LaunchProgramWith(const std::string& path, const std::string& argument);
int LaunchProgram(const std::string& path);

// Tests record launches instead of starting processes.
using LaunchFunction = std::function<int(const std::string& path, const std::vector<std::string>& arguments)>;
void SetLaunchFunction(LaunchFunction launch); // an empty function restores the real launch

// The local files a drop carries, in the order given, as the bytes of their
// names; other URLs are ignored.
std::vector<std::string> GetDroppedFiles(const QMimeData& drop);
