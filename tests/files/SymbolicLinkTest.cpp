// Saving through symbolic links: the file a link names is written, the link
// stays a link, and a link whose target cannot be made out is left alone.
#include "DocumentFile.h"
#include "FileFixture.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using SymbolicLinkTest = FileFixture;

const unsigned char NewBytes[] = {'n', 'e', 'w'};

bool IsLink(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

TEST_F(SymbolicLinkTest, TheTargetIsWrittenAndTheLinkKept) {
  ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
  const std::string target = Write("sub/target.bin", "old");
  ASSERT_EQ(symlink("sub/target.bin", Path("relative").c_str()), 0);
  ASSERT_EQ(symlink(target.c_str(), Path("sub/absolute").c_str()), 0);
  ASSERT_EQ(symlink("../relative", Path("sub/chain").c_str()), 0);
  for (const char* link : {"relative", "sub/absolute", "sub/chain"}) {
    Write("sub/target.bin", "old");
    ASSERT_EQ(SaveDocument(Path(link), NewBytes, sizeof NewBytes).Result, SaveResult::Saved) << link;
    EXPECT_TRUE(IsLink(Path(link))) << link;
    EXPECT_EQ(Read(target), "new") << link;
  }
  EXPECT_EQ(Entries(Dir), (std::set<std::string>{"relative", "sub"}));
}

// A link to a file that was removed makes that file again, as a save of a
// removed file does.
TEST_F(SymbolicLinkTest, ADanglingLinkMakesItsTarget) {
  ASSERT_EQ(symlink("gone.bin", Path("dangling").c_str()), 0);
  ASSERT_EQ(SaveDocument(Path("dangling"), NewBytes, sizeof NewBytes).Result, SaveResult::Saved);
  EXPECT_TRUE(IsLink(Path("dangling")));
  EXPECT_EQ(Read(Path("gone.bin")), "new");
}

TEST_F(SymbolicLinkTest, AnUnresolvableLinkIsLeftAlone) {
  // A target whose full path is longer than the system takes.
  std::string deep;
  while (deep.size() + Dir.size() + 8 < PATH_MAX)
    deep += "x/";
  deep += "f.bin";
  ASSERT_EQ(symlink(deep.c_str(), Path("too-long").c_str()), 0);
  ASSERT_EQ(symlink("loop-b", Path("loop-a").c_str()), 0);
  ASSERT_EQ(symlink("loop-a", Path("loop-b").c_str()), 0);
  ASSERT_EQ(symlink("no-such-folder/f.bin", Path("missing-folder").c_str()), 0);
  for (const char* link : {"too-long", "loop-a", "missing-folder"}) {
    EXPECT_EQ(SaveDocument(Path(link), NewBytes, sizeof NewBytes).Result, SaveResult::UnresolvableLink) << link;
    EXPECT_TRUE(IsLink(Path(link))) << link;
  }
  EXPECT_EQ(Entries(Dir), (std::set<std::string>{"too-long", "loop-a", "loop-b", "missing-folder"}));
}

} // namespace
