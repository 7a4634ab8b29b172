// The comparison against a plain model: which bytes differ (the longer
// one's extra bytes all do), the runs they make, the stops of next and
// previous from every byte, and the counts; with the document's gap at every
// place, so that runs cross the seam between its two pieces, and with runs
// across the memcmp blocks and the 64-byte count blocks; and at the 2 GiB - 1
// limit, where every offset past a run's end would overflow 32 bits.

#include "Comparison.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

ByteArray ListOf(const Bytes& bytes) {
  ByteArray list;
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

// Runs across the memcmp blocks, the 64-byte count blocks and the gap, and
// differences in one byte of a word only, on random documents.
TEST(Comparison, RunsAcrossBlockEdgesAndTheGap) {
  std::mt19937 rng(28);
  constexpr size_t Block = Comparison::BlockBytes;
  const size_t n = 3 * Block + 100;
  const Bytes ref = Pattern(n);
  for (int round = 0; round < 6; ++round) {
    Bytes doc = ref;
    for (size_t edge : {Block, 2 * Block, size_t{64}, size_t{128}}) {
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
  const Comparison empty(ByteArray{});
  empty.PageRuns(page.data(), 0, 5, runs);
  EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{0, 5}}));
}

// At the limit both sides are sparse: the document and the reference lie in
// anonymous mappings, which read as zeros wherever nothing was written, so
// two arrays of 2 GiB - 1 cost only the few pages a case writes, and the
// scans read the one shared zero page at memory speed. A case writes its
// differing bytes near both ends and lets the model work out the rest.
constexpr int64_t Limit = MaxCapacity; // 2 GiB - 1 bytes: the last byte is 2^31 - 2

struct SparseSide {
  int64_t Length = 0;
  std::map<int64_t, unsigned char> Written; // zeros elsewhere
  unsigned char At(int64_t at) const {
    const auto found = Written.find(at);
    return found == Written.end() ? 0 : found->second;
  }
};

std::vector<ByteRange> SparseRuns(const SparseSide& doc, const SparseSide& ref) {
  const int64_t common = std::min(doc.Length, ref.Length), end = std::max(doc.Length, ref.Length);
  std::set<int64_t> written; // the only common bytes that can differ
  for (const SparseSide* side : {&doc, &ref})
    for (const auto& [at, value] : side->Written)
      if (at < common)
        written.insert(at);
  std::vector<ByteRange> runs;
  const auto add = [&runs](int64_t first, int64_t last) {
    if (!runs.empty() && runs.back().Last == first - 1)
      runs.back().Last = last;
    else
      runs.push_back({first, last});
  };
  for (const int64_t at : written)
    if (doc.At(at) != ref.At(at))
      add(at, at);
  if (end > common)
    add(common, end - 1);
  return runs;
}

ByteArray SparseList(int64_t length) {
  ByteArray list;
  if (length > 0) {
    GrowBuffer(list, length);
    list.Length = int32_t(length);
  }
  return list;
}

// gapWidth bytes taken out at gapAt: the document's two pieces meet there,
// as after a delete, without moving any of the other bytes.
GapBuffer SparseDocument(const SparseSide& side, int64_t gapAt, int64_t gapWidth) {
  GapBuffer document(SparseList(side.Length + gapWidth));
  if (gapWidth > 0)
    document.Erase(gapAt, gapWidth);
  for (const auto& [at, value] : side.Written)
    document.Set(at, value);
  return document;
}

ByteArray SparseReference(const SparseSide& side) {
  ByteArray list = SparseList(side.Length);
  for (const auto& [at, value] : side.Written)
    list.Data[at] = value;
  return list;
}

// Writes value at every offset of [first, last].
void Fill(SparseSide& side, int64_t first, int64_t last, unsigned char value) {
  for (int64_t at = first; at <= last; ++at)
    side.Written[at] = value;
}

TEST(Comparison, RunsAndCountsAtTheTwoGibLimit) {
  constexpr int64_t Block = Comparison::BlockBytes;
  struct Case {
    const char* What = "";
    SparseSide Doc, Ref;
    int64_t GapAt = 0, GapWidth = 0;
  };
  std::vector<Case> cases;
  {
    Case c;
    c.What = "equal, both at the limit";
    c.Doc.Length = c.Ref.Length = Limit;
    Fill(c.Doc, Limit - 100, Limit - 1, 0x77); // the same bytes on both sides
    Fill(c.Ref, Limit - 100, Limit - 1, 0x77);
    cases.push_back(c);
  }
  {
    Case c;
    c.What = "first byte, adjacent runs, a block edge and the last byte";
    c.Doc.Length = c.Ref.Length = Limit;
    c.Doc.Written[0] = 1;
    Fill(c.Doc, Limit - 300, Limit - 298, 2);
    Fill(c.Doc, Limit - 296, Limit - 296, 3);
    const int64_t edge = Limit / Block * Block; // where the forward scan's last block starts
    Fill(c.Ref, edge - 5, edge + 4, 4);
    Fill(c.Doc, Limit - 40, Limit - 1, 5); // runs on to the last byte, 2^31 - 2
    cases.push_back(c);
  }
  {
    Case c;
    c.What = "a run across the gap's seam and one to the last byte";
    c.Doc.Length = c.Ref.Length = Limit - 8;
    c.GapAt = Limit - 5000;
    c.GapWidth = 8;
    Fill(c.Doc, c.GapAt - 3, c.GapAt + 2, 6);
    Fill(c.Ref, c.GapAt + 3, c.GapAt + 3, 7); // adjacent to it, on the far side
    Fill(c.Doc, c.Doc.Length - 2, c.Doc.Length - 1, 8);
    cases.push_back(c);
  }
  {
    // The document's last bytes differ and the reference's extra byte runs
    // on from them: one run, not two, for the stops and the count.
    Case c;
    c.What = "reference one byte longer, a run from the document into it";
    c.Doc.Length = Limit - 1;
    c.Ref.Length = Limit;
    c.GapAt = Limit - 64 - 3; // inside the last 64-byte count block
    c.GapWidth = 1;
    Fill(c.Doc, Limit - 70, Limit - 2, 9);
    cases.push_back(c);
  }
  {
    Case c;
    c.What = "document longer, its extra bytes across a block edge";
    c.Doc.Length = Limit;
    c.Ref.Length = Limit - Block - 3;
    c.Doc.Written[1] = 10;
    c.Ref.Written[c.Ref.Length - 1] = 11; // the last common byte joins the extra bytes
    c.Ref.Written[c.Ref.Length - 3] = 12;
    cases.push_back(c);
  }
  {
    Case c;
    c.What = "reference empty: the whole document is one run";
    c.Doc.Length = Limit;
    cases.push_back(c);
  }
  {
    Case c;
    c.What = "document empty, reference at the limit";
    c.Ref.Length = Limit;
    cases.push_back(c);
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const GapBuffer document = SparseDocument(c.Doc, c.GapAt, c.GapWidth);
    ASSERT_EQ(document.Length(), c.Doc.Length);
    ASSERT_EQ(document.GapBytes() > 0 ? document.GapOffset() : 0, c.GapAt); // the pieces meet where the case says
    const Comparison comparison(SparseReference(c.Ref));
    const std::vector<ByteRange> runs = SparseRuns(c.Doc, c.Ref);
    const int64_t end = std::max(c.Doc.Length, c.Ref.Length);

    // F6 from before the first byte and from each stop; Shift+F6 from the
    // end and from each stop.
    std::vector<ByteRange> forward, backward;
    for (auto run = comparison.NextRun(document, -1); run && forward.size() <= runs.size();
         run = comparison.NextRun(document, run->First))
      forward.push_back(*run);
    for (auto run = comparison.PreviousRun(document, end); run && backward.size() <= runs.size();
         run = comparison.PreviousRun(document, run->First))
      backward.insert(backward.begin(), *run);
    EXPECT_EQ(forward, runs);
    EXPECT_EQ(backward, runs);

    // From the bytes around each run, the document's last byte, its append
    // position (2^31 - 1 at the limit, one past the largest offset) and the
    // longer side's end: next is the first run that starts after the byte,
    // previous the last that starts before it.
    std::vector<int64_t> from = {c.Doc.Length - 1, c.Doc.Length, end - 1, end};
    for (const ByteRange& run : runs)
      for (const int64_t byte : {run.First - 1, run.First + 1, run.Last, run.Last + 1})
        if (byte >= 0 && byte >= end - (int64_t{1} << 20)) // near the edge: the far ones cost a whole scan each
          from.push_back(byte);
    for (const int64_t byte : from) {
      std::optional<ByteRange> next, previous;
      for (const ByteRange& run : runs) {
        if (!next && run.First > byte)
          next = run;
        if (run.First < byte)
          previous = run;
      }
      EXPECT_EQ(comparison.NextRun(document, byte), next) << "next from " << byte;
      EXPECT_EQ(comparison.PreviousRun(document, byte), previous) << "previous from " << byte;
    }

    int64_t bytes = 0;
    for (const ByteRange& run : runs)
      bytes += run.Length();
    // The window's slices, one byte short so that they end inside blocks
    // and inside runs; and the whole document in one.
    for (const int64_t slice : {(int64_t{32} << 20) - 1, int64_t{1} << 31}) {
      DifferenceCount count(comparison, document);
      while (!count.Step(slice)) {}
      EXPECT_EQ(count.Bytes(), bytes) << "slice " << slice;
      EXPECT_EQ(count.Runs(), int64_t(runs.size())) << "slice " << slice;
    }
  }
}

} // namespace
