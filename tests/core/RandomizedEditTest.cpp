// A long seeded run of mixed input against a plain byte-vector model.
#include "EditorFixture.h"
#include "KeyMap.h"
#include "Positions.h"

#include <random>

namespace {

// What the bytes must become, given where the cursor stood.
struct ReferenceModel {
  std::vector<unsigned char> Bytes;

  void Nibble(int64_t cursor, int value) {
    const int64_t end = int64_t(Bytes.size()) * 2;
    if (cursor < 0 || cursor > end)
      return;
    if (cursor == end)
      Bytes.push_back(0);
    unsigned char& b = Bytes[size_t(cursor / 2)];
    b = cursor % 2 ? (b & 0xF0) | value : (b & 0x0F) | (value << 4);
  }
  void Delete(int64_t cursor) {
    if (cursor >= 0 && cursor < int64_t(Bytes.size()) * 2)
      Bytes.erase(Bytes.begin() + cursor / 2);
  }
  void Backspace(int64_t cursor) {
    if (cursor >= 2 && cursor < int64_t(Bytes.size()) * 2 + 2)
      Bytes.erase(Bytes.begin() + cursor / 2 - 1);
  }
};

TEST(RandomizedEdit, HundredThousandMixedOperations) {
  const unsigned seed = 20261215;
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };

  EditorFixture f;
  ReferenceModel model;
  f.LoadSize(50);
  model.Bytes = f.Bytes();

  const int moveKeys[] = {VkLeft, VkRight, VkUp, VkDown, VkPrior, VkNext, VkHome, VkEnd};
  for (int step = 0; step < 100000; ++step) {
    const int64_t cursor = f.Ed.Cursor;
    bool moved = false;
    bool redrawn = false;
    const int kind = pick(100);
    if (kind < 35) { // digits, favouring the end so the document grows
      if (pick(3) == 0)
        f.Ed.MoveCursor(f.Ed.AppendPosition());
      const int value = pick(16);
      const int64_t at = f.Ed.Cursor;
      model.Nibble(at, value);
      f.Ed.DataTableKeyDown(value < 10 ? Vk0 + value : VkA + value - 10, false);
      moved = at >= 0 && at <= int64_t(model.Bytes.size()) * 2; // accepted digits move on
    } else if (kind < 45) {
      const size_t before = model.Bytes.size();
      model.Delete(cursor);
      f.Ed.DataTableKeyDown(VkDelete, false);
      redrawn = model.Bytes.size() != before;
    } else if (kind < 55) {
      const size_t before = model.Bytes.size();
      model.Backspace(cursor);
      f.Ed.DataTableKeyDown(VkBack, false);
      redrawn = moved = model.Bytes.size() != before;
    } else if (kind < 80) {
      const int key = moveKeys[pick(8)];
      const bool ctrl = pick(8) == 0;
      f.Ed.DataTableKeyDown(key, ctrl);
      moved = !ctrl || key == VkHome || key == VkEnd;
    } else if (kind < 88) {
      f.Ed.PointToCursor(pick(500) - 50, pick(600) - 50);
    } else if (kind < 93) {
      f.Ed.MouseWheel((pick(7) - 3) * 40);
    } else if (kind < 97) {
      f.View.DragThumbTo(pick(f.Ed.LineCount + 10));
    } else {
      f.Resize(1 + pick(70));
    }

    SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
    ASSERT_GE(f.Ed.Buffer.Length, 0);
    ASSERT_LE(f.Ed.Buffer.Length, f.Ed.Buffer.Capacity);
    ASSERT_EQ(f.Ed.LineCount, LineCountFor(f.Ed.Buffer.Length));
    ASSERT_EQ(f.Bytes(), model.Bytes);
    if (moved) {
      ASSERT_GE(f.Ed.TopLine, 0);
      ASSERT_LT(f.Ed.TopLine, f.Ed.LineCount);
      const int64_t row = LineOfNibble(f.Ed.Cursor) - f.Ed.TopLine;
      ASSERT_GE(row, 0);
      ASSERT_LT(row, std::max(f.Ed.VisibleRows, 1));
    }
    if (redrawn) {
      PageTexts fresh;
      RenderPage(f.Ed.Buffer.Data, f.Ed.Buffer.Length, f.Ed.TopLine, f.Ed.VisibleRows, fresh);
      ASSERT_EQ(f.View.Texts[Pane::Data], fresh.Data);
      ASSERT_EQ(f.View.Texts[Pane::Char], fresh.Char);
      ASSERT_EQ(f.View.Texts[Pane::Addr], fresh.Addr);
    }
  }
}

} // namespace
