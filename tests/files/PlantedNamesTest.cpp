// Names the program writes for itself, found taken by something it did not
// make: a link to a file of the user's, a second name of one, a pipe. None
// is ever written through, and the state folder is used only while no one
// else can change it.
#include "DocumentFile.h"
#include "FileFixture.h"
#include "JournalFiles.h"
#include "JournalWriter.h"
#include "StateFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using PlantedNamesTest = FileFixture;

const HistoryEvent Digit{HistoryAction::Edit, {0, 1, 0, StepKind::Overwrite, 0x10, 0x1A}};

// What can stand at a name in place of the program's own file.
struct Plant {
  const char* What;
  void (*Make)(const std::string& at, const std::string& victim);
};
const Plant Plants[] = {
    {"a link to a file of the user's",
     [](const std::string& at, const std::string& victim) { ASSERT_EQ(symlink(victim.c_str(), at.c_str()), 0); }},
    {"a link to where a file would be made",
     [](const std::string& at, const std::string& victim) {
       ASSERT_EQ(symlink((victim + ".new").c_str(), at.c_str()), 0);
     }},
    {"a second name of a file of the user's",
     [](const std::string& at, const std::string& victim) { ASSERT_EQ(link(victim.c_str(), at.c_str()), 0); }},
    {"a named pipe", [](const std::string& at, const std::string&) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
};

TEST_F(PlantedNamesTest, AJournalIsNeverWrittenThroughWhatStandsAtItsName) {
  const std::string journal = StateDir + "/doc.journal";
  for (const Plant& plant : Plants) {
    SCOPED_TRACE(plant.What);
    const std::string victim = Write("victim.bin", "the user's own bytes");
    plant.Make(journal, victim);
    JournalWriter writer;
    EXPECT_FALSE(writer.Create(journal, "/doc", {1, 2, 3, 4}));
    writer.SetLoadedHash({5, 6});
    writer.Append(Digit);
    EXPECT_FALSE(writer.Flush());
    JournalHeader header{"/doc", {1, 2, 3, 4}, {5, 6}};
    EXPECT_FALSE(JournalWriter().Resume(journal, header, 0, 0));
    EXPECT_TRUE(SameBytes(Read(victim), "the user's own bytes"));
    EXPECT_NE(access((victim + ".new").c_str(), F_OK), 0);
    // Setting it aside moves the name, never what it leads to.
    const std::string aside = SetJournalAside(journal);
    EXPECT_EQ(aside, journal + ".stale");
    EXPECT_TRUE(SameBytes(Read(victim), "the user's own bytes"));
    unlink(aside.c_str());
    unlink(victim.c_str());
  }
}

// A journal that was removed and replaced by a link while its writer held it
// is not the writer's to remove.
TEST_F(PlantedNamesTest, AWriterLeavesANameThatNoLongerLeadsToItsJournal) {
  const std::string journal = StateDir + "/doc.journal";
  const std::string victim = Write("victim.bin", "the user's own bytes");
  JournalWriter writer;
  ASSERT_TRUE(writer.Create(journal, "/doc", {1, 2, 3, 4}));
  ASSERT_EQ(unlink(journal.c_str()), 0);
  ASSERT_EQ(symlink(victim.c_str(), journal.c_str()), 0);
  writer.Remove();
  EXPECT_EQ(ReadLink(journal), victim);
  EXPECT_TRUE(SameBytes(Read(victim), "the user's own bytes"));
}

TEST_F(PlantedNamesTest, OnlyAPrivateStateFolderIsUsed) {
  const std::string folder = StateDir + "/kelvane";
  EXPECT_TRUE(OpenStateFolder().IsOpen()); // made, for the user alone
  struct stat info {};
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);

  const std::string elsewhere = Path("elsewhere");
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
  const struct {
    const char* What;
    void (*Make)(const std::string& folder, const std::string& elsewhere);
    bool Usable;
  } cases[] = {
      {"the user's own", [](const std::string&, const std::string&) {}, true},
      {"writable by the group", [](const std::string& f, const std::string&) { chmod(f.c_str(), 0770); }, false},
      {"writable by anyone", [](const std::string& f, const std::string&) { chmod(f.c_str(), 0777); }, false},
      {"sticky but writable by anyone", [](const std::string& f, const std::string&) { chmod(f.c_str(), 01777); },
       false},
      {"another user's", [](const std::string& f, const std::string&) { ASSERT_EQ(chown(f.c_str(), 4321, 4321), 0); },
       false},
      {"a link to a private folder",
       [](const std::string& f, const std::string& e) {
         rmdir(f.c_str());
         ASSERT_EQ(symlink(e.c_str(), f.c_str()), 0);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::system(("rm -rf '" + folder + "'").c_str());
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    c.Make(folder, elsewhere);
    EXPECT_EQ(OpenStateFolder().IsOpen(), c.Usable);
    JournalWriter writer;
    EXPECT_EQ(writer.Create(folder + "/doc.journal", "/doc", {1, 2, 3, 4}), c.Usable);
    EXPECT_TRUE(Entries(elsewhere).empty());
  }
}

// A file that must be written in place, whose copy of the old bytes cannot
// go beside it: a state folder that others could change is no place for the
// copy, and the save stops before writing.
TEST_F(PlantedNamesTest, AnUnsafeStateFolderTakesNoCopyOfOldBytes) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to act as another user";
  constexpr uid_t Saver = 4322;
  constexpr gid_t Group = 4300;
  const std::string path = Write("a.bin", "old bytes", 0644);
  ASSERT_EQ(link(path.c_str(), Path("b.bin").c_str()), 0); // written in place
  ASSERT_EQ(chown(path.c_str(), Saver, Group), 0);
  chmod(Dir.c_str(), 0755); // the saver may not add to it
  chmod(StateDir.c_str(), 0777);
  ASSERT_EQ(mkdir((StateDir + "/kelvane").c_str(), 0777), 0);
  chmod((StateDir + "/kelvane").c_str(), 0777); // anyone's to change
  const int result = AsUser(Saver, Group, [&] {
    const std::string bytes = "new bytes";
    return int(SaveDocument(path, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()).Result);
  });
  EXPECT_EQ(result, int(SaveResult::CannotKeepCopy));
  EXPECT_TRUE(SameBytes(Read(path), "old bytes"));
  EXPECT_TRUE(Entries(StateDir + "/kelvane").empty());
}

// The copy's own name taken by a link: the copy takes the next name, and
// the link and its target are left as they were, whichever kind of new file
// the copy starts as.
TEST_F(PlantedNamesTest, ACopyOfOldBytesTakesAFreeName) {
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "an unnamed new file" : "a named new file");
    std::system(("rm -f '" + Dir + "'/*").c_str());
    SetUnnamedFilesAllowed(unnamed);
    const std::string path = Write("a.bin", "old bytes");
    ASSERT_EQ(link(path.c_str(), Path("b.bin").c_str()), 0); // written in place
    const std::string victim = Write("victim.bin", "the user's own bytes");
    ASSERT_EQ(symlink(victim.c_str(), Path("a.bin.kelvane-backup").c_str()), 0);
    const std::string bytes = "new bytes";
    EXPECT_EQ(SaveDocument(path, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()).Result,
              SaveResult::Saved);
    EXPECT_TRUE(SameBytes(Read(victim), "the user's own bytes"));
    EXPECT_TRUE(SameBytes(Read(path), "new bytes"));
    EXPECT_EQ(ReadLink(Path("a.bin.kelvane-backup")), victim);
    EXPECT_EQ(Entries(Dir), (std::set<std::string>{"a.bin", "b.bin", "victim.bin", "a.bin.kelvane-backup"}));
  }
}

} // namespace
