// Replaying what a session journaled onto the bytes it started from: the
// same bytes, the cursor, and a history that mirrors the live one.
#include "StepReplayer.h"
#include "DocumentLog.h"
#include "HistoryMirror.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

struct Replayed {
  ByteArray Buffer;
  EditHistory History;
  int64_t Cursor = 0;
  std::vector<unsigned char> Bytes() const { return {Buffer.Data, Buffer.Data + Buffer.Length}; }
};

// Replays every event, which must all fit.
void ReplayAll(const DocumentLog& s, Replayed& r) {
  GrowBuffer(r.Buffer, int64_t(s.JournalBase.size()));
  r.Buffer.Length = int32_t(s.JournalBase.size());
  if (r.Buffer.Length)
    std::memcpy(r.Buffer.Data, s.JournalBase.data(), s.JournalBase.size());
  StepReplayer replayer(r.Buffer, r.History);
  for (size_t i = 0; i < s.Events.size(); ++i)
    ASSERT_EQ(replayer.Replay(s.Events[i]), ReplayOutcome::Applied)
        << "event " << i << " of " << s.Events.size() << " action " << int(s.Events[i].Action) << " kind "
        << int(s.Events[i].Step.Kind) << " offset " << s.Events[i].Step.ByteOffset << " cursors "
        << s.Events[i].Step.CursorBefore << " " << s.Events[i].Step.CursorAfter << " length " << replayer.Length();
  replayer.Finish();
  r.Cursor = replayer.Cursor();
}

// A value of 1 to 10 bytes, as the value writer writes.
std::vector<unsigned char> RandomBytes(std::mt19937& rng) {
  std::vector<unsigned char> bytes(1 + rng() % 10);
  for (unsigned char& b : bytes)
    b = static_cast<unsigned char>(rng());
  return bytes;
}

TEST(StepReplayer, RandomSessionsWithSavesReplayToTheLiveState) {
  const unsigned seed = 31337;
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  DocumentLog s;
  s.Load({0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80});
  int64_t eventCursor = 0;
  int checks = 0;
  for (int op = 0; op < 20000; ++op) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " operation " + std::to_string(op));
    const size_t events = s.Events.size();
    const int kind = pick(100);
    if (kind < 60) {
      const int64_t end = s.Length() * 2;
      s.MoveTo(pick(4) == 0 ? end : pick(int(end) + 3));
      kind < 20   ? s.RandomRangeEdit(rng)
      : kind < 30 ? s.Type(pick(16))
      : kind < 36 ? s.Write(RandomBytes(rng))
      : kind < 48 ? s.Delete()
                  : s.Backspace();
    } else if (kind < 78) {
      for (int n = 1 + (pick(6) == 0 ? pick(30) : 0); n > 0; --n)
        s.Undo();
    } else if (kind < 96) {
      for (int n = 1 + (pick(6) == 0 ? pick(30) : 0); n > 0; --n)
        s.Redo();
    } else {
      s.Save(); // the journal starts again; the history keeps its steps
    }
    if (s.Events.size() != events)
      eventCursor = s.Cursor();
    if (op % 53 != 0 || s.Events.empty())
      continue;
    Replayed r;
    ReplayAll(s, r);
    ASSERT_EQ(r.Bytes(), s.Bytes());
    ASSERT_EQ(r.Cursor, eventCursor);
    ExpectMirrors(s.History(), r.History);
    ++checks;
  }
  EXPECT_GT(checks, 100);
}

// After a save the history still holds thousands of steps that the new
// journal never saw; undoing them must replay, and crosses history blocks.
TEST(StepReplayer, UndoOfManyStepsFromBeforeTheJournal) {
  DocumentLog s;
  s.Load(std::vector<unsigned char>(40, 0));
  for (int i = 0; i < 6000; ++i) {
    s.MoveTo((i * 7) % 80);
    s.Type(1 + i % 15);
  }
  const int64_t typed = s.History().StepCount();
  s.Save();
  for (int i = 0; i < 5000; ++i)
    s.Undo();
  for (int i = 0; i < 1200; ++i)
    s.Redo();
  {
    SCOPED_TRACE("undone and partly redone");
    Replayed r;
    ReplayAll(s, r);
    EXPECT_EQ(r.Bytes(), s.Bytes());
    EXPECT_EQ(r.History.StepCount(), 5000);
    EXPECT_EQ(r.History.SavedPosition(), 5000);
    ExpectMirrors(s.History(), r.History);
  }
  s.MoveTo(3);
  s.Delete(); // discards the redo steps, the saved state among them
  {
    SCOPED_TRACE("then a new edit");
    Replayed r;
    ReplayAll(s, r);
    EXPECT_EQ(r.Bytes(), s.Bytes());
    EXPECT_EQ(r.History.SavedPosition(), std::nullopt);
    EXPECT_TRUE(s.History().StepCount() < typed);
    ExpectMirrors(s.History(), r.History);
  }
}

// A file of 0 bytes loads without memory: the replay must allocate it.
TEST(StepReplayer, TypingIntoAnEmptyFileThatHasNoMemoryYet) {
  DocumentLog s;
  s.Load({});
  ASSERT_FALSE(s.Doc.HoldsMemory());
  for (int digit : {0xC, 0xA, 0xF, 0xE, 0x0, 0x1}) {
    s.MoveTo(s.Length() * 2);
    s.Type(digit);
    s.Type(digit);
  }
  s.MoveTo(2);
  s.Delete();
  s.Undo();
  s.Undo();
  Replayed r;
  ReplayAll(s, r);
  EXPECT_EQ(r.Bytes(), s.Bytes());
  EXPECT_EQ(r.Cursor, s.Cursor());
  ExpectMirrors(s.History(), r.History);
}

EditStep Overwrite(int32_t offset, unsigned char old, unsigned char now) {
  return {offset * 2, offset * 2 + 1, offset, StepKind::Overwrite, old, now};
}
EditStep Append(int32_t offset, unsigned char value) {
  return {offset * 2, offset * 2 + 1, offset, StepKind::Append, 0, value};
}
EditStep Delete(int32_t offset, unsigned char removed) {
  return {offset * 2, offset * 2, offset, StepKind::Delete, removed, 0};
}

HistoryEvent Edit(const EditStep& step) { return {HistoryAction::Edit, step}; }
HistoryEvent Undo(const EditStep& step) { return {HistoryAction::Undo, step}; }
HistoryEvent Redo(const EditStep& step) { return {HistoryAction::Redo, step}; }

// Each case replays events that fit, then one that does not: that one is
// refused and leaves the bytes and the history as the others left them.
TEST(StepReplayer, AnEventThatDoesNotFitIsRefused) {
  // A cursor below the last line is one the editor holds after a click
  // there; only one before the start is none.
  EditStep negativeCursor = Overwrite(0, 0x10, 0x11);
  negativeCursor.CursorAfter = -1;
  EditStep negative = Delete(0, 0x10);
  negative.ByteOffset = -1;
  EditStep strangeKind = Overwrite(0, 0x10, 0x11);
  strangeKind.Kind = StepKind(9);
  const HistoryEvent strangeAction{HistoryAction(0), Overwrite(0, 0x10, 0x11)};

  const struct {
    const char* Name;
    std::vector<HistoryEvent> Fitting;
    HistoryEvent Refused;
    std::vector<unsigned char> Bytes; // after the fitting events
  } cases[] = {
      {"overwrite past the end", {}, Edit(Overwrite(3, 0x00, 0x01)), {0x10, 0x20, 0x30}},
      {"overwrite of another byte", {}, Edit(Overwrite(1, 0x21, 0x22)), {0x10, 0x20, 0x30}},
      {"append not at the end", {}, Edit(Append(2, 0x40)), {0x10, 0x20, 0x30}},
      {"delete past the end", {}, Edit(Delete(3, 0x00)), {0x10, 0x20, 0x30}},
      {"delete of another byte", {}, Edit(Delete(0, 0x11)), {0x10, 0x20, 0x30}},
      {"negative offset", {}, Edit(negative), {0x10, 0x20, 0x30}},
      {"cursor before the start", {}, Edit(negativeCursor), {0x10, 0x20, 0x30}},
      {"unknown step kind", {}, Edit(strangeKind), {0x10, 0x20, 0x30}},
      {"unknown action", {}, strangeAction, {0x10, 0x20, 0x30}},
      {"undo of another step than the last",
       {Edit(Overwrite(0, 0x10, 0x1F)), Edit(Delete(2, 0x30))},
       Undo(Overwrite(0, 0x10, 0x1F)),
       {0x1F, 0x20}},
      {"redo of another step than the next",
       {Edit(Append(3, 0x40)), Undo(Append(3, 0x40))},
       Redo(Append(3, 0x50)),
       {0x10, 0x20, 0x30}},
      {"undo from before the journal of a byte not there", {}, Undo(Overwrite(1, 0x21, 0x22)), {0x10, 0x20, 0x30}},
      {"undo from before the journal of an append not at the end", {}, Undo(Append(1, 0x20)), {0x10, 0x20, 0x30}},
      {"undo of a delete past the end", {}, Undo(Delete(4, 0x00)), {0x10, 0x20, 0x30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ByteArray buffer;
    GrowBuffer(buffer, 3);
    buffer.Length = 3;
    std::memcpy(buffer.Data, "\x10\x20\x30", 3);
    EditHistory history;
    int64_t steps = 0, done = 0;
    {
      StepReplayer replayer(buffer, history);
      for (const HistoryEvent& event : c.Fitting)
        ASSERT_EQ(replayer.Replay(event), ReplayOutcome::Applied);
      steps = history.StepCount();
      done = history.DoneSteps();
      EXPECT_EQ(replayer.Replay(c.Refused), ReplayOutcome::DoesNotFit);
    }
    EXPECT_EQ(std::vector<unsigned char>(buffer.Data, buffer.Data + buffer.Length), c.Bytes);
    EXPECT_EQ(history.StepCount(), steps);
    EXPECT_EQ(history.DoneSteps(), done);
  }
}

} // namespace
