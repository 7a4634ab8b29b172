#pragma once
// A scratch folder for each test, and a state folder of its own, so that no
// test ever writes into the real home.

#include "FileIo.h"
#include "NewFile.h"
#include "TempFolder.h"

#include <cstdlib>
#include <dirent.h>
#include <grp.h>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class FileFixture : public ::testing::Test {
public:
  std::string Dir;
  std::string StateDir;

  void SetUp() override {
    char name[] = "/tmp/kelvane-files-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    Dir = name;
    char state[] = "/tmp/kelvane-state-XXXXXX";
    ASSERT_NE(mkdtemp(state), nullptr);
    StateDir = state;
    setenv("XDG_STATE_HOME", StateDir.c_str(), 1);
  }
  void TearDown() override {
    SetWriteFunction(nullptr);
    SetUnnamedFilesAllowed(true);
    std::system(("rm -rf '" + Dir + "' '" + StateDir + "'").c_str());
  }

  std::string Path(const std::string& name) const { return Dir + "/" + name; }

  std::string Write(const std::string& name, const std::string& bytes, mode_t mode = 0644) const {
    const std::string path = Path(name);
    WriteWhole(path, bytes);
    chmod(path.c_str(), mode);
    return path;
  }

  static std::string Read(const std::string& path) { return ReadWhole(path); }

  static mode_t ModeOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
  }

  // Every name in a folder, hidden ones included; missing folders have none.
  static std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
      return names;
    while (dirent* entry = readdir(dir))
      if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
        names.insert(entry->d_name);
    closedir(dir);
    return names;
  }

  // The names in the scratch folder and the state folder's kelvane folder.
  std::set<std::string> Leftovers() const {
    std::set<std::string> names = Entries(Dir);
    for (const std::string& name : Entries(StateDir + "/kelvane"))
      names.insert("state/" + name);
    return names;
  }
};

// Runs body in a child process as another user; its exit code, or -1.
template <typename Body> int AsUser(uid_t uid, gid_t gid, Body body) {
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(1, &gid) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
      _exit(99);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Where a symbolic link leads; empty when path is none.
inline std::string ReadLink(const std::string& path) {
  char target[4096];
  const ssize_t length = readlink(path.c_str(), target, sizeof target);
  return length < 0 ? std::string() : std::string(target, size_t(length));
}

// Compares file contents without printing megabytes when they differ.
inline ::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected)
    return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
    ++at;
  return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                       << " were expected; first difference at " << at;
}

inline std::string Text(const unsigned char* bytes, size_t n) { return {reinterpret_cast<const char*>(bytes), n}; }
