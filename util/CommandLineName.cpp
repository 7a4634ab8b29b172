// The command line.
#include "CommandLineName.h"

std::string CommandLineTail(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    // A blank goes only between arguments, so "my" and "file.txt" become "my file.txt".
    if (i > 1)
      tail += ' ';
    tail += argv[i];
  }
  return tail;
}

std::string StripQuotes(const std::string& text) {
  if (text.empty() || text.front() != '"')
    return text;
  // Searching from 1 skips the opening quote, so "\"a b\" c" yields "a b" and drops what follows.
  const size_t closing = text.find('"', 1);
  if (closing == std::string::npos)
    return text;
  return text.substr(1, closing - 1);
}

std::string CommandLineFileName(int argc, const char* const* argv) {
  if (argc == 2)
    return argv[1];
  // With argc 1 the tail, and so the name, is empty.
  return StripQuotes(CommandLineTail(argc, argv));
}
