// Fill, Find all and the byte statistics: each against a plain model.
#include "ByteStatistics.h"
#include "EditorFixture.h"
#include "FillPattern.h"
#include "HitScan.h"
#include "KeyMap.h"

#include <cmath>
#include <random>

namespace {

using Bytes = std::vector<unsigned char>;

TEST(FillPattern, ParsesHexPairsAndOneByteValues) {
  struct Case {
    const char* Text;
    FillPatternKind Kind;
    Bytes Expected; // empty: refused
  };
  const Case cases[] = {
      {"FF", FillPatternKind::HexPairs, {0xFF}},   {"de ad BE ef", FillPatternKind::HexPairs, {0xDE, 0xAD, 0xBE, 0xEF}},
      {"F", FillPatternKind::HexPairs, {}},        {"00 ??", FillPatternKind::HexPairs, {}}, // a fill writes every byte
      {"", FillPatternKind::HexPairs, {}},         {"255", FillPatternKind::ByteValue, {0xFF}},
      {" 0 ", FillPatternKind::ByteValue, {0x00}}, {"0x7f", FillPatternKind::ByteValue, {0x7F}},
      {"0XA", FillPatternKind::ByteValue, {0x0A}}, {"256", FillPatternKind::ByteValue, {}},
      {"0x100", FillPatternKind::ByteValue, {}},   {"1 2", FillPatternKind::ByteValue, {}},
      {"FF", FillPatternKind::ByteValue, {}},      {"-1", FillPatternKind::ByteValue, {}},
      {"0x", FillPatternKind::ByteValue, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseFillPattern(c.Text, c.Kind), c.Expected) << c.Text;
}

// Patterns shorter than, as long as and longer than the selection, across
// the gap; one undo step gives back every byte, a redo the fill.
TEST(Fill, RepeatsFromTheFirstByteAsOneStep) {
  for (const auto& [first, last, pattern] :
       std::vector<std::tuple<int64_t, int64_t, Bytes>>{{10, 19, {0xAB}},
                                                        {10, 19, {1, 2, 3}},
                                                        {3, 5, {1, 2, 3}},
                                                        {3, 4, {1, 2, 3}},
                                                        {0, 2999999, {9, 8, 7, 6, 5}}}) {
    SCOPED_TRACE(std::to_string(first) + "-" + std::to_string(last) + " by " + std::to_string(pattern.size()));
    EditorFixture f;
    f.LoadSize(3000000);
    f.Place(2 * 8);
    f.Ed.Doc().ToggleInsertMode();
    f.Type("77"); // a gap at byte 8, inside some selections
    f.Ed.Doc().ToggleInsertMode();
    const Bytes before = f.Bytes();
    f.Nav.SelectBytes(first, last);
    const size_t memoryBefore = f.Ed.Doc().Steps().MemoryUsed();
    ASSERT_TRUE(f.Ed.Doc().FillSelection(pattern.data(), int64_t(pattern.size())));
    // The history keeps the old bytes and the pattern, not the bytes written.
    EXPECT_LT(f.Ed.Doc().Steps().MemoryUsed() - memoryBefore, size_t(last - first + 1 + 1024));
    Bytes expected = before;
    for (int64_t i = first; i <= last; ++i)
      expected[size_t(i)] = pattern[size_t(i - first) % pattern.size()];
    EXPECT_EQ(f.Bytes(), expected);
    EXPECT_EQ(f.Ed.Doc().Cursor(), first * 2);
    f.Ed.Doc().Undo();
    EXPECT_EQ(f.Bytes(), before);
    f.Ed.Doc().Redo();
    EXPECT_EQ(f.Bytes(), expected);
  }
}

// The cursor stays where the Shift moves or the drag that made the
// selection left it, here on the selection's last byte.
TEST(Fill, TheCursorStaysWhereItWas) {
  EditorFixture f;
  f.LoadSize(40);
  f.Ed.MoveCursor(2 * 3);
  for (int i = 0; i < 8; ++i)
    f.Nav.KeyDown(VkRight, false, true);
  ASSERT_EQ(f.Ed.Doc().Selection(), (ByteRange{3, 7}));
  const unsigned char ff = 0xFF;
  ASSERT_TRUE(f.Ed.Doc().FillSelection(&ff, 1));
  EXPECT_EQ(f.Ed.Doc().Cursor(), 2 * 7);
}

TEST(Fill, NeedsASelection) {
  EditorFixture f;
  f.LoadSize(16);
  const unsigned char ff = 0xFF;
  EXPECT_FALSE(f.Ed.Doc().FillSelection(&ff, 1));
  EXPECT_FALSE(f.View.UndoEnabled);
}

// Every start where the pattern matches, overlapping ones too, as a plain
// test at every start finds them; on small alphabets the hits are dense.
TEST(FindAll, ListsEveryStartAPlainScanMatches) {
  std::mt19937 rng(29);
  const Bytes alphabet = {'a', 'A', 'b', 0};
  for (int round = 0; round < 300; ++round) {
    Bytes doc(size_t(rng() % 3000));
    for (auto& b : doc)
      b = alphabet[rng() % alphabet.size()];
    SearchPattern pattern;
    const int length = 1 + int(rng() % 4);
    for (int k = 0; k < length; ++k) {
      const unsigned roll = rng() % 6;
      if (roll == 0 && k > 0)
        pattern.Add(0, AnyByte);
      else if (roll == 1)
        pattern.Add('a', EitherCase);
      else
        pattern.Add(alphabet[rng() % alphabet.size()], ExactByte);
    }
    std::vector<int32_t> plain;
    for (int64_t i = 0; i + pattern.Length() <= int64_t(doc.size()); ++i)
      if (pattern.MatchesAt(doc.data() + i))
        plain.push_back(int32_t(i));
    HitScan scan(doc.data(), int64_t(doc.size()), pattern, nullptr, HitOverlap::Keep);
    while (!scan.Step(1 + rng() % 200)) {}
    ASSERT_EQ(scan.Hits(), plain) << "round " << round;
  }
}

TEST(ByteStatistics, EntropyOfConstantUniformAndMixedBytes) {
  ByteCounts counts{};
  EXPECT_EQ(EntropyBits(counts), 0.0);
  counts[7] = 1000;
  EXPECT_EQ(EntropyBits(counts), 0.0);
  counts.fill(10);
  EXPECT_NEAR(EntropyBits(counts), 8.0, 1e-12);
  counts = {};
  counts[0] = 1, counts[1] = 1, counts[2] = 2; // p = 1/4, 1/4, 1/2
  EXPECT_NEAR(EntropyBits(counts), 1.5, 1e-12);
  counts = {};
  counts['a'] = 3, counts['b'] = 1; // -(3/4 log 3/4 + 1/4 log 1/4)
  EXPECT_NEAR(EntropyBits(counts), 0.8112781244591328, 1e-12);
}

// The range's counts and the strip's slices, across the gap, for ranges
// that cover whole slices, parts of them, and all of the document.
TEST(ByteStatistics, CountsTheRangeAndEverySliceOfTheDocument) {
  std::mt19937 rng(256);
  Bytes doc(100003);
  for (size_t i = 0; i < doc.size(); ++i)
    doc[i] = i < 50000 ? static_cast<unsigned char>(rng()) : static_cast<unsigned char>(i % 3); // noise, then order
  for (const int64_t gapAt : {int64_t{0}, int64_t{777}, int64_t{50001}, int64_t(doc.size())}) {
    const BytePiece before{doc.data(), gapAt}, after{doc.data() + gapAt, int64_t(doc.size()) - gapAt};
    for (const auto& [first, length] : std::vector<std::pair<int64_t, int64_t>>{
             {0, int64_t(doc.size())}, {1000, 3000}, {5, 1}, {99000, 1003}, {0, 0}}) {
      SCOPED_TRACE(std::to_string(gapAt) + ": " + std::to_string(first) + "+" + std::to_string(length));
      WorkControl control;
      const std::optional<ByteStatistics> stats = ComputeStatistics(before, after, first, length, 100, control);
      ASSERT_TRUE(stats);
      ByteCounts expected{};
      for (int64_t i = first; i < first + length; ++i)
        ++expected[doc[size_t(i)]];
      EXPECT_EQ(stats->Counts, expected);
      EXPECT_EQ(stats->Entropy, EntropyBits(expected));
      ASSERT_EQ(stats->SliceBytes, 1001);
      ASSERT_EQ(stats->Strip.size(), 100u);
      for (size_t s = 0; s < stats->Strip.size(); ++s) {
        ByteCounts slice{};
        for (size_t i = s * 1001; i < std::min(doc.size(), (s + 1) * 1001); ++i)
          ++slice[doc[i]];
        ASSERT_FLOAT_EQ(stats->Strip[s], float(EntropyBits(slice))) << "slice " << s;
      }
      EXPECT_GT(stats->Strip.front(), 7.5f); // the noise
      EXPECT_LT(stats->Strip.back(), 1.6f);  // three values in turn
      EXPECT_EQ(control.BytesDone.load(), int64_t(doc.size()));
    }
  }
}

TEST(ByteStatistics, AStopEndsTheWork) {
  Bytes doc(4096, 1);
  WorkControl control;
  control.Cancel = true;
  EXPECT_FALSE(ComputeStatistics({doc.data(), 4096}, {}, 0, 4096, 64, control));
}

} // namespace
