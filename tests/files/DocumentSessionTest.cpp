// The document session without a window: loading, saving, Save As and
// closing in their order with the journal, and the real editor's events
// going through the journal's writer, reader and replay.
#include "EarlyLoad.h"
#include "FileFixture.h"
#include "JournalFiles.h"
#include "KeyMap.h"
#include "Positions.h"
#include "SessionWindow.h"
#include "StateFolder.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <random>
#include <sys/file.h>
#include <thread>

namespace {

// The host a window gives the journal, run by hand: posted work waits until
// the test runs it, as it would wait for the window's event loop.
struct FakeHost : JournalHost {
  int Scheduled = 0;
  std::mutex Lock;
  std::deque<std::function<void()>> Posted;
  std::vector<std::string> Warnings;

  void ScheduleFlush() override { ++Scheduled; }
  void CancelFlush() override {}
  void Post(std::function<void()> work) override {
    std::lock_guard guard(Lock);
    Posted.push_back(std::move(work));
  }
  void JournalOff(const std::string& where) override { Warnings.push_back(where); }
  void RunPosted() {
    std::deque<std::function<void()>> work;
    {
      std::lock_guard guard(Lock);
      work.swap(Posted);
    }
    for (auto& w : work)
      w();
  }
};

// An editor and its session, as a window holds them.
struct Window : SessionWindow<FakeHost> {
  void Type(const char* digits) {
    for (const char* d = digits; *d; ++d)
      Ed.EnterNibble(*d <= '9' ? *d - '0' : *d - 'A' + 10);
  }
};

class DocumentSessionTest : public FileFixture {
public:
  std::string Folder() const { return StateDir + "/kelvane"; }
  std::set<std::string> Journals() const { return Entries(Folder()); }
  std::string JournalOf(const std::string& path) const { return JournalPathFor(Folder(), path); }
};

// One state of an editor, as far as the journal must bring it back.
struct Seen {
  std::string Bytes;
  int64_t Cursor;
  bool Modified;
  bool operator==(const Seen&) const = default;
};
Seen StateOf(const Editor& ed) {
  std::string bytes(size_t(ed.Doc().Bytes().Length()), '\0');
  ed.Doc().Bytes().Read(0, ed.Doc().Bytes().Length(), reinterpret_cast<unsigned char*>(bytes.data()));
  return {bytes, ed.Doc().Cursor(), ed.Doc().Modified()};
}

void PrintTo(const Seen& seen, std::ostream* out) {
  *out << seen.Bytes.size() << " bytes, cursor " << seen.Cursor << (seen.Modified ? ", modified" : "");
}

// Both editors undone as far as the replayed one goes (the journal starts at
// the last save, the live history may go further back), then redone to the
// end, in step; each is left where it was. Steps the live history could
// redo at the last save are not in the journal: with liveMayRedoMore the
// live history may keep them past the replayed one's end.
void ExpectSameHistory(Editor& replayed, const FakeView& replayedView, Editor& live, const FakeView& liveView,
                       bool liveMayRedoMore = false) {
  int undone = 0, redone = 0;
  for (; replayedView.UndoEnabled; ++undone) {
    ASSERT_TRUE(liveView.UndoEnabled);
    replayed.Doc().Undo();
    live.Doc().Undo();
    ASSERT_EQ(StateOf(replayed), StateOf(live));
  }
  for (; replayedView.RedoEnabled; ++redone) {
    ASSERT_TRUE(liveView.RedoEnabled);
    replayed.Doc().Redo();
    live.Doc().Redo();
    ASSERT_EQ(StateOf(replayed), StateOf(live));
  }
  ASSERT_TRUE(liveMayRedoMore || !liveView.RedoEnabled);
  for (int i = 0; i < redone - undone; ++i) {
    replayed.Doc().Undo();
    live.Doc().Undo();
  }
}

// Random keys, undos, redos and saves on the real editor; at each check the
// journal on the disk, replayed onto the bytes last saved, gives the same
// bytes, cursor, modified state and history as the live document.
TEST_F(DocumentSessionTest, TheEditorsOwnEventsReplayToTheLiveDocument) {
  std::mt19937 rng(4242);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  std::string base(64, '\0');
  for (char& b : base)
    b = char(pick(256));
  const std::string path = Write("doc.bin", base);
  Window live;
  ASSERT_EQ(live.Session.Load("doc.bin", path), LoadResult::Loaded);
  // The journal keeps where each step left the cursor, not the moves between
  // steps: a replay puts it where the last step did.
  int64_t lastStepCursor = 0;
  int events = 0;
  StepHook counter(live.Doc);
  counter.OnStep = [&](const HistoryEvent&) { ++events; };
  for (int op = 1; op <= 2000; ++op) {
    const int eventsBefore = events;
    SCOPED_TRACE("operation " + std::to_string(op));
    const int kind = pick(100);
    if (kind < 50) {
      const int64_t end = live.Ed.Doc().AppendPosition();
      live.Ed.MoveCursor(pick(4) == 0 ? end : pick(int(end) + 1));
      if (kind < 34)
        live.Ed.EnterNibble(pick(16));
      else
        live.Ed.Doc().DeleteByte(kind >= 42);
    } else if (kind < 75) {
      live.Ed.Doc().Undo();
    } else if (kind < 99) {
      live.Ed.Doc().Redo();
    } else {
      ASSERT_EQ(live.Session.Save().Result, SaveResult::Saved);
      base = live.Bytes();
    }
    if (events != eventsBefore)
      lastStepCursor = live.Ed.Doc().Cursor();
    if (op % 5 != 0 || live.Session.Journal().JournalPath().empty())
      continue;
    live.Session.Journal().FlushNow();
    Window replayed;
    ByteArray bytes;
    GrowBuffer(bytes, int64_t(base.size()) + 1);
    std::memcpy(bytes.Data, base.data(), base.size());
    bytes.Length = int32_t(base.size());
    replayed.Ed.Doc().TakeBytes(std::move(bytes));
    JournalReader reader;
    ASSERT_EQ(reader.Open(live.Session.Journal().JournalPath()), JournalOpen::Opened);
    JournalReplayResult result;
    replayed.Doc.Restore([&](ByteArray& b, EditHistory& h) -> std::optional<int64_t> {
      result = ReplayJournal(reader, b, h);
      return result.Records > 0 ? std::optional<int64_t>(result.Cursor) : std::nullopt;
    });
    ASSERT_EQ(result.Stop, ReplayStop::Complete);
    ASSERT_EQ(replayed.Ed.Doc().Cursor(), lastStepCursor);
    live.Ed.MoveCursor(lastStepCursor);
    ASSERT_EQ(StateOf(replayed.Ed), StateOf(live.Ed));
    ExpectSameHistory(replayed.Ed, replayed.View, live.Ed, live.View);
    ASSERT_EQ(StateOf(replayed.Ed), StateOf(live.Ed));
  }
}

// A journal on the disk, replayed onto base in a fresh window, as a restore
// after a kill brings it back.
struct Restored {
  Window W;
  JournalReplayResult Result;
  Restored(const std::string& journal, const std::string& base) {
    ByteArray bytes;
    GrowBuffer(bytes, int64_t(base.size()) + 1);
    std::memcpy(bytes.Data, base.data(), base.size());
    bytes.Length = int32_t(base.size());
    W.Ed.Doc().TakeBytes(std::move(bytes));
    JournalReader reader;
    EXPECT_EQ(reader.Open(journal), JournalOpen::Opened);
    W.Doc.Restore([&](ByteArray& b, EditHistory& h) -> std::optional<int64_t> {
      Result = ReplayJournal(reader, b, h);
      return Result.Records > 0 ? std::optional<int64_t>(Result.Cursor) : std::nullopt;
    });
  }
};

// The case that was found: a range delete whose cursor, after a Shift+click
// below the last line, lies on no line of the document.
TEST_F(DocumentSessionTest, ADeleteAfterAClickBelowTheEndReplays) {
  const std::string path = Write("doc.bin", "01234567");
  Window live;
  ASSERT_EQ(live.Session.Load("doc.bin", path), LoadResult::Loaded);
  live.Nav.MoveToByte(2);
  live.Nav.MousePress(1 + 8 * 10, 1 + 13 * 5, true); // row 5, four lines past the append line
  live.Ed.Doc().DeleteByte(false);
  ASSERT_EQ(live.Bytes(), "01");
  live.Session.Journal().FlushNow();
  Restored r(live.Session.Journal().JournalPath(), "01234567");
  EXPECT_EQ(r.Result.Stop, ReplayStop::Complete);
  EXPECT_EQ(StateOf(r.W.Ed), StateOf(live.Ed));
}

// Every kind of step the window makes, from every place the cursor can
// stand (clicks below the last line, selections made by Shift+click and by
// Shift+keys, Select All), with undos, redos and saves; after each step the
// journal is flushed as a kill would find it, and its replay gives the live
// bytes, modified state and history.
void EveryKindOfStep(const DocumentSessionTest& t, const unsigned seed, const int operations) {
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  std::string base(40, '\0');
  for (char& b : base)
    b = char(pick(256));
  const std::string path = t.Write("doc.bin", base);
  Window live;
  ASSERT_EQ(live.Session.Load("doc.bin", path), LoadResult::Loaded);
  auto bytesOf = [&](int n) {
    std::vector<unsigned char> made(static_cast<size_t>(n));
    for (auto& b : made)
      b = static_cast<unsigned char>(pick(256));
    return made;
  };
  // A press anywhere in the hex pane, rows below the end included.
  auto press = [&](bool shift) { live.Nav.MousePress(1 + 8 * pick(HexRowChars), 1 + 13 * pick(8), shift); };
  int checked = 0;
  for (int op = 1; op <= operations; ++op) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " operation " + std::to_string(op));
    switch (pick(16)) {
    case 0: press(false); break;
    case 1: press(true); break;
    case 2: live.Nav.KeyDown(pick(2) ? VkRight : VkDown, false, true); break;
    case 3: live.Nav.SelectAll(); break;
    case 4: live.Ed.EnterNibble(pick(16)); break;
    case 5: live.Ed.Doc().ToggleInsertMode(); break;
    case 6: live.Ed.Doc().DeleteByte(pick(2) == 0); break;
    case 7: live.Ed.Doc().DeleteSelection(); break; // Cut's step
    case 8: {
      const auto bytes = bytesOf(1 + pick(40));
      live.Ed.Doc().Paste(ByteBlock(bytes.data(), bytes.size()));
      break;
    }
    case 9: {
      const auto value = bytesOf(1 + pick(8));
      live.Ed.Doc().WriteBytes(value.data(), int(value.size()));
      break;
    }
    case 10: {
      const int64_t length = live.Ed.Doc().Bytes().Length();
      if (length < 4)
        break;
      std::vector<int32_t> places;
      for (int64_t at = pick(3); at + 2 <= length; at += 2 + pick(6))
        places.push_back(int32_t(at));
      const auto with = bytesOf(pick(4));
      live.Ed.Doc().ReplaceAt(places, 2, ByteBlock(with.data(), with.size()));
      break;
    }
    case 11:
    case 12: live.Ed.Doc().Undo(); break;
    case 13: live.Ed.Doc().Redo(); break;
    case 14:
      if (pick(4) == 0 && live.Ed.Doc().Modified()) {
        ASSERT_EQ(live.Session.Save().Result, SaveResult::Saved);
        base = live.Bytes();
      }
      break;
    default: live.Nav.KeyDown(pick(2) ? VkLeft : VkUp, false, false); break;
    }
    if (live.Session.Journal().JournalPath().empty())
      continue;
    live.Session.Journal().FlushNow();
    Restored r(live.Session.Journal().JournalPath(), base);
    ASSERT_EQ(r.Result.Stop, ReplayStop::Complete);
    ASSERT_EQ(r.W.Bytes(), live.Bytes());
    ASSERT_EQ(r.W.Ed.Doc().Modified(), live.Ed.Doc().Modified());
    // The live cursor may stand where no step left it; the histories agree
    // step by step, cursors included.
    ExpectSameHistory(r.W.Ed, r.W.View, live.Ed, live.View, true);
    ++checked;
  }
  EXPECT_GT(checked, operations * 7 / 10);
}

TEST_F(DocumentSessionTest, EveryKindOfStepReplaysAfterAKill) { EveryKindOfStep(*this, 2424, 1000); }

// The same with every removal of most of the document handing its memory
// to the history, as a large one does: undos of steps from before a save
// then give their memory back while the journal's thread has yet to write
// the bytes they put back.
TEST_F(DocumentSessionTest, EveryKindOfStepReplaysAfterAKillWithTheMemoryHandedOver) {
  const int64_t usual = GapBuffer::HandOverFrom;
  GapBuffer::HandOverFrom = 1;
  EveryKindOfStep(*this, 4848, 400);
  GapBuffer::HandOverFrom = usual;
}

// What the journal's data syncs saw: how many, and how long the journal
// was at the last, noted from the flusher's thread.
struct SyncsSeen {
  std::mutex Lock;
  std::condition_variable Changed;
  int DataSyncs = 0;
  int64_t SizeAtLast = 0;
};
SyncsSeen Seen;

// A paste of 256 MiB is handed to the journal's thread as it is made, with
// no timer (the host's never fires here), and reaches the disk whole with a
// single data sync: the sync seam sees the journal already holding the
// record when it is asked.
TEST_F(DocumentSessionTest, ALargePasteIsDurableAtOnceWithOneSync) {
  const std::string path = Write("doc.bin", "0123456789");
  Window live;
  ASSERT_EQ(live.Session.Load("doc.bin", path), LoadResult::Loaded);
  live.Type("7");
  live.Session.Journal().FlushNow(); // the header and the digit, so that only the paste is left
  const std::string journal = live.Session.Journal().JournalPath();
  struct stat before {};
  ASSERT_EQ(stat(journal.c_str(), &before), 0);
  {
    std::lock_guard guard(Seen.Lock);
    Seen.DataSyncs = 0;
    Seen.SizeAtLast = 0;
  }
  SetSyncFunction([](int fd, bool dataOnly) {
    const int result = dataOnly ? fdatasync(fd) : fsync(fd);
    struct stat info {};
    fstat(fd, &info);
    std::lock_guard guard(Seen.Lock);
    if (dataOnly) {
      ++Seen.DataSyncs;
      Seen.SizeAtLast = info.st_size;
    }
    Seen.Changed.notify_all();
    return result;
  });
  const size_t n = size_t{256} << 20;
  ByteBlock paste(n);
  for (size_t i = 0; i < n; i += 4096)
    paste.data()[i] = static_cast<unsigned char>(i >> 12);
  const int scheduled = live.Host.Scheduled;
  live.Nav.MoveToByte(10);
  ASSERT_EQ(live.Ed.Doc().Paste(std::move(paste)), Document::PasteOutcome::Pasted);
  EXPECT_EQ(live.Host.Scheduled, scheduled); // no timer asked for
  const int64_t record = int64_t(JournalRangeHeadBytes + 4 + n + 8);
  {
    // Only a guard against a hang: the flush is not waited for by time.
    std::unique_lock guard(Seen.Lock);
    Seen.Changed.wait_for(guard, std::chrono::minutes(2),
                          [&] { return Seen.SizeAtLast >= int64_t(before.st_size) + record; });
    EXPECT_EQ(Seen.SizeAtLast, int64_t(before.st_size) + record);
    EXPECT_EQ(Seen.DataSyncs, 1);
  }
  SetSyncFunction(nullptr);
  Restored r(journal, "0123456789");
  EXPECT_EQ(r.Result.Stop, ReplayStop::Complete);
  EXPECT_TRUE(r.W.Bytes() == live.Bytes());
}

// A delete, a cut, an undo and a redo put no bytes in their records, however
// many they remove or put back: the replay takes them from the document and
// the history it rebuilt. A journal of a pasted mebibyte, a Select All and
// Delete of it all, and undos and redos of both holds the paste's bytes
// once, and replays to the live document and history.
TEST_F(DocumentSessionTest, DeletesUndosAndRedosRecordNoBytes) {
  std::string base(size_t{1} << 20, '\0');
  for (size_t i = 0; i < base.size(); ++i)
    base[i] = char(i * 7 + i / 251);
  const std::string path = Write("doc.bin", base);
  Window live;
  ASSERT_EQ(live.Session.Load("doc.bin", path), LoadResult::Loaded);
  std::vector<unsigned char> pasted(size_t{1} << 20, 0x5A);
  live.Nav.MoveToByte(1000);
  live.Ed.Doc().Paste(ByteBlock(pasted.data(), pasted.size())); // over a mebibyte of the file's
  live.Nav.SelectAll();
  live.Ed.Doc().DeleteByte(false);
  ASSERT_EQ(live.Ed.Doc().Bytes().Length(), 0);
  live.Ed.Doc().Undo();
  live.Ed.Doc().Undo();
  live.Ed.Doc().Redo();
  live.Ed.Doc().Undo();
  live.Ed.Doc().Redo();
  live.Ed.Doc().Redo();
  live.Ed.Doc().Undo();
  live.Session.Journal().FlushNow();
  const std::string journal = live.Session.Journal().JournalPath();
  struct stat info {};
  ASSERT_EQ(stat(journal.c_str(), &info), 0);
  EXPECT_LT(info.st_size, int64_t(pasted.size()) + 4096);
  Restored r(journal, base);
  EXPECT_EQ(r.Result.Stop, ReplayStop::Complete);
  EXPECT_TRUE(r.W.Bytes() == live.Bytes());
  ExpectSameHistory(r.W.Ed, r.W.View, live.Ed, live.View);
  EXPECT_TRUE(r.W.Bytes() == live.Bytes());
}

// After Save As, the edits go to the new file's journal, and the old file's
// journal is gone.
TEST_F(DocumentSessionTest, SaveAsMovesTheJournalToTheNewFile) {
  const std::string first = Write("first.bin", "0123");
  Window w;
  ASSERT_EQ(w.Session.Load("first.bin", first), LoadResult::Loaded);
  w.Type("A");
  w.Session.Journal().FlushNow();
  EXPECT_EQ(w.Session.Journal().JournalPath(), JournalOf(first));
  const std::string second = Path("second.bin");
  ASSERT_EQ(w.Session.SaveAs("second.bin", second).Result, SaveResult::Saved);
  EXPECT_EQ(w.Session.Path(), second);
  EXPECT_TRUE(Journals().empty());
  w.Type("B");
  w.Session.Journal().FlushNow();
  EXPECT_EQ(w.Session.Journal().JournalPath(), JournalOf(second));
  EXPECT_EQ(Journals().size(), 1u);
  EXPECT_FALSE(w.Session.ChangeOnDisk().has_value());
}

// A second window on a file whose journal the first is writing neither
// offers that journal nor removes it, not even when it closes.
TEST_F(DocumentSessionTest, ASecondWindowLeavesALiveJournalAlone) {
  const std::string path = Write("doc.bin", "0123");
  Window first;
  ASSERT_EQ(first.Session.Load("doc.bin", path), LoadResult::Loaded);
  first.Type("9");
  first.Session.Journal().FlushNow();
  const std::string journal = JournalOf(path);
  const std::string written = Read(journal);
  Window second;
  ASSERT_EQ(second.Session.Load("doc.bin", path), LoadResult::Loaded);
  EXPECT_EQ(second.Session.FindLeftEdits(), LeftEdits::None);
  second.Type("5");
  second.Session.Journal().FlushNow();
  EXPECT_TRUE(second.Session.Journal().IsOff());
  EXPECT_EQ(second.Host.Warnings, std::vector<std::string>{journal});
  second.Ed.Doc().DiscardChanges();
  second.Session.Close();
  EXPECT_EQ(Read(journal), written);
  EXPECT_TRUE(first.Session.Journal().HoldsTheEdits());
}

// A save that failed after writing the document's own file in place (the
// old bytes put back): the program wrote last, so the file has not changed
// under it. A failed Save As elsewhere changes nothing about the own file.
TEST_F(DocumentSessionTest, TheFileIsTheProgramsOwnAfterAFailedSave) {
  const std::string path = Write("a.bin", "0123456789");
  ASSERT_EQ(link(path.c_str(), Path("b.bin").c_str()), 0); // written in place
  Window w;
  ASSERT_EQ(w.Session.Load("a.bin", path), LoadResult::Loaded);
  w.Type("FF");
  static bool failed;
  failed = false;
  SetWriteFunction([](int fd, const void* data, size_t count) -> ssize_t {
    if (failed)
      return write(fd, data, count); // the old bytes going back
    failed = true;
    errno = ENOSPC;
    return -1;
  });
  const SaveResult result = w.Session.Save().Result;
  SetWriteFunction(nullptr);
  EXPECT_EQ(result, SaveResult::WriteFailed);
  EXPECT_TRUE(SameBytes(Read(path), "0123456789"));
  EXPECT_FALSE(w.Session.ChangeOnDisk().has_value());
  EXPECT_TRUE(w.Ed.Doc().Modified());
  EXPECT_EQ(w.Session.SaveAs("x", Path("no-folder/x.bin")).Result, SaveResult::Refused);
  EXPECT_EQ(w.Session.Path(), path);
  EXPECT_FALSE(w.Session.ChangeOnDisk().has_value());
  WriteWhole(path, "another program's bytes");
  EXPECT_TRUE(w.Session.ChangeOnDisk().has_value());
}

// The file named on the command line is read before the window asks for
// it. A load of another file does not take it; the window's load of that
// file does, and a change made to the file after the early read is seen as
// a change on disk, as after any load. (Once a process: the only test here
// that starts one.)
TEST_F(DocumentSessionTest, AnEarlyLoadIsTheLoadOfItsFileAlone) {
  const std::string early = Write("early.bin", "read early");
  const std::string other = Write("other.bin", "another file");
  const auto threads = [] { return Entries("/proc/self/task").size(); };
  const size_t before = threads();
  StartEarlyLoad(early);
  for (int i = 0; i < 1000 && threads() > before; ++i) // until the early read has ended
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  WriteWhole(early, "changed since");
  Window first;
  ASSERT_EQ(first.Session.Load("other.bin", other), LoadResult::Loaded);
  EXPECT_EQ(first.Bytes(), "another file");
  Window second;
  ASSERT_EQ(second.Session.Load("early.bin", early), LoadResult::Loaded);
  EXPECT_EQ(second.Bytes(), "read early");
  EXPECT_TRUE(second.Session.ChangeOnDisk().has_value());
  ASSERT_EQ(second.Session.Reload(), LoadResult::Loaded);
  EXPECT_EQ(second.Bytes(), "changed since");
  EXPECT_FALSE(second.Session.ChangeOnDisk().has_value());
}

// A save that found the disk full leaves the edits unsaved, and their
// journal too: a kill after it still brings them back.
TEST_F(DocumentSessionTest, AFailedSaveKeepsTheJournal) {
  const std::string path = Write("doc.bin", "0123");
  {
    Window killed;
    ASSERT_EQ(killed.Session.Load("doc.bin", path), LoadResult::Loaded);
    killed.Type("77");
    SetWriteFunction([](int, const void*, size_t) -> ssize_t {
      errno = ENOSPC;
      return -1;
    });
    const SaveResult result = killed.Session.Save().Result;
    SetWriteFunction(nullptr);
    ASSERT_EQ(result, SaveResult::WriteFailed);
    killed.Session.Journal().FlushNow();
    std::string left = Read(JournalOf(path));
    killed.Session.Journal().Forget();
    WriteWhole(JournalOf(path), left); // as a kill leaves it
  }
  EXPECT_TRUE(SameBytes(Read(path), "0123"));
  Window w;
  ASSERT_EQ(w.Session.Load("doc.bin", path), LoadResult::Loaded);
  ASSERT_EQ(w.Session.FindLeftEdits(), LeftEdits::Offer);
  EXPECT_TRUE(w.Session.TakeLeftEdits());
  EXPECT_EQ(w.Bytes(), "\x77"
                       "123");
  EXPECT_TRUE(w.Ed.Doc().Modified());
}

// A typed digit asks for the window's timer, which is what takes small
// steps to the disk: without it they would wait for the next large one.
TEST_F(DocumentSessionTest, ASmallStepAsksForTheTimersFlush) {
  const std::string path = Write("doc.bin", "0123");
  Window w;
  ASSERT_EQ(w.Session.Load("doc.bin", path), LoadResult::Loaded);
  w.Type("7");
  EXPECT_GT(w.Host.Scheduled, 0);
}

// Edits taken back from a journal whose writing cannot go on (another
// holds it when the session resumes it): the journal still goes when the
// document is closed.
TEST_F(DocumentSessionTest, AJournalThatCouldNotBeResumedGoesAtClose) {
  const std::string path = Write("doc.bin", "0123");
  {
    Window killed;
    ASSERT_EQ(killed.Session.Load("doc.bin", path), LoadResult::Loaded);
    killed.Type("77");
    killed.Session.Journal().FlushNow();
    std::string left = Read(JournalOf(path));
    killed.Session.Journal().Forget();
    WriteWhole(JournalOf(path), left); // as a kill leaves it
  }
  Window w;
  ASSERT_EQ(w.Session.Load("doc.bin", path), LoadResult::Loaded);
  ASSERT_EQ(w.Session.FindLeftEdits(), LeftEdits::Offer);
  FileHandle holder(open(JournalOf(path).c_str(), O_RDONLY));
  ASSERT_EQ(flock(holder.Get(), LOCK_EX), 0);
  EXPECT_TRUE(w.Session.TakeLeftEdits());
  holder.Close();
  EXPECT_EQ(w.Bytes(), "\x77"
                       "123");
  EXPECT_TRUE(w.Session.Journal().IsOff());
  w.Ed.Doc().DiscardChanges();
  w.Session.Close();
  EXPECT_TRUE(Journals().empty());
}

// A journal killed before its header was whole held no edit: it goes
// without a question. One that is not a journal at all is put aside.
TEST_F(DocumentSessionTest, AJournalThatNeverHeldAnEditGoesQuietly) {
  const std::string path = Write("doc.bin", "0123");
  ASSERT_TRUE(OpenStateFolder().IsOpen());
  const struct {
    const char* What;
    std::string Left;
    LeftEdits Expected;
    size_t JournalsAfter;
  } cases[] = {
      {"an empty journal", "", LeftEdits::None, 0},
      {"half a header", std::string("KELVJRNL\x01\x00\x00\x00", 12), LeftEdits::None, 0},
      {"a file that is no journal", std::string(300, 'x'), LeftEdits::SetAside, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::system(("rm -f '" + Folder() + "'/*").c_str());
    WriteWhole(JournalOf(path), c.Left);
    Window w;
    ASSERT_EQ(w.Session.Load("doc.bin", path), LoadResult::Loaded);
    EXPECT_EQ(w.Session.FindLeftEdits(), c.Expected);
    EXPECT_EQ(Journals().size(), c.JournalsAfter);
  }
}

// A flush that fails on the flusher's thread, asked for by the timer rather
// than waited on, still turns the journal off and says so.
TEST_F(DocumentSessionTest, AFlushFailingOnItsThreadTurnsTheJournalOff) {
  const std::string path = Write("doc.bin", "0123");
  Window w;
  ASSERT_EQ(w.Session.Load("doc.bin", path), LoadResult::Loaded);
  w.Type("9");
  SetSyncFunction([](int, bool) {
    errno = EIO;
    return -1;
  });
  w.Session.Journal().FlushDue();
  for (int waited = 0; waited < 500; ++waited) {
    {
      std::lock_guard guard(w.Host.Lock);
      if (!w.Host.Posted.empty())
        break;
    }
    usleep(10000);
  }
  SetSyncFunction(nullptr);
  w.Host.RunPosted();
  EXPECT_TRUE(w.Session.Journal().IsOff());
  EXPECT_EQ(w.Host.Warnings, std::vector<std::string>{JournalOf(path)});
}

// A save of the own file that failed and could not put the old bytes back:
// the program still wrote it last, so it has not changed under it.
TEST_F(DocumentSessionTest, AFileLeftHalfWrittenIsStillTheProgramsOwn) {
  const std::string path = Write("a.bin", "0123456789");
  const timespec old[2] = {{1000000, 0}, {1000000, 0}};
  utimensat(AT_FDCWD, path.c_str(), old, 0);
  ASSERT_EQ(link(path.c_str(), Path("b.bin").c_str()), 0); // written in place
  Window w;
  ASSERT_EQ(w.Session.Load("a.bin", path), LoadResult::Loaded);
  w.Type("FF");
  // One byte of the new bytes gets through; every write after it fails.
  static bool started;
  started = false;
  SetWriteFunction([](int fd, const void* data, size_t count) -> ssize_t {
    if (!started && static_cast<const unsigned char*>(data)[0] != 0xFF)
      return write(fd, data, count); // the copy of the old bytes
    if (started) {
      errno = ENOSPC;
      return -1;
    }
    started = true;
    return write(fd, data, 1);
  });
  const SaveResult result = w.Session.Save().Result;
  SetWriteFunction(nullptr);
  ASSERT_EQ(result, SaveResult::NotRestored);
  EXPECT_TRUE(SameBytes(Read(path), "\xFF"
                                    "123456789"));
  EXPECT_FALSE(w.Session.ChangeOnDisk().has_value());
}

// Taken edits are whole after a torn last record, partly restored when
// damage stopped the replay before later records.
TEST_F(DocumentSessionTest, ATornTailRestoresEverythingDamageOnlyPart) {
  const std::string path = Write("doc.bin", "0123");
  const struct {
    const char* What;
    void (*Spoil)(std::string& journal);
    bool Whole;
    std::string Bytes;
  } cases[] = {
      {"a torn last record", [](std::string& j) { j += "torn!"; }, true,
       "\x77\x77"
       "23"},
      {"damage before two records", [](std::string& j) { j[j.size() - 3 * JournalRecordBytes + 2] ^= 0x40; }, false,
       "\x70"
       "123"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    {
      Window killed;
      ASSERT_EQ(killed.Session.Load("doc.bin", path), LoadResult::Loaded);
      killed.Type("7777");
      killed.Session.Journal().FlushNow();
      std::string left = Read(JournalOf(path));
      killed.Session.Journal().Forget();
      c.Spoil(left);
      WriteWhole(JournalOf(path), left); // as a kill leaves it
    }
    Window w;
    ASSERT_EQ(w.Session.Load("doc.bin", path), LoadResult::Loaded);
    ASSERT_EQ(w.Session.FindLeftEdits(), LeftEdits::Offer);
    const size_t entries = Journals().size();
    EXPECT_EQ(w.Session.TakeLeftEdits(), c.Whole);
    EXPECT_EQ(w.Bytes(), c.Bytes);
    // Only a journal that could not be applied whole is copied aside: a torn
    // tail is what every kill during a write leaves, and costs no edit.
    EXPECT_EQ(Journals().size(), entries + (c.Whole ? 0 : 1));
    w.Ed.Doc().DiscardChanges();
    w.Session.Close();
  }
}

} // namespace

// Another program's change: seen with the file's identity now, and Reload
// takes the new bytes in place of the edits, whose journal goes; a removed
// file is no change, and a reload that cannot read leaves everything.
TEST_F(DocumentSessionTest, ReloadTakesAnotherProgramsBytesAndDropsTheEdits) {
  const std::string path = Write("doc.bin", "0123");
  Window w;
  EXPECT_FALSE(w.Session.ChangeOnDisk()); // no file yet
  ASSERT_EQ(w.Session.Load("doc.bin", path), LoadResult::Loaded);
  EXPECT_FALSE(w.Session.ChangeOnDisk());
  w.Type("9");
  w.Session.Journal().FlushNow();
  EXPECT_EQ(Journals().size(), 1u);
  std::rename(Write("new.bin", "another").c_str(), path.c_str());
  const std::optional<FileIdentity> now = w.Session.ChangeOnDisk();
  ASSERT_TRUE(now);
  EXPECT_EQ(now, IdentityAt(path));

  ASSERT_EQ(w.Session.Reload(), LoadResult::Loaded);
  EXPECT_EQ(w.Bytes(), "another");
  EXPECT_FALSE(w.Ed.Doc().Modified());
  EXPECT_TRUE(Journals().empty());
  EXPECT_FALSE(w.Session.ChangeOnDisk());
  EXPECT_EQ(w.Session.Name(), "doc.bin");
  w.Type("5"); // the journal follows the new bytes
  w.Session.Journal().FlushNow();
  EXPECT_EQ(w.Session.Journal().JournalPath(), JournalOf(path));

  ASSERT_EQ(unlink(path.c_str()), 0);
  EXPECT_FALSE(w.Session.ChangeOnDisk()); // the next save makes it again
  EXPECT_EQ(w.Session.Reload(), LoadResult::CannotOpen);
  EXPECT_TRUE(w.Ed.Doc().Modified());
  EXPECT_EQ(w.Bytes(), "Qnother"); // 5 over the high nibble of "a"
  EXPECT_EQ(Journals().size(), 1u);
}

// A fill is one Range step of the document's own length: the journal
// replays it, its undo and its redo to the live bytes and history.
TEST_F(DocumentSessionTest, AFillReplaysToTheLiveDocument) {
  std::string base(100000, '\0');
  for (size_t i = 0; i < base.size(); ++i)
    base[i] = char(i * 13);
  const std::string path = Write("doc.bin", base);
  Window live;
  ASSERT_EQ(live.Session.Load("doc.bin", path), LoadResult::Loaded);
  live.Ed.MoveCursor(2 * 500);
  live.Type("A"); // a step before, so the fill is not the first
  const unsigned char pattern[] = {0xDE, 0xAD, 0xBE};
  live.Nav.SelectBytes(100, 70099);
  ASSERT_TRUE(live.Ed.Doc().FillSelection(pattern, 3));
  live.Ed.Doc().Undo();
  live.Ed.Doc().Redo();
  const unsigned char ff = 0xFF;
  live.Nav.SelectBytes(99990, 99999);
  ASSERT_TRUE(live.Ed.Doc().FillSelection(&ff, 1));
  ASSERT_EQ(live.Ed.Doc().Bytes().Length(), 100000);
  live.Session.Journal().FlushNow();

  Window replayed;
  ByteArray bytes;
  GrowBuffer(bytes, int64_t(base.size()));
  std::memcpy(bytes.Data, base.data(), base.size());
  bytes.Length = int32_t(base.size());
  replayed.Ed.Doc().TakeBytes(std::move(bytes));
  JournalReader reader;
  ASSERT_EQ(reader.Open(live.Session.Journal().JournalPath()), JournalOpen::Opened);
  JournalReplayResult result;
  replayed.Doc.Restore([&](ByteArray& b, EditHistory& h) -> std::optional<int64_t> {
    result = ReplayJournal(reader, b, h);
    return result.Cursor;
  });
  ASSERT_EQ(result.Stop, ReplayStop::Complete);
  EXPECT_EQ(result.Records, 5);
  EXPECT_EQ(replayed.Bytes(), live.Bytes());
  EXPECT_EQ(live.Bytes().substr(100, 6), "\xDE\xAD\xBE\xDE\xAD\xBE");
  EXPECT_EQ(live.Bytes().substr(99990), std::string(10, '\xFF'));
  ExpectSameHistory(replayed.Ed, replayed.View, live.Ed, live.View);
}
