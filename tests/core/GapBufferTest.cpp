// The document's gap buffer against a plain vector: replacements anywhere,
// reads across the gap, the gap closed for whole-document readers, and the
// gap staying where the edits are.
#include "GapBuffer.h"
#include "RangeChange.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

GapBuffer BufferOf(const std::vector<unsigned char>& bytes) {
  ByteArray loaded;
  GrowBuffer(loaded, int64_t(bytes.size()));
  loaded.Length = int32_t(bytes.size());
  if (!bytes.empty())
    std::memcpy(loaded.Data, bytes.data(), bytes.size());
  return GapBuffer(std::move(loaded));
}

std::vector<unsigned char> Whole(const GapBuffer& buffer) {
  std::vector<unsigned char> bytes(size_t(buffer.Length()));
  buffer.Read(0, buffer.Length(), bytes.data());
  return bytes;
}

TEST(GapBuffer, MatchesAVector) {
  const unsigned seed = 7;
  std::mt19937 rng(seed);
  auto pick = [&](int64_t n) { return int64_t(rng() % uint64_t(n)); };
  std::vector<unsigned char> model(300);
  for (auto& b : model)
    b = static_cast<unsigned char>(pick(256));
  GapBuffer buffer = BufferOf(model);
  int64_t spot = 0;
  for (int op = 0; op < 20000; ++op) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " operation " + std::to_string(op));
    const int64_t length = int64_t(model.size());
    if (pick(20) == 0)
      spot = pick(length + 1);
    spot = std::min(spot, length);
    const int kind = int(pick(10));
    if (kind < 6) { // a replacement at the spot: typing, Delete, a paste, a cut
      const int64_t remove = pick(std::min<int64_t>(length - spot, 20) + 1);
      std::vector<unsigned char> bytes(size_t(pick(kind < 3 ? 2 : 300)));
      for (auto& b : bytes)
        b = static_cast<unsigned char>(pick(256));
      buffer.Replace(spot, remove, bytes.data(), int64_t(bytes.size()));
      model.erase(model.begin() + spot, model.begin() + spot + remove);
      model.insert(model.begin() + spot, bytes.begin(), bytes.end());
      spot += int64_t(bytes.size()) * int64_t(pick(2));
    } else if (kind < 8 && length > 0) { // overwrites, across the gap
      const int64_t at = pick(length);
      std::vector<unsigned char> bytes(size_t(pick(length - at) + 1), static_cast<unsigned char>(op));
      buffer.Write(at, bytes.data(), int64_t(bytes.size()));
      std::copy(bytes.begin(), bytes.end(), model.begin() + at);
    } else if (kind == 8) {
      const unsigned char* whole = buffer.Contiguous();
      ASSERT_EQ(buffer.GapBytes(), 0);
      ASSERT_TRUE(model.empty() || std::memcmp(whole, model.data(), model.size()) == 0);
    }
    ASSERT_EQ(buffer.Length(), int64_t(model.size()));
    ASSERT_EQ(Whole(buffer), model);
    for (int probe = 0; probe < 3 && !model.empty(); ++probe) {
      const int64_t at = pick(int64_t(model.size()));
      ASSERT_EQ(buffer.At(at), model[size_t(at)]);
    }
  }
}

// Typing at one place and deleting there move nothing once the gap is there:
// the gap stays at the cursor, and only the first edit opens it.
TEST(GapBuffer, EditsAtOnePlaceKeepTheGapThere) {
  GapBuffer buffer = BufferOf(std::vector<unsigned char>(1 << 20, 0x33));
  const unsigned char digit = 0x70;
  buffer.Insert(100, &digit, 1);
  const int64_t opened = buffer.GapBytes();
  EXPECT_GT(opened, 200);
  for (int i = 1; i < 200; ++i) {
    buffer.Insert(100 + i, &digit, 1);
    ASSERT_EQ(buffer.GapOffset(), 101 + i);
    ASSERT_EQ(buffer.GapBytes(), opened - i); // filled from the same gap: nothing moved
  }
  for (int i = 0; i < 200; ++i) {
    buffer.Erase(300 - 1 - i, 1); // Backspace
    ASSERT_EQ(buffer.GapOffset(), 300 - 1 - i);
  }
  EXPECT_EQ(Whole(buffer), std::vector<unsigned char>(1 << 20, 0x33));
}

// Typing at the end grows the document by ByteArray's rules, as before: no
// spare room is added past the last byte.
TEST(GapBuffer, AppendsGrowAsTheBufferDoes) {
  GapBuffer buffer = BufferOf({1, 2, 3, 4, 5, 6, 7});
  const unsigned char b = 9;
  buffer.Insert(7, &b, 1);
  EXPECT_EQ(buffer.Capacity(), 23); // 7, grown by 16
  EXPECT_EQ(buffer.Contiguous()[7], 9);
}

TEST(GapBuffer, TheLimitIsRefusedWithNothingChanged) {
  GapBuffer buffer = BufferOf({1, 2, 3});
  ByteArray& whole = buffer.CloseGap();
  GrowBuffer(whole, MaxCapacity - whole.Capacity); // mapped, never touched
  whole.Length = int32_t(MaxCapacity - 2);
  const unsigned char bytes[3] = {7, 8, 9};
  EXPECT_THROW(buffer.Insert(buffer.Length(), bytes, 3), std::bad_alloc);
  EXPECT_EQ(buffer.Length(), MaxCapacity - 2);
  buffer.Insert(buffer.Length(), bytes, 2); // exactly to the limit
  EXPECT_EQ(buffer.Length(), MaxCapacity);
  EXPECT_EQ(buffer.At(MaxCapacity - 1), 8);
  EXPECT_EQ(buffer.At(1), 2);
}

// A change at many places: applied and reverted from the last place to the
// first, for growing, shrinking and same-length replacements.
TEST(RangeChange, ManyPlacesApplyAndRevert) {
  const std::vector<unsigned char> original = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  const struct {
    const char* Name;
    std::vector<int32_t> Offsets;
    int32_t Removed;
    std::vector<unsigned char> Inserted;
    std::vector<unsigned char> After;
  } cases[] = {
      {"same length", {0, 5, 10}, 2, {0xA, 0xB}, {0xA, 0xB, 2, 3, 4, 0xA, 0xB, 7, 8, 9, 0xA, 0xB}},
      {"shrinking", {1, 6}, 3, {0xE}, {0, 0xE, 4, 5, 0xE, 9, 10, 11}},
      {"growing", {0, 11}, 1, {0xC, 0xD}, {0xC, 0xD, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0xC, 0xD}},
      {"deleting", {2, 4, 11}, 1, {}, {0, 1, 3, 5, 6, 7, 8, 9, 10}},
      {"inserting twice at one place", {3, 3}, 0, {0xF}, {0, 1, 2, 0xF, 0xF, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    GapBuffer buffer = BufferOf(original);
    RangeChange change;
    change.Offsets = c.Offsets;
    change.RemovedLength = c.Removed;
    change.Inserted.assign(c.Inserted.data(), c.Inserted.data() + c.Inserted.size());
    std::vector<unsigned char> removed;
    for (int32_t offset : c.Offsets)
      removed.insert(removed.end(), original.begin() + offset, original.begin() + offset + c.Removed);
    change.Removed.assign(removed.data(), removed.data() + removed.size());
    ApplyRange(buffer, change);
    EXPECT_EQ(Whole(buffer), c.After);
    EXPECT_EQ(buffer.Length(), int64_t(original.size()) + change.Growth());
    RevertRange(buffer, change);
    EXPECT_EQ(Whole(buffer), original);
  }
}

} // namespace
