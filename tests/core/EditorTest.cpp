// Document state, refresh, layout and the cursor highlight.
#include "EditorFixture.h"
#include "KeyMap.h"
#include "Positions.h"

#include <new>

namespace {

TEST(Document, EmptyDocument) {
  EditorFixture f;
  EXPECT_EQ(f.Ed.LineCount, 1);
  EXPECT_EQ(f.Ed.VisibleRows, 32);
  EXPECT_EQ(f.Ed.ScrollMax, 31); // VisibleRows - 1
  EXPECT_EQ(f.View.ScrollHighest, 0);
  EXPECT_FALSE(f.View.ActionsEnabled);
  EXPECT_FALSE(f.View.SaveEnabled);
  EXPECT_FALSE(f.Ed.Doc().HoldsMemory());
  EXPECT_EQ(f.View.Row(Pane::Addr, 0), " 0000:0000");
  EXPECT_EQ(f.View.Row(Pane::Addr, 1), " 0000:0010");
  for (const std::string& panel : f.View.Panels)
    EXPECT_EQ(panel, "");
}

TEST(Document, LineCountAndAppendLine) {
  const struct {
    size_t Length;
    int LineCount;
  } cases[] = {{0, 1}, {1, 1}, {15, 1}, {16, 2}, {17, 2}, {31, 2}, {32, 3}, {40 * 16 - 1, 40}};
  for (const auto& c : cases) {
    EditorFixture f;
    f.LoadSize(c.Length);
    EXPECT_EQ(f.Ed.LineCount, c.LineCount) << c.Length;
    EXPECT_EQ(f.Ed.ScrollMax, c.LineCount + 30) << c.Length;
    EXPECT_EQ(f.View.ScrollHighest, c.LineCount - 1) << c.Length; // the largest TopLine
    EXPECT_EQ(f.View.ActionsEnabled, c.Length != 0) << c.Length;
    EXPECT_EQ(f.View.SaveEnabled, c.Length != 0) << c.Length; // an empty file loads into no document
  }
}

TEST(Document, GrowthRule) {
  ByteArray buffer;
  std::vector<int32_t> capacities;
  for (int i = 0; i < 5; ++i) {
    GrowBuffer(buffer, AppendGrowth(buffer.Capacity));
    capacities.push_back(buffer.Capacity);
  }
  EXPECT_EQ(capacities, (std::vector<int32_t>{16, 32, 64, 128, 256}));

  ByteArray loaded;
  GrowBuffer(loaded, 5);
  loaded.Length = 5;
  loaded.Data[4] = 0xAB;
  GrowBuffer(loaded, AppendGrowth(loaded.Capacity));
  EXPECT_EQ(loaded.Capacity, 21);
  EXPECT_EQ(loaded.Data[4], 0xAB);
}

TEST(Document, GrowthStopsAtTheSigned32BitLimit) {
  // Doubling 1.2 GiB would pass the limit: growth is capped instead, and only
  // growth past the limit fails. Mappings are lazy, so this costs no memory.
  EXPECT_EQ(AppendGrowth(1'288'490'189), MaxCapacity - 1'288'490'189);
  EXPECT_EQ(AppendGrowth(1000), 1000);
  EXPECT_EQ(AppendGrowth(3), 16);

  ByteArray buffer;
  GrowBuffer(buffer, 1'288'490'189);
  buffer.Length = 1;
  buffer.Data[0] = 0x5A;
  GrowBuffer(buffer, AppendGrowth(buffer.Capacity));
  EXPECT_EQ(buffer.Capacity, MaxCapacity);
  EXPECT_EQ(buffer.Data[0], 0x5A);

  unsigned char* const data = buffer.Data;
  EXPECT_THROW(GrowBuffer(buffer, AppendGrowth(buffer.Capacity)), std::bad_alloc);
  EXPECT_EQ(buffer.Data, data);
  EXPECT_EQ(buffer.Capacity, MaxCapacity);
  EXPECT_EQ(buffer.Length, 1);
}

TEST(Document, NothingIsDrawnUntilTheWindowIsVisible) {
  FakeView view;
  view.Visible = false;
  Document doc;
  Editor ed(view, doc);
  ed.CharHeight = 13;
  ed.UpdateDocument();
  EXPECT_EQ(view.Texts[Pane::Data], "");
  view.Visible = true;
  ed.ApplyLayout();
  EXPECT_EQ(view.Row(Pane::Addr, 31), " 0000:01F0");
}

TEST(Layout, TallerWindowShowsMoreRowsAndPageStepFollowsTheRange) {
  EditorFixture f;
  f.LoadSize(40 * 16 - 1); // 40 lines: scroll maximum 70
  f.Resize(40);
  EXPECT_EQ(f.Ed.VisibleRows, 40);
  EXPECT_EQ(f.Ed.ScrollPage, 40);
  EXPECT_EQ(f.View.Row(Pane::Addr, 39), " 0000:0270");
  // The maximum is only set by UpdateDocument, so the thumb reaches 8 lines less.
  EXPECT_EQ(f.View.ScrollHighest, 31);
  f.Resize(100);
  EXPECT_EQ(f.Ed.ScrollPage, 71); // never beyond the maximum + 1
  f.Resize(32);
  f.Nav.KeyDown(VkEnd, true);
  f.Nav.KeyDown(VkNext, false);
  EXPECT_EQ(f.Ed.TopLine, 39);
  // Taller again: the thumb no longer reaches the view's line, and the view
  // stays where it is.
  f.Resize(40);
  EXPECT_EQ(f.View.ScrollHighest, 31);
  EXPECT_EQ(f.Ed.TopLine, 39);
  f.Resize(32);
  EXPECT_EQ(f.Ed.ScrollPage, 32);
  EXPECT_EQ(f.View.ScrollHighest, 39);
}

TEST(Layout, ResizeThatKeepsTheRowsKeepsTheHighlight) {
  EditorFixture f;
  f.LoadSize(100);
  f.Ed.MoveCursor(5);
  const auto before = f.View.Selections;
  f.View.HeightPx += 5; // not a whole row more
  f.Ed.ApplyLayout();
  EXPECT_EQ(f.View.Selections, before);
  f.Resize(20);
  EXPECT_EQ(f.View.Selections[Pane::Data], FakeSelection{}); // new texts drop it
  EXPECT_EQ(f.View.Selections[Pane::Ruler], before.at(Pane::Ruler));
}

TEST(Layout, NoWholeRowLeavesThePanesEmpty) {
  EditorFixture f;
  f.LoadSize(100);
  f.View.HeightPx = 10;
  f.Ed.ApplyLayout();
  EXPECT_LE(f.Ed.VisibleRows, 0);
  EXPECT_EQ(f.View.Texts[Pane::Data], "");
  EXPECT_GE(f.Ed.ScrollPage, 1);
  f.Ed.UpdateStatus(); // nothing to highlight, nothing to crash on
  f.Nav.PointToCursor(20, 20);
  EXPECT_EQ(f.Ed.Doc().Cursor(), 0);
}

TEST(Highlight, NibbleAddressAndCharacter) {
  EditorFixture f;
  f.LoadSize(64);
  f.Ed.MoveCursor(32 + 19); // line 1, low nibble of byte 9
  const int hexColumn = 30;
  const int charColumn = 11;
  EXPECT_EQ(f.View.Selections[Pane::Ruler], (FakeSelection{hexColumn, 1}));
  EXPECT_EQ(f.View.Selections[Pane::Data], (FakeSelection{HexRowStride + hexColumn, 1}));
  EXPECT_EQ(f.View.Selections[Pane::Char], (FakeSelection{CharRowStride + charColumn, 1}));
  EXPECT_EQ(f.View.Selected(Pane::Addr), " 0000:0010\n");
  // On the last shown row the address has no line break to select.
  f.Resize(3);
  f.Place(2 * 32 + 3);
  f.Ed.RefreshAll();
  EXPECT_EQ(f.View.Selected(Pane::Addr), " 0000:0020");
}

TEST(Highlight, OnlyTheRulerKeepsItWhenTheRowIsOffScreen) {
  EditorFixture f;
  f.LoadSize(4096);
  f.Ed.MoveCursor(3);
  f.View.DragThumbTo(100); // the user drags the thumb
  EXPECT_EQ(f.Ed.TopLine, 100);
  EXPECT_EQ(f.Ed.Doc().Cursor(), 3);
  EXPECT_EQ(f.View.Selections[Pane::Data], FakeSelection{});
  EXPECT_EQ(f.View.Selections[Pane::Addr], FakeSelection{});
  EXPECT_EQ(f.View.Selections[Pane::Char], FakeSelection{});
  EXPECT_EQ(f.View.Selections[Pane::Ruler], (FakeSelection{HexColumnOfNibble(3), 1}));
}

TEST(Highlight, PanelsFollowTheCursor) {
  EditorFixture f;
  f.Load({0xFF, 0x00, 0x00, 0x80, 0x3F});
  EXPECT_EQ(f.View.Panels[0], "255  -1");
  f.Ed.MoveCursor(2);
  EXPECT_EQ(f.View.Panels[3], "1");
  EXPECT_EQ(f.View.Panels[4], "");
  f.Ed.MoveCursor(10); // the append position
  for (const std::string& panel : f.View.Panels)
    EXPECT_EQ(panel, "");
}

TEST(Document, CloseKeepsTheCursorOnLineZero) {
  const struct { int64_t Cursor, After; } cases[] = {{5, 5}, {31, 31}, {32 * 7 + 4, 31}};
  for (const auto& c : cases) {
    EditorFixture f;
    f.LoadSize(1000);
    f.Ed.MoveCursor(c.Cursor);
    f.Ed.Doc().Release();
    EXPECT_EQ(f.Ed.TopLine, 0);
    EXPECT_EQ(f.Ed.Doc().Cursor(), c.After) << c.Cursor;
    EXPECT_FALSE(f.Ed.Doc().HoldsMemory());
    EXPECT_FALSE(f.View.ActionsEnabled);
    EXPECT_FALSE(f.View.SaveEnabled);
  }
}

// Every follower hears every step, with its action, each wholesale
// replacement, and each refresh that showed the cursor; one that left hears
// nothing more.
TEST(Document, FollowersHearEveryChange) {
  struct Follower : DocumentListener {
    std::vector<std::string> Heard;
    void StepTaken(const HistoryEvent& event) override {
      Heard.push_back("step " + std::to_string(int(event.Action)) + " at " + std::to_string(event.Step.ByteOffset));
    }
    void DocumentReplaced() override { Heard.push_back("replaced"); }
    void CursorShown() override {
      if (Heard.empty() || Heard.back() != "shown")
        Heard.push_back("shown");
    }
  };
  EditorFixture f;
  Follower first, second;
  f.Ed.Doc().AddListener(&first);
  f.Ed.Doc().AddListener(&second);
  f.Load({0x10, 0x20, 0x30});
  f.Ed.MoveCursor(2);
  f.Type("7");
  f.Ed.Doc().Undo();
  f.Ed.Doc().Redo();
  f.Ed.Doc().RemoveListener(&second);
  f.Nav.SelectAll();
  f.Ed.Doc().DeleteSelection();
  f.Ed.Doc().Release();
  const std::vector<std::string> heard = {"replaced",    "shown", "step 1 at 1", "shown", "step 2 at 1", "shown",
                                          "step 3 at 1", "shown", "step 1 at 0", "shown", "replaced",    "shown"};
  EXPECT_EQ(first.Heard, heard);
  EXPECT_EQ(second.Heard, std::vector<std::string>(heard.begin(), heard.begin() + 8));
}

} // namespace
