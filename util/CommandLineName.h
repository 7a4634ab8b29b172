#pragma once
// The file name on the command line, apart from the options: a name with
// blanks may arrive unquoted, in several arguments, and must still reach
// one file. File names are kept as the bytes the system gives them, so that
// every one reaches exactly the file it names.

#include <string>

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
