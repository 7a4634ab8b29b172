// The comparison against a plain model: which bytes differ (the longer
// one's extra bytes all do), the runs they make, the stops of next and
// previous from every byte, and the counts; with the document's gap at every
// place, so that runs cross the seam between its two pieces, and with runs
// across the memcmp blocks and the 64-byte count blocks.

#include "Comparison.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

AutoList ListOf(const Bytes& bytes) {
  AutoList list;
  if (!bytes.empty()) {
    GrowBuffer(list, int64_t(bytes.size()));
    list.Length = int32_t(bytes.size());
    std::memcpy(list.Data, bytes.data(), bytes.size());
  }
  return list;
}

// The document with its gap opened at gapAt (an insert and a delete there).
GapBuffer DocumentOf(const Bytes& bytes, int64_t gapAt) {
  GapBuffer buffer(ListOf(bytes));
  if (gapAt >= 0 && gapAt <= int64_t(bytes.size()) && !bytes.empty()) {
    const unsigned char x = 0x5A;
    buffer.Reserve(1);
    buffer.Insert(gapAt, &x, 1);
    buffer.Erase(gapAt, 1);
  }
  return buffer;
}

std::vector<ByteRange> ModelRuns(const Bytes& doc, const Bytes& ref) {
  const size_t end = std::max(doc.size(), ref.size());
  std::vector<ByteRange> runs;
  for (size_t i = 0; i < end; ++i) {
    const bool differs = i >= doc.size() || i >= ref.size() || doc[i] != ref[i];
    if (!differs)
      continue;
    if (!runs.empty() && runs.back().Last == int64_t(i) - 1)
      runs.back().Last = int64_t(i);
    else
      runs.push_back({int64_t(i), int64_t(i)});
  }
  return runs;
}

void ExpectAgreesWithModel(const Bytes& doc, const Bytes& ref, int64_t gapAt, const std::string& what) {
  SCOPED_TRACE(what + " gap at " + std::to_string(gapAt));
  const GapBuffer document = DocumentOf(doc, gapAt);
  const Comparison comparison(ListOf(ref));
  const std::vector<ByteRange> runs = ModelRuns(doc, ref);
  // From every byte and the append position: next is the first run that
  // starts after the byte, previous the last that starts before it.
  for (int64_t byte = 0; byte <= int64_t(doc.size()); ++byte) {
    std::optional<ByteRange> next, previous;
    for (const ByteRange& run : runs) {
      if (!next && run.First > byte)
        next = run;
      if (run.First < byte)
        previous = run;
    }
    ASSERT_EQ(comparison.NextRun(document, byte), next) << "next from " << byte;
    ASSERT_EQ(comparison.PreviousRun(document, byte), previous) << "previous from " << byte;
  }
  int64_t bytes = 0;
  for (const ByteRange& run : runs)
    bytes += run.Length();
  for (const int64_t slice : {int64_t{1}, int64_t{7}, int64_t{64}, int64_t{1} << 30}) {
    DifferenceCount count(comparison, document);
    while (!count.Step(slice)) {}
    EXPECT_EQ(count.Bytes(), bytes) << "slice " << slice;
    EXPECT_EQ(count.Runs(), int64_t(runs.size())) << "slice " << slice;
  }
}

Bytes Pattern(size_t n) {
  Bytes bytes(n);
  for (size_t i = 0; i < n; ++i)
    bytes[i] = static_cast<unsigned char>(i * 13 + 1);
  return bytes;
}

Bytes With(Bytes bytes, std::initializer_list<size_t> flipped) {
  for (size_t at : flipped)
    bytes[at] ^= 0xFF;
  return bytes;
}

TEST(Comparison, TableOfPairsAgreesWithTheModelWithTheGapAnywhere) {
  const Bytes base = Pattern(40);
  struct Case {
    const char* What;
    Bytes Doc, Ref;
  } cases[] = {
      {"equal", base, base},
      {"both empty", {}, {}},
      {"document empty", {}, base},
      {"reference empty", base, {}},
      {"document longer", Pattern(50), base},
      {"reference longer", base, Pattern(50)},
      {"longer, last common byte differs too", With(Pattern(50), {39}), base},
      {"first byte", With(base, {0}), base},
      {"last byte", With(base, {39}), base},
      {"first and last", With(base, {0, 39}), base},
      {"adjacent runs", With(base, {10, 11, 13, 14, 15, 17}), base},
      {"every byte", With(base, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}),
       base},
      {"every other byte", With(base, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39}),
       base},
  };
  for (const Case& c : cases)
    for (int64_t gap = -1; gap <= int64_t(c.Doc.size()); ++gap)
      ExpectAgreesWithModel(c.Doc, c.Ref, gap, c.What);
}

// Runs across the 16 KiB memcmp blocks, the 64-byte count blocks and the
// gap, and differences in one byte of a word only, on random documents.
TEST(Comparison, RunsAcrossBlockEdgesAndTheGap) {
  std::mt19937 rng(28);
  const size_t n = 3 * 16384 + 100;
  const Bytes ref = Pattern(n);
  for (int round = 0; round < 6; ++round) {
    Bytes doc = ref;
    for (size_t edge : {size_t{16384}, size_t{32768}, size_t{64}, size_t{128}}) {
      const size_t from = edge - 1 - rng() % 3, to = edge + rng() % 3;
      for (size_t i = from; i <= to; ++i)
        doc[i] ^= 0x01;
    }
    for (int k = 0; k < 5; ++k)
      doc[rng() % n] ^= static_cast<unsigned char>(1u << (rng() % 8));
    if (round % 2 == 1)
      doc.resize(n - rng() % 50);
    const int64_t gap = int64_t(rng() % doc.size());
    // Only the stops at and around runs carry weight here: the model check
    // from every byte is the table's; this one walks the runs forward and back.
    const GapBuffer document = DocumentOf(doc, gap);
    const Comparison comparison(ListOf(ref));
    const std::vector<ByteRange> runs = ModelRuns(doc, ref);
    std::vector<ByteRange> forward, backward;
    for (auto run = comparison.NextRun(document, -1); run; run = comparison.NextRun(document, run->First))
      forward.push_back(*run);
    for (auto run = comparison.PreviousRun(document, int64_t(std::max(doc.size(), ref.size()))); run;
         run = comparison.PreviousRun(document, run->First))
      backward.insert(backward.begin(), *run);
    EXPECT_EQ(forward, runs) << "round " << round;
    EXPECT_EQ(backward, runs) << "round " << round;
    DifferenceCount count(comparison, document);
    while (!count.Step(1000)) {}
    int64_t bytes = 0;
    for (const ByteRange& run : runs)
      bytes += run.Length();
    EXPECT_EQ(count.Bytes(), bytes);
    EXPECT_EQ(count.Runs(), int64_t(runs.size()));
  }
}

TEST(Comparison, PageRunsCountFromThePageAndRunPastTheReference) {
  const Bytes ref = Pattern(20);
  Bytes page = With(Pattern(24), {3, 4, 9});
  const Comparison comparison(ListOf(ref));
  std::vector<std::pair<int, int>> runs;
  // The page's bytes 0 ... 15 are the document's 8 ... 23; 20 ... 23 are past the reference.
  comparison.PageRuns(page.data() + 8, 8, 16, runs);
  EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{1, 1}, {12, 4}}));
  comparison.PageRuns(page.data(), 0, 8, runs);
  EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{3, 2}}));
  const Comparison empty(AutoList{});
  empty.PageRuns(page.data(), 0, 5, runs);
  EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{0, 5}}));
}

} // namespace
