/*
 * Scratch folders under /tmp, one for each TempFolder object and removed with their contents when
 * it is destroyed, plus helpers that read or write a file whole.
 */
#pragma once
// A new folder under /tmp for one test, removed with everything in it.

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

struct TempFolder {
  std::string Path;
  TempFolder() {
    char name[] = "/tmp/kelvane-journal-XXXXXX";
    if (mkdtemp(name))
      Path = name;
  }
  ~TempFolder() { std::system(("rm -rf '" + Path + "'").c_str()); }
  std::string operator/(const std::string& name) const { return Path + "/" + name; }
};

inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string, since the stream iterator then starts
  // at its end.
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteWhole(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
