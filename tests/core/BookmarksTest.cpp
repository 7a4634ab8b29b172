// Bookmarks following the real editor's steps, against a plain model: each
// byte carries a tag that moves with it (a new byte gets a new tag, an
// overwritten byte keeps its own), the marks are tags, and undo and redo
// bring back the tags as they were. The marks' offsets must be where the
// marked tags stand.

#include "Bookmarks.h"
#include "EditorFixture.h"
#include "KeyMap.h"

#include <map>
#include <random>
#include <set>

namespace {

struct Follower : DocumentListener {
  Bookmarks Marks;
  void StepTaken(const HistoryEvent& event) override { Marks.Follow(event); }
};

struct Model {
  std::vector<int> Tags;
  std::set<int> Marked;
  std::vector<std::vector<int>> Undo, Redo;
  int NextTag = 0;

  void Load(size_t n) {
    Tags.resize(n);
    for (int& tag : Tags)
      tag = NextTag++;
  }
  void Edit() {
    Undo.push_back(Tags);
    Redo.clear();
  }
  // removed bytes at offset replaced by inserted: the first bytes overwritten.
  void Replace(size_t offset, size_t removed, size_t inserted) {
    const size_t kept = std::min(removed, inserted);
    Tags.erase(Tags.begin() + long(offset + kept), Tags.begin() + long(offset + removed));
    for (size_t i = kept; i < inserted; ++i)
      Tags.insert(Tags.begin() + long(offset + i), NextTag++);
  }
  std::vector<int64_t> Offsets() const {
    std::vector<int64_t> out;
    for (size_t i = 0; i < Tags.size(); ++i)
      if (Marked.count(Tags[i]))
        out.push_back(int64_t(i));
    return out;
  }
};

std::vector<int64_t> OffsetsOf(const Bookmarks& marks) {
  std::vector<int64_t> out;
  for (const Bookmark& mark : marks.All())
    out.push_back(mark.Offset);
  return out;
}

TEST(Bookmarks, FollowTheEditorsStepsAsThePlainModelDoes) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    EditorFixture f;
    Follower follower;
    f.Ed.Doc().AddListener(&follower);
    Model model;
    f.LoadSize(64);
    model.Load(64);
    for (int op = 0; op < 300; ++op) {
      const int64_t length = f.Ed.Doc().Bytes().Length();
      const int64_t at = length == 0 ? 0 : int64_t(rng() % size_t(length));
      const unsigned roll = rng() % 11;
      if (roll == 0 && length > 0) { // a mark set or taken off
        const int tag = model.Tags[size_t(at)];
        if (follower.Marks.Toggle(at))
          model.Marked.insert(tag);
        else
          model.Marked.erase(tag);
      } else if (roll == 1 && length > 0) { // a digit typed in insert mode: one new byte
        f.Nav.MoveToByte(at);
        if (!f.Ed.Doc().InsertMode())
          f.Ed.Doc().ToggleInsertMode();
        model.Edit();
        f.Type("A");
        model.Replace(size_t(at), 0, 1);
      } else if (roll == 2 && length > 0) { // Delete
        f.Nav.MoveToByte(at);
        model.Edit();
        f.Nav.KeyDown(VkDelete, false);
        model.Replace(size_t(at), 1, 0);
      } else if (roll == 3 && length > 0) { // a digit typed over a byte
        f.Nav.MoveToByte(at);
        if (f.Ed.Doc().InsertMode())
          f.Ed.Doc().ToggleInsertMode();
        model.Edit();
        f.Type("7");
      } else if (roll == 4) { // a digit typed at the end appends
        f.Nav.MoveToByte(length);
        model.Edit();
        f.Type("3");
        model.Replace(size_t(length), 0, 1);
      } else if (roll == 5 && length > 1) { // a range deleted
        const int64_t last = std::min<int64_t>(length - 1, at + int64_t(rng() % 9));
        f.Nav.SelectBytes(at, last);
        model.Edit();
        f.Ed.Doc().DeleteSelection();
        model.Replace(size_t(at), size_t(last - at + 1), 0);
      } else if (roll == 6 && length > 1) { // a paste over a selection, shorter or longer
        const int64_t last = std::min<int64_t>(length - 1, at + int64_t(rng() % 6));
        const std::vector<unsigned char> bytes(1 + rng() % 8, 0xEE);
        f.Nav.SelectBytes(at, last);
        model.Edit();
        f.Ed.Doc().Paste(bytes.data(), int64_t(bytes.size()));
        model.Replace(size_t(at), size_t(last - at + 1), bytes.size());
      } else if (roll == 7 && length > 2) { // Replace All: many places
        std::vector<int32_t> offsets;
        const int64_t removed = 1 + int64_t(rng() % 3);
        for (int64_t o = int64_t(rng() % 4); o + removed <= length; o += removed + int64_t(rng() % 6))
          offsets.push_back(int32_t(o));
        const std::vector<unsigned char> bytes(rng() % 5, 0x11);
        if (offsets.empty())
          continue;
        model.Edit();
        f.Ed.Doc().ReplaceAt(offsets, removed, ByteBlock(bytes.data(), bytes.size()));
        for (auto o = offsets.rbegin(); o != offsets.rend(); ++o)
          model.Replace(size_t(*o), size_t(removed), bytes.size());
      } else if (roll <= 9 && !model.Undo.empty()) {
        f.Ed.Doc().Undo();
        model.Redo.push_back(model.Tags);
        model.Tags = model.Undo.back();
        model.Undo.pop_back();
      } else if (!model.Redo.empty()) {
        f.Ed.Doc().Redo();
        model.Undo.push_back(model.Tags);
        model.Tags = model.Redo.back();
        model.Redo.pop_back();
      }
      ASSERT_EQ(int64_t(model.Tags.size()), f.Ed.Doc().Bytes().Length()) << "op " << op;
      // Read without settling the shifts the marks still owe, so that they
      // stay owed across the next steps; now and then settled.
      std::vector<int> onPage;
      follower.Marks.OnPage(0, f.Ed.Doc().Bytes().Length() + 1, onPage);
      const std::vector<int64_t> expected = model.Offsets();
      ASSERT_EQ(std::vector<int64_t>(onPage.begin(), onPage.end()), expected) << "op " << op << " roll " << roll;
      if (!expected.empty()) {
        const auto next = follower.Marks.Next(at);
        ASSERT_TRUE(next);
        const auto after = std::upper_bound(expected.begin(), expected.end(), at);
        ASSERT_EQ(next->Offset, after == expected.end() ? expected.front() : *after) << "op " << op;
      }
      if (op % 50 == 49) {
        ASSERT_EQ(OffsetsOf(follower.Marks), expected) << "op " << op;
      }
    }
    f.Ed.Doc().RemoveListener(&follower);
  }
}

TEST(Bookmarks, NextAndPreviousGoRoundTheEnds) {
  Bookmarks marks;
  EXPECT_FALSE(marks.Next(0));
  for (int64_t at : {10, 20, 30})
    marks.Toggle(at);
  struct Case {
    int64_t From, Next;
    bool NextWraps;
    int64_t Previous;
    bool PreviousWraps;
  } cases[] = {{0, 10, false, 30, true},
               {10, 20, false, 30, true},
               {15, 20, false, 10, false},
               {30, 10, true, 20, false},
               {31, 10, true, 30, false}};
  for (const Case& c : cases) {
    const auto next = marks.Next(c.From), previous = marks.Previous(c.From);
    EXPECT_EQ(next->Offset, c.Next) << c.From;
    EXPECT_EQ(next->Wrapped, c.NextWraps) << c.From;
    EXPECT_EQ(previous->Offset, c.Previous) << c.From;
    EXPECT_EQ(previous->Wrapped, c.PreviousWraps) << c.From;
  }
  std::vector<int> page;
  marks.OnPage(16, 16, page);
  EXPECT_EQ(page, (std::vector<int>{4, 14}));
  EXPECT_EQ(marks.DropFrom(20), 2);
  EXPECT_EQ(OffsetsOf(marks), (std::vector<int64_t>{10}));
}

// A name goes with its mark through a delete and its undo.
TEST(Bookmarks, ANameComesBackWithItsByte) {
  EditorFixture f;
  Follower follower;
  f.Ed.Doc().AddListener(&follower);
  f.LoadSize(32);
  follower.Marks.Set(5, "header");
  f.Nav.SelectBytes(2, 8);
  f.Ed.Doc().DeleteSelection();
  EXPECT_TRUE(follower.Marks.Empty());
  f.Ed.Doc().Undo();
  ASSERT_EQ(follower.Marks.Count(), 1);
  EXPECT_EQ(follower.Marks.All()[0], (Bookmark{5, "header"}));
  f.Ed.Doc().RemoveListener(&follower);
}

} // namespace
