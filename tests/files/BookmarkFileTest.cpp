// The kept bookmarks: what is written reads back, the file is the user's
// alone, the last 100 files stay, and a file that is not what was written
// (damaged, cut short, a planted link, a pipe) is set aside without being
// followed, and the marks start afresh.

#include "BookmarkFile.h"
#include "TempFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct BookmarkFileTest : testing::Test {
  TempFolder State;
  void SetUp() override { chmod(State.Path.c_str(), 0700); }
  std::string Kept() const { return State / BookmarkFileName; }
};

TEST_F(BookmarkFileTest, WhatIsKeptReadsBackPrivatelyAndTheLastFilesStay) {
  const std::vector<Bookmark> marks{{0, ""}, {17, "名前\nwith a line break"}, {1 << 30, std::string("\0x", 2)}};
  ASSERT_TRUE(KeepBookmarksFor(State.Path, "/data/a b\nc.bin", marks));
  EXPECT_EQ(KeptBookmarksFor(State.Path, "/data/a b\nc.bin"), marks);
  EXPECT_TRUE(KeptBookmarksFor(State.Path, "/data/other").empty());
  struct stat info {};
  ASSERT_EQ(lstat(Kept().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  for (int i = 0; i < KeptBookmarkFiles + 5; ++i)
    ASSERT_TRUE(KeepBookmarksFor(State.Path, "/f" + std::to_string(i), {{i, ""}}));
  const BookmarkFileContents contents = ReadBookmarkFile(State.Path);
  ASSERT_EQ(contents.Files.size(), size_t(KeptBookmarkFiles));
  EXPECT_EQ(contents.Files.front().Path, "/f104"); // the most recent first
  EXPECT_EQ(contents.Files.back().Path, "/f5");
  // A document whose marks are all gone leaves the list.
  ASSERT_TRUE(KeepBookmarksFor(State.Path, "/f104", {}));
  EXPECT_EQ(ReadBookmarkFile(State.Path).Files.front().Path, "/f103");
}

TEST_F(BookmarkFileTest, DamagedFilesAreSetAsideAndTheMarksStartAfresh) {
  ASSERT_TRUE(KeepBookmarksFor(State.Path, "/doc", {{4, "x"}, {9, ""}}));
  const std::string good = ReadWhole(Kept());
  const std::string damaged[] = {
      good.substr(0, good.size() - 3),                       // cut short
      good + "junk",                                         // more after the end
      "kelvane-bookmarks 2\nE\n",                            // another version
      std::string(good).replace(good.find("9 0"), 3, "3 0"), // out of order
      std::string(good).replace(good.find("4 1"), 3, "4 9"), // a name longer than the file
      "",
  };
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes);
    WriteWhole(Kept(), bytes);
    std::string aside;
    EXPECT_TRUE(KeptBookmarksFor(State.Path, "/doc", &aside).empty());
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadWhole(aside), bytes); // kept for whoever wants to look
    EXPECT_NE(access(Kept().c_str(), F_OK), 0);
    // And the next keep starts a good file.
    ASSERT_TRUE(KeepBookmarksFor(State.Path, "/doc", {{1, ""}}));
    EXPECT_EQ(KeptBookmarksFor(State.Path, "/doc"), (std::vector<Bookmark>{{1, ""}}));
    unlink(aside.c_str());
  }
}

TEST_F(BookmarkFileTest, APlantedLinkOrPipeIsNeitherFollowedNorWrittenThrough) {
  ASSERT_TRUE(KeepBookmarksFor(State.Path, "/doc", {{4, "x"}}));
  const std::string target = State / "elsewhere";
  ASSERT_EQ(rename(Kept().c_str(), target.c_str()), 0); // a good file, but behind a link
  const std::string before = ReadWhole(target);
  ASSERT_EQ(symlink(target.c_str(), Kept().c_str()), 0);
  std::string aside;
  EXPECT_TRUE(KeptBookmarksFor(State.Path, "/doc", &aside).empty());
  EXPECT_FALSE(aside.empty());
  ASSERT_EQ(symlink(target.c_str(), Kept().c_str()), 0);
  ASSERT_TRUE(WriteBookmarkFile(State.Path, {{"/doc", {{7, ""}}}}));
  EXPECT_EQ(ReadWhole(target), before); // the link's target is untouched
  struct stat info {};
  ASSERT_EQ(lstat(Kept().c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));

  ASSERT_EQ(unlink(Kept().c_str()), 0);
  ASSERT_EQ(mkfifo(Kept().c_str(), 0600), 0);
  EXPECT_TRUE(KeptBookmarksFor(State.Path, "/doc", &aside).empty()); // returns: no wait on the pipe
  EXPECT_FALSE(aside.empty());
}

TEST_F(BookmarkFileTest, AFolderOthersCanWriteIsNotUsed) {
  chmod(State.Path.c_str(), 0777);
  EXPECT_FALSE(WriteBookmarkFile(State.Path, {{"/doc", {{7, ""}}}}));
  EXPECT_NE(access(Kept().c_str(), F_OK), 0);
}

} // namespace
