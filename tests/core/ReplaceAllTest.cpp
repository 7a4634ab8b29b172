// Replace All against a plain model: a byte-string replace, left to right,
// no overlap, on small alphabets so that hits are dense, overlapping and
// adjacent; undo and redo after each.

#include "EditorFixture.h"
#include "HitScan.h"

#include <random>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ModelReplace(const Bytes& doc, const SearchPattern& pattern, const Bytes& with, int64_t& count) {
  Bytes out;
  count = 0;
  const int64_t n = int64_t(doc.size()), m = pattern.Length();
  int64_t i = 0;
  while (i < n) {
    bool hit = i + m <= n;
    for (int64_t k = 0; hit && k < m; ++k)
      hit = (doc[size_t(i + k)] & pattern.Masks[size_t(k)]) == pattern.Values[size_t(k)];
    if (hit) {
      out.insert(out.end(), with.begin(), with.end());
      i += m;
      ++count;
    } else {
      out.push_back(doc[size_t(i++)]);
    }
  }
  return out;
}

SearchPattern RandomPattern(std::mt19937& rng, const Bytes& alphabet) {
  SearchPattern p;
  const int length = 1 + int(rng() % 4);
  bool exact = false;
  for (int k = 0; k < length; ++k) {
    const unsigned roll = rng() % 8;
    if (roll == 0 && (exact || k + 1 < length)) {
      p.Add(0, AnyByte);
    } else if (roll == 1) {
      p.Add('a', EitherCase); // 'a' and 'A' are in the alphabet
      exact = true;
    } else {
      p.Add(alphabet[rng() % alphabet.size()], ExactByte);
      exact = true;
    }
  }
  if (!exact)
    p.Masks[0] = ExactByte; // the parsers refuse wildcards only
  return p;
}

TEST(ReplaceAll, MatchesTheModelAndUndoesExactly) {
  std::mt19937 rng(19);
  const Bytes alphabet = {'a', 'A', 'b', 0};
  for (int round = 0; round < 400; ++round) {
    Bytes doc(size_t(rng() % 64));
    for (auto& b : doc)
      b = alphabet[rng() % alphabet.size()];
    const SearchPattern pattern = RandomPattern(rng, alphabet);
    Bytes with(size_t(rng() % 6)); // empty deletes; longer grows, shorter shrinks
    for (auto& b : with)
      b = (unsigned char)(rng() % 256);
    int64_t count = 0;
    const Bytes expected = ModelReplace(doc, pattern, with, count);

    EditorFixture f;
    f.Load(doc);
    const int64_t cursor = doc.empty() ? 0 : int64_t(rng() % (doc.size() * 2));
    f.Place(cursor);
    // In slices of random budgets, so that a hit across a slice's end is seen.
    HitScan scan(f.Ed.Doc().ContiguousBytes(), f.Ed.Doc().Bytes().Length(), pattern);
    while (!scan.Step(1 + int64_t(rng() % 5))) {}
    ASSERT_EQ(int64_t(scan.Hits().size()), count) << round;
    const auto outcome = f.Ed.Doc().ReplaceAt(scan.TakeHits(), pattern.Length(), ByteBlock(with.data(), with.size()));
    ASSERT_EQ(outcome, count ? Document::ReplaceOutcome::Replaced : Document::ReplaceOutcome::Nothing);
    ASSERT_EQ(f.Bytes(), expected) << round;
    EXPECT_LE(f.Ed.Doc().Cursor(), int64_t(expected.size()) * 2);
    if (!count)
      continue;
    const int64_t cursorAfter = f.Ed.Doc().Cursor();
    EXPECT_TRUE(f.Ed.Doc().Modified());
    f.Ed.Doc().Undo();
    ASSERT_EQ(f.Bytes(), doc) << round;
    EXPECT_EQ(f.Ed.Doc().Cursor(), cursor);
    EXPECT_FALSE(f.Ed.Doc().Modified());
    f.Ed.Doc().Redo();
    ASSERT_EQ(f.Bytes(), expected) << round;
    EXPECT_EQ(f.Ed.Doc().Cursor(), cursorAfter);
  }
}

TEST(ReplaceAll, EveryKernelFindsTheSameHits) {
  std::mt19937 rng(7);
  Bytes doc(5000);
  for (auto& b : doc)
    b = (unsigned char)("ab"[rng() % 2]);
  SearchPattern p;
  p.Add('a', ExactByte);
  p.Add(0, AnyByte);
  p.Add('b', ExactByte);
  int64_t count = 0;
  ModelReplace(doc, p, {}, count);
  for (const ScanKernel* kernel : UsableScanKernels()) {
    HitScan scan(doc.data(), int64_t(doc.size()), p, kernel);
    scan.Finish();
    EXPECT_EQ(int64_t(scan.Hits().size()), count) << kernel->Name;
  }
}

// The cursor keeps its byte: it follows the bytes before it, goes to the
// start of a place it stood in, and is clamped to the append position.
TEST(ReplaceAll, CursorKeepsItsByte) {
  struct Case {
    int64_t Cursor;
    int64_t Expected;
  } cases[] = {{2 * 1, 2 * 1},  {2 * 3 + 1, 2 * 2}, {2 * 4, 2 * 6}, {2 * 5 + 1, 2 * 7 + 1},
               {2 * 8, 2 * 12}, {2 * 6 + 1, 2 * 8}}; // a place's low nibble: the start of the place, moved
  for (const Case& c : cases) {
    EditorFixture f;
    f.Load({0, 0, 1, 2, 7, 7, 1, 2}); // 1 2 at 2 and 6, each becoming four bytes
    f.Place(c.Cursor);
    const Bytes four = {9, 9, 9, 9};
    f.Ed.Doc().ReplaceAt({2, 6}, 2, ByteBlock(four.data(), 4));
    EXPECT_EQ(f.Ed.Doc().Cursor(), c.Expected) << c.Cursor;
  }
  EditorFixture f;
  f.Load({1, 2, 1, 2});
  f.Place(2 * 4);
  f.Ed.Doc().ReplaceAt({0, 2}, 2, ByteBlock());
  EXPECT_EQ(f.Ed.Doc().Cursor(), 0); // everything went; the append position is 0
}

// A document of 2 GiB - 6 bytes, mapped but never touched: a Replace All that
// would reach 2 GiB is refused before anything changes.
TEST(ReplaceAll, TwoGibibytesAreRefused) {
  EditorFixture f;
  f.LoadSize(4);
  ByteArray& whole = EditorTestAccess::Buffer(f.Ed).CloseGap();
  GrowBuffer(whole, MaxCapacity - whole.Capacity);
  whole.Length = int32_t(MaxCapacity - 5);
  f.Ed.UpdateDocument();
  const Bytes three = {1, 2, 3};
  // Near the end, so that only the last pages are touched.
  const std::vector<int32_t> six = {MaxCapacity - 11, MaxCapacity - 10, MaxCapacity - 9,
                                    MaxCapacity - 8,  MaxCapacity - 7,  MaxCapacity - 6};
  EXPECT_EQ(f.Ed.Doc().ReplaceAt(six, 1, ByteBlock(three.data(), 2)),
            Document::ReplaceOutcome::TooLarge); // exactly 2 GiB
  const std::vector<int32_t> places(six.begin() + 1, six.end());
  EXPECT_EQ(f.Ed.Doc().Bytes().Length(), MaxCapacity - 5);
  EXPECT_FALSE(f.Ed.Doc().Modified());
  EXPECT_EQ(f.Ed.Doc().ReplaceAt(places, 1, ByteBlock(three.data(), 2)), Document::ReplaceOutcome::Replaced);
  EXPECT_EQ(f.Ed.Doc().Bytes().Length(), MaxCapacity);  // the largest there can be
  EXPECT_EQ(f.Ed.Doc().Bytes().At(MaxCapacity - 1), 2); // the last place's second byte
  f.Ed.Doc().Undo();
  EXPECT_EQ(f.Ed.Doc().Bytes().Length(), MaxCapacity - 5);
}

} // namespace
