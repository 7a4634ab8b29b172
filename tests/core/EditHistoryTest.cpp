// Undo and redo through the history: bytes, cursor and Modified after every
// command, for the cases where they are easiest to get wrong.
#include "DocumentLog.h"
#include "UndoRedo.h"

#include <gtest/gtest.h>
#include <string>

namespace {

enum class Command { MoveTo, Type, Delete, Backspace, Undo, Redo, Save };

struct Expected {
  std::vector<unsigned char> Bytes;
  int64_t Cursor;
  bool Modified;
};

struct Line {
  Command Do;
  int Argument; // the cursor for MoveTo, the digit for Type
  Expected After;
};

struct Case {
  const char* Name;
  std::vector<unsigned char> Loaded;
  std::vector<Line> Lines;
};

void Perform(DocumentLog& s, const Line& line) {
  switch (line.Do) {
  case Command::MoveTo: s.MoveTo(line.Argument); break;
  case Command::Type: s.Type(line.Argument); break;
  case Command::Delete: s.Delete(); break;
  case Command::Backspace: s.Backspace(); break;
  case Command::Undo: s.Undo(); break;
  case Command::Redo: s.Redo(); break;
  case Command::Save: s.Save(); break;
  }
}

using C = Command;

const Case Cases[] = {
    {"undo across an append",
     {0x12},
     {
         {C::MoveTo, 2, {{0x12}, 2, false}},
         {C::Type, 0xA, {{0x12, 0xA0}, 3, true}}, // the zero byte and its first digit: one step
         {C::Type, 0x5, {{0x12, 0xA5}, 4, true}},
         {C::Undo, 0, {{0x12, 0xA0}, 3, true}},
         {C::Undo, 0, {{0x12}, 2, false}},
         {C::Undo, 0, {{0x12}, 2, false}}, // nothing left to undo
         {C::Redo, 0, {{0x12, 0xA0}, 3, true}},
         {C::Redo, 0, {{0x12, 0xA5}, 4, true}},
         {C::Redo, 0, {{0x12, 0xA5}, 4, true}}, // nothing left to redo
     }},
    {"delete of the only byte, then typing into the empty document",
     {0x7F},
     {
         {C::MoveTo, 1, {{0x7F}, 1, false}},
         {C::Delete, 0, {{}, 1, true}},
         {C::Undo, 0, {{0x7F}, 1, false}},
         {C::Redo, 0, {{}, 1, true}},
         {C::MoveTo, 0, {{}, 0, true}},
         {C::Type, 0x3, {{0x30}, 1, true}},
         {C::Undo, 0, {{}, 0, true}},
         {C::Undo, 0, {{0x7F}, 1, false}},
     }},
    {"backspace of the only byte from the append position",
     {0x7F},
     {
         {C::MoveTo, 2, {{0x7F}, 2, false}},
         {C::Backspace, 0, {{}, 0, true}},
         {C::Undo, 0, {{0x7F}, 2, false}},
         {C::Redo, 0, {{}, 0, true}},
     }},
    {"backspace from a low nibble keeps the nibble",
     {1, 2, 3},
     {
         {C::MoveTo, 3, {{1, 2, 3}, 3, false}},
         {C::Backspace, 0, {{2, 3}, 1, true}},
         {C::Undo, 0, {{1, 2, 3}, 3, false}},
         {C::Redo, 0, {{2, 3}, 1, true}},
     }},
    {"saved in the middle: undoing to it clears Modified, past it sets it",
     {0x01, 0x02, 0x03},
     {
         {C::Type, 0x9, {{0x91, 2, 3}, 1, true}},
         {C::Type, 0x8, {{0x98, 2, 3}, 2, true}},
         {C::Save, 0, {{0x98, 2, 3}, 2, false}},
         {C::Undo, 0, {{0x91, 2, 3}, 1, true}},
         {C::Redo, 0, {{0x98, 2, 3}, 2, false}},
         {C::Undo, 0, {{0x91, 2, 3}, 1, true}},
         {C::Undo, 0, {{0x01, 2, 3}, 0, true}}, // the loaded bytes are no longer the saved ones
         {C::Redo, 0, {{0x91, 2, 3}, 1, true}},
         {C::Redo, 0, {{0x98, 2, 3}, 2, false}},
     }},
    {"a new edit discards the redo steps and the saved state among them",
     {0xAA, 0xBB},
     {
         {C::MoveTo, 2, {{0xAA, 0xBB}, 2, false}},
         {C::Type, 0x1, {{0xAA, 0x1B}, 3, true}},
         {C::Save, 0, {{0xAA, 0x1B}, 3, false}},
         {C::Undo, 0, {{0xAA, 0xBB}, 2, true}},
         {C::MoveTo, 0, {{0xAA, 0xBB}, 0, true}},
         {C::Delete, 0, {{0xBB}, 0, true}},
         {C::Redo, 0, {{0xBB}, 0, true}}, // the typed 1 is gone for good
         {C::Undo, 0, {{0xAA, 0xBB}, 0, true}},
         {C::Undo, 0, {{0xAA, 0xBB}, 0, true}}, // the step before the save went with it
         {C::MoveTo, 2, {{0xAA, 0xBB}, 2, true}},
         {C::Type, 0x1, {{0xAA, 0x1B}, 3, true}}, // the saved bytes again, but not reached along the history
         {C::Undo, 0, {{0xAA, 0xBB}, 2, true}},
         {C::Redo, 0, {{0xAA, 0x1B}, 3, true}},
         {C::Save, 0, {{0xAA, 0x1B}, 3, false}},
     }},
    {"same digit again is a step, as the editor makes it",
     {0x12},
     {
         {C::Type, 0x1, {{0x12}, 1, true}},
         {C::Undo, 0, {{0x12}, 0, false}},
     }},
};

TEST(EditHistory, CommandTables) {
  for (const Case& c : Cases) {
    DocumentLog s;
    s.Load(c.Loaded);
    for (size_t i = 0; i < c.Lines.size(); ++i) {
      const Line& line = c.Lines[i];
      Perform(s, line);
      SCOPED_TRACE(std::string(c.Name) + ", line " + std::to_string(i + 1));
      EXPECT_EQ(s.Bytes(), line.After.Bytes);
      EXPECT_EQ(s.Cursor(), line.After.Cursor);
      EXPECT_EQ(s.Modified(), line.After.Modified);
    }
  }
}

// Load, New and Close start the history afresh: nothing to undo or redo,
// and the bytes as they are count as saved.
TEST(EditHistory, ClearForgetsEverything) {
  DocumentLog s;
  s.Load({1, 2, 3});
  s.Type(0xF);
  s.Type(0xE);
  s.Undo();
  s.Doc.DiscardChanges();
  EXPECT_FALSE(s.History().CanUndo());
  EXPECT_FALSE(s.History().CanRedo());
  EXPECT_FALSE(s.Modified());
  EXPECT_EQ(s.History().StepCount(), 0);
  EXPECT_EQ(s.History().SavedPosition(), 0);
  EXPECT_LE(s.History().MemoryUsed(), sizeof(EditHistory) + 64);
}

// A buffer at the largest size a document may have, whose pages are never
// touched: growing it further must fail.
struct FullBuffer {
  GapBuffer Buffer;
  FullBuffer() {
    ByteArray& whole = Buffer.CloseGap();
    GrowBuffer(whole, MaxCapacity);
    whole.Length = int32_t(MaxCapacity);
    whole.Data[100] = 0x11;
  }
};

// A byte that does not fit must leave bytes and history exactly as they were.
TEST(EditHistory, NoMemoryForTheByteChangesNothing) {
  const EditStep append{
      int64_t{MaxCapacity} * 2, int64_t{MaxCapacity} * 2 + 1, int32_t(MaxCapacity), StepKind::Append, 0, 0x50};
  const EditStep removed{202, 202, 101, StepKind::Delete, 0x77, 0};
  const EditStep overwrite{200, 201, 100, StepKind::Overwrite, 0x01, 0x11};

  FullBuffer f;
  const unsigned char* const data = f.Buffer.Contiguous();
  EditHistory history;
  history.Record(overwrite);
  history.Record(removed); // its undo must put a byte back
  history.Record(append);  // its redo must add one
  history.StepBack();

  EXPECT_THROW(RedoStep(f.Buffer, history), std::bad_alloc);
  EXPECT_THROW(DoStep(f.Buffer, history, append), std::bad_alloc);
  EXPECT_EQ(history.DoneSteps(), 2);
  EXPECT_EQ(history.StepCount(), 3); // the redo step was not discarded
  EXPECT_EQ(history.StepToRedo(), append);

  EXPECT_THROW(UndoStep(f.Buffer, history), std::bad_alloc);
  EXPECT_EQ(history.DoneSteps(), 2);
  EXPECT_EQ(history.StepToUndo(), removed);
  EXPECT_EQ(f.Buffer.GapBytes(), 0); // nothing moved
  EXPECT_EQ(f.Buffer.Contiguous(), data);
  EXPECT_EQ(f.Buffer.Length(), MaxCapacity);
  EXPECT_EQ(f.Buffer.Capacity(), MaxCapacity);
  EXPECT_EQ(f.Buffer.At(100), 0x11);
  EXPECT_EQ(f.Buffer.At(101), 0x00);
}

} // namespace
