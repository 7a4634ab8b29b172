// A long seeded run of edits, undos, redos and saves against a model that
// keeps a snapshot of the bytes after every step: undo must bring back the
// snapshot before the step and the cursor from before it, redo the snapshot
// after and the cursor from after, and Modified must say whether the
// position is the saved one.
#include "DocumentLog.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

struct Snapshot {
  std::vector<unsigned char> Bytes;
  int64_t CursorBefore = 0; // of the step that led here
  int64_t CursorAfter = 0;
};

// The model's own rules for what a key does to the bytes; no step code.
// Whether it is a step: every digit typed where a digit can go is one, also
// one equal to the digit already there.
bool ModelKey(std::vector<unsigned char>& bytes, int64_t& cursor, int key, int value) {
  const int64_t end = int64_t(bytes.size()) * 2;
  if (key == 0) {
    if (cursor < 0 || cursor > end)
      return false;
    if (cursor == end)
      bytes.push_back(0);
    unsigned char& b = bytes[size_t(cursor / 2)];
    b = cursor % 2 ? (b & 0xF0) | value : (b & 0x0F) | (value << 4);
    ++cursor;
    return true;
  }
  if (key == 1 && cursor >= 0 && cursor < end) {
    bytes.erase(bytes.begin() + cursor / 2);
    return true;
  }
  if (key == 2 && cursor >= 2 && cursor < end + 2) {
    bytes.erase(bytes.begin() + cursor / 2 - 1);
    cursor -= 2;
    return true;
  }
  return false;
}

TEST(RandomizedHistory, SnapshotsAfterEveryStep) {
  const unsigned seed = 77001;
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };

  DocumentLog s;
  std::vector<unsigned char> loaded(60);
  for (auto& b : loaded)
    b = static_cast<unsigned char>(pick(256));
  s.Load(loaded);
  std::vector<Snapshot> states{{loaded, 0, 0}};
  int64_t done = 0, saved = 0;
  int64_t longest = 0;

  for (int op = 0; op < 60000; ++op) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " operation " + std::to_string(op));
    // First the history grows past a few blocks; then long runs of undo and
    // redo carry the position back and forth across them.
    const bool growing = op < 25000;
    const int kind = pick(100);
    auto runLength = [&] { return growing ? 1 : pick(30) == 0 ? 1 + pick(3000) : 1 + pick(3); };
    if (kind < (growing ? 85 : 55)) { // a key at a cursor near the bytes, often at the end
      const int64_t end = s.Length() * 2;
      s.MoveTo(pick(4) == 0 ? end : int64_t(pick(int(end) + 4)) - 1);
      const int key = pick(10) < 6 ? 0 : pick(2) + 1;
      const int value = pick(16);
      Snapshot next{states[size_t(done)].Bytes, s.Cursor(), s.Cursor()};
      const bool modelChanged = ModelKey(next.Bytes, next.CursorAfter, key, value);
      const bool changed = key == 0 ? s.Type(value) : key == 1 ? s.Delete() : s.Backspace();
      ASSERT_EQ(changed, modelChanged);
      if (changed) {
        states.resize(size_t(done + 1));
        states.push_back(next);
        if (saved > done)
          saved = -1;
        ++done;
      }
    } else if (kind < (growing ? 92 : 75)) {
      for (int n = runLength(); n > 0; --n) {
        ASSERT_EQ(s.Undo(), done > 0);
        if (done > 0) {
          ASSERT_EQ(s.Cursor(), states[size_t(done)].CursorBefore);
          --done;
        }
      }
    } else if (kind < 98) {
      for (int n = runLength(); n > 0; --n) {
        const bool canRedo = done + 1 < int64_t(states.size());
        ASSERT_EQ(s.Redo(), canRedo);
        if (canRedo) {
          ++done;
          ASSERT_EQ(s.Cursor(), states[size_t(done)].CursorAfter);
        }
      }
    } else if (growing || kind < 99 || pick(200) != 0) {
      s.Save();
      saved = done;
    } else { // now and then a reload of the bytes as they are
      s.Doc.DiscardChanges();
      states = {states[size_t(done)]};
      done = saved = 0;
    }
    longest = std::max<int64_t>(longest, int64_t(states.size()) - 1);

    ASSERT_EQ(s.Bytes(), states[size_t(done)].Bytes);
    ASSERT_EQ(s.Modified(), done != saved);
    ASSERT_EQ(s.History().DoneSteps(), done);
    ASSERT_EQ(s.History().StepCount(), int64_t(states.size()) - 1);
    ASSERT_EQ(s.History().SavedPosition().value_or(-1), saved);
    ASSERT_LE(s.Length(), s.Doc.Bytes().Capacity());
  }
  // The run must have crossed block boundaries both ways to mean anything.
  EXPECT_GT(longest, 2 * EditHistory::BlockSteps);
}

} // namespace
