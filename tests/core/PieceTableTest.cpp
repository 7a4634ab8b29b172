// The replay's piece table against a plain vector: inserts, erases and
// overwrites anywhere, then the bytes written back in place.
#include "PieceTable.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

void Fill(ByteArray& buffer, const std::vector<unsigned char>& bytes) {
  GrowBuffer(buffer, int64_t(bytes.size()));
  buffer.Length = int32_t(bytes.size());
  if (!bytes.empty())
    std::memcpy(buffer.Data, bytes.data(), bytes.size());
}

std::vector<unsigned char> BytesOf(const ByteArray& buffer) { return {buffer.Data, buffer.Data + buffer.Length}; }

// Edits cluster around a few spots, as typing does, and every so often the
// table is written back and carries on: loaded runs then move both down
// (bytes erased before them) and up (bytes inserted before them).
TEST(PieceTable, MatchesAVectorAndWritesBackInPlace) {
  for (const size_t loadedSize : {size_t{0}, size_t{1}, size_t{5000}}) {
    const unsigned seed = 900 + unsigned(loadedSize);
    std::mt19937 rng(seed);
    auto pick = [&](int64_t n) { return int64_t(rng() % uint64_t(n)); };
    std::vector<unsigned char> model(loadedSize);
    for (auto& b : model)
      b = static_cast<unsigned char>(pick(256));
    ByteArray buffer;
    Fill(buffer, model);
    PieceTable table(buffer);
    int64_t spot = 0;

    for (int op = 0; op < 20000; ++op) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " operation " + std::to_string(op));
      const int64_t length = int64_t(model.size());
      if (pick(40) == 0)
        spot = pick(length + 1);
      spot = std::min(spot, length);
      const int kind = int(pick(13));
      const unsigned char value = static_cast<unsigned char>(pick(256));
      if (kind < 4) { // insert at or just after the spot, or at the end
        const int64_t at = pick(5) == 0 ? length : std::min(length, spot + pick(2));
        table.Reserve(1);
        table.Insert(at, value);
        model.insert(model.begin() + at, value);
      } else if (kind < 8 && length > 0) { // erase at the spot (Delete) or before it (Backspace)
        const int64_t at = std::clamp<int64_t>(spot - pick(2), 0, length - 1);
        table.Reserve(0);
        table.Erase(at);
        model.erase(model.begin() + at);
        spot = at;
      } else if (kind < 10 && length > 0) {
        const int64_t at = std::min(length - 1, spot + pick(16));
        table.SetByteAt(at, value);
        model[size_t(at)] = value;
      } else if (kind < 12) { // a run pasted at the spot, at one place or two
        std::vector<unsigned char> run(size_t(pick(40)));
        for (auto& b : run)
          b = static_cast<unsigned char>(pick(256));
        table.Reserve(int64_t(run.size()) * 2, int64_t(run.size()) * 2, 2);
        const uint32_t start = table.AddBytes(run.data(), int64_t(run.size()));
        table.InsertRun(spot, start, int64_t(run.size()));
        model.insert(model.begin() + spot, run.begin(), run.end());
        if (kind == 11) {
          table.InsertRun(0, table.AddBytes(run.data(), int64_t(run.size())), int64_t(run.size()));
          model.insert(model.begin(), run.begin(), run.end());
        }
      } else { // a range cut at the spot
        const int64_t n = pick(length - spot + 1);
        table.Reserve(0);
        table.Erase(spot, n);
        model.erase(model.begin() + spot, model.begin() + spot + n);
      }
      ASSERT_EQ(table.Length(), int64_t(model.size()));
      for (int probe = 0; probe < 4 && !model.empty(); ++probe) {
        const int64_t at = pick(int64_t(model.size()));
        ASSERT_EQ(table.ByteAt(at), model[size_t(at)]) << "at " << at;
        const int64_t n = pick(int64_t(model.size()) - at + 1);
        std::vector<unsigned char> read(static_cast<size_t>(n));
        table.Read(at, n, read.data());
        ASSERT_EQ(read, std::vector<unsigned char>(model.begin() + at, model.begin() + at + n)) << "at " << at;
      }
      if (pick(60) == 0) { // written back after a few edits or after many
        table.Materialize();
        ASSERT_EQ(BytesOf(buffer), model);
        ASSERT_LE(buffer.Length, buffer.Capacity);
      }
    }
    table.Materialize();
    ASSERT_EQ(BytesOf(buffer), model);
  }
}

// Untouched, the bytes stay where they are; destroyed unfinished, the table
// still writes the document back.
TEST(PieceTable, WritesBackWhenDestroyed) {
  ByteArray buffer;
  Fill(buffer, {1, 2, 3, 4, 5});
  unsigned char* const data = buffer.Data;
  {
    PieceTable table(buffer);
    table.Materialize();
    EXPECT_EQ(BytesOf(buffer), (std::vector<unsigned char>{1, 2, 3, 4, 5}));
    EXPECT_EQ(buffer.Data, data);
    table.Reserve(0);
    table.Erase(0);
    table.Reserve(1);
    table.Insert(4, 9);
  }
  EXPECT_EQ(BytesOf(buffer), (std::vector<unsigned char>{2, 3, 4, 5, 9}));
}

} // namespace
