#include "SearchRun.h"
#include "SearchHelpers.h"
#include "TextPattern.h"

#include <cstring>

namespace {

// Budgets from one start a step, through ranges shorter than a SIMD block,
// to the whole document in one step.
constexpr int64_t Budgets[] = {1, 3, 31, 64, 100, int64_t{1} << 30};

// Runs the search with every kernel and budget and checks they agree;
// returns the match start or -1.
int64_t Find(const Bytes& bytes, const SearchPattern& pattern, SearchStart start) {
  const ExactBuffer buffer(bytes);
  int64_t first = -2;
  for (const ScanKernel* kernel : UsableScanKernels())
    for (const int64_t budget : Budgets) {
      SearchRun run(buffer.Data(), buffer.Size, pattern, start, kernel);
      double progress = run.Progress();
      while (run.Step(budget) == SearchState::Running) {
        EXPECT_GE(run.Progress(), progress);
        progress = run.Progress();
      }
      EXPECT_EQ(run.Progress(), 1.0);
      const int64_t found = run.State() == SearchState::Found ? run.FoundAt() : -1;
      if (first == -2)
        first = found;
      EXPECT_EQ(found, first) << kernel->Name << " kernel, budget " << budget;
    }
  return first;
}

int64_t Find(const std::string& data, const std::string& pattern, FindCommand command, int64_t cursorByte) {
  return Find(BytesOf(data), HexPatternOf(pattern), StartFor(command, cursorByte));
}

constexpr FindCommand Enter = FindCommand::FromCursor, F3 = FindCommand::Next, ShiftF3 = FindCommand::Previous;

} // namespace

TEST(SearchRun, FindsFromTheCursorAsEachKeyAsks) {
  struct Row {
    const char* what;
    const char* data;
    const char* pattern;
    FindCommand command;
    int64_t cursorByte;
    int64_t found;
  };
  const Row rows[] = {
      {"a match at the cursor counts", "11 22 11 22", "11 22", Enter, 2, 2},
      {"F3 skips the match at the cursor", "11 22 11 22 11 22", "11 22", F3, 2, 4},
      {"overlapping, first", "AA AA AA", "AA AA", Enter, 0, 0},
      {"overlapping, second", "AA AA AA", "AA AA", F3, 0, 1},
      {"overlapping, no third start", "AA AA AA", "AA AA", F3, 1, 0},
      {"overlapping, backward", "AA AA AA", "AA AA", ShiftF3, 2, 1},
      {"ends on the last byte", "00 01 02 03", "02 03", Enter, 0, 2},
      {"whole document", "00 01 02", "00 01 02", Enter, 0, 0},
      {"longer than the document", "00 01", "00 01 02", Enter, 0, -1},
      {"empty document", "", "00", Enter, 0, -1},
      {"never invented", "11 22 33", "11 33", Enter, 0, -1},
      {"a lone match before the cursor, after wrapping", "00 11 22 00", "11 22", Enter, 2, 1},
      {"F3 on a lone match finds it again", "00 11 22 00", "11 22", F3, 1, 1},
      {"F3 on the last match wraps to the first", "11 00 11 00 11", "11", F3, 4, 0},
      {"Shift+F3 on the first match wraps to the last", "11 00 11 00 11", "11", ShiftF3, 0, 4},
      {"Shift+F3 takes the nearest start before the cursor", "11 22 11 22 11 22", "11 22", ShiftF3, 4, 2},
      {"Shift+F3 from inside a match finds that match", "11 22 11 22 11 22", "11 22", ShiftF3, 3, 2},
      {"Shift+F3 from the append position", "11 22 11 22 00", "11 22", ShiftF3, 5, 2},
      {"Enter at the append position wraps to the start", "11 22 11 22", "11 22", Enter, 4, 0},
      {"F3 at the append position", "11 22 11 22", "22", F3, 4, 1},
      {"a cursor far past the end", "11 22 11 22", "22", Enter, 1000, 1},
      {"a wildcard first", "00 11 22 33", "?? 22", Enter, 0, 1},
      {"a wildcard last", "00 11 22 33", "22 ??", Enter, 0, 2},
      {"a wildcard in the middle", "11 00 33 11 77 33", "11 ?? 33", F3, 0, 3},
      {"a wildcard never reaches past the end", "00 11", "11 ??", Enter, 0, -1},
      {"a wildcard never reaches before the start", "11 00", "?? 11", ShiftF3, 1, -1},
      {"wildcards around", "00 00 11 00 00", "?? ?? 11 ?? ??", Enter, 3, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(Find(row.data, row.pattern, row.command, row.cursorByte), row.found);
  }
}

TEST(SearchRun, MatchesAcrossBlockAndSliceBoundaries) {
  // Every position of a match, in documents around the sizes of the SIMD
  // blocks, found from either end. The filler is near-misses, each wrong in
  // one exact byte, so that whichever bytes filter, full checks fail often.
  const SearchPattern pattern = HexPatternOf("11 ?? 22 33 ?? 44");
  const Bytes match = BytesOf("11 99 22 33 99 44");
  Bytes filler;
  for (const size_t wrong : {0, 2, 3, 5}) {
    Bytes nearMiss = match;
    nearMiss[wrong] = 0x55;
    filler.insert(filler.end(), nearMiss.begin(), nearMiss.end());
  }
  filler.push_back(0x00); // 25 bytes, so that the near-misses fall at every offset in a block
  for (const int64_t length : {6, 31, 32, 33, 63, 64, 65, 95, 127, 128, 129, 200}) {
    for (int64_t at = 0; at + pattern.Length() <= length; ++at) {
      SCOPED_TRACE(testing::Message() << "length " << length << ", match at " << at);
      Bytes bytes(static_cast<size_t>(length));
      for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = filler[i % filler.size()];
      std::copy(match.begin(), match.end(), bytes.begin() + at);
      EXPECT_EQ(Find(bytes, pattern, {0, SearchDirection::Forward}), at);
      EXPECT_EQ(Find(bytes, pattern, {length, SearchDirection::Backward}), at);
      EXPECT_EQ(Find(bytes, pattern, {at + 1, SearchDirection::Forward}), at); // only after wrapping
      EXPECT_EQ(Find(bytes, pattern, {at - 1, SearchDirection::Backward}), at);
    }
  }
}

TEST(SearchRun, TextPatternsFindTheirBytes) {
  struct Row {
    const char* what;
    const char* text;
    TextEncoding encoding;
    bool ignoreCase;
    const char* data;
    int64_t found;
  };
  const Row rows[] = {
      {"either case", "kEl", TextEncoding::Utf8, true, "00 4B 45 4C", 1},
      {"either case, mixed", "kel", TextEncoding::Utf8, true, "00 6B 45 6C", 1},
      {"case kept", "kel", TextEncoding::Utf8, false, "4B 45 4C 6B 65 6C", 3},
      {"bit 5 pairs only letters", "a", TextEncoding::Utf8, true, "01 21 C1 E1 61", 4},
      {"UTF-16LE letter", "a", TextEncoding::Utf16LE, true, "41 01 61 00", 2},
      {"UTF-16BE letter", "a", TextEncoding::Utf16BE, true, "01 41 00 41", 2},
      {"U+0141 stays exact", "Ł", TextEncoding::Utf16LE, true, "61 01 41 01", 2},
      {"Shift_JIS trail byte stays exact", "ア", TextEncoding::ShiftJis, true, "83 61 83 41", 2},
      {"EUC-JP two bytes", "検", TextEncoding::EucJp, false, "A1 B8 A1 B8", 1},
      {"Shift_JIS two bytes straddling", "検索", TextEncoding::ShiftJis, false, "8C 8C 9F 8D F5", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const PatternResult pattern = EncodeTextPattern(row.text, row.encoding, row.ignoreCase);
    ASSERT_TRUE(pattern.IsValid());
    EXPECT_EQ(Find(BytesOf(row.data), pattern.Pattern, {0, SearchDirection::Forward}), row.found);
  }
}

TEST(SearchRun, StepsStayWithinTheirBudget) {
  // A hundred zeros, in zeros broken by a 01 every hundred bytes: nearly
  // every start passes both filters and fails late, so each start costs a
  // full check and a step must examine far fewer starts than its budget.
  SearchPattern pattern;
  for (int i = 0; i < 100; ++i)
    pattern.Add(0x00, ExactByte);
  Bytes bytes(100000, 0x00);
  for (size_t i = 99; i < bytes.size(); i += 100)
    bytes[i] = 0x01;
  bytes.resize(bytes.size() + 100, 0x00); // the one match
  const ExactBuffer buffer(bytes);
  const double totalStarts = double(bytes.size()) - 99;
  for (const ScanKernel* kernel : UsableScanKernels()) {
    SCOPED_TRACE(kernel->Name);
    SearchRun run(buffer.Data(), buffer.Size, pattern, {0, SearchDirection::Forward}, kernel);
    EXPECT_EQ(run.Step(10000), SearchState::Running);
    EXPECT_GT(run.Progress() * totalStarts, 0.5);
    EXPECT_LT(run.Progress() * totalStarts, 10000 / 100 + 64 + 0.5); // one block of starts beyond
    EXPECT_EQ(run.Finish(), SearchState::Found);
    EXPECT_EQ(run.FoundAt(), 100000);
    EXPECT_EQ(run.Step(10), SearchState::Found); // an ended run stays as it ended
  }
}

TEST(SearchRun, ResumesAtTheNextStartWhenAStepRunsOutOfWork) {
  // Seven 'A', a zero, eight 'A', in a document of 'A' with one zero: the
  // filters ('A' at both ends) pass at nearly every start, so every start is
  // a full check, and the one match at 146 has failing checks on either side.
  // Every budget and start makes a step run out of work at a different start;
  // the step after it must take up exactly the next one.
  const SearchPattern pattern = HexPatternOf("41 41 41 41 41 41 41 00 41 41 41 41 41 41 41 41");
  Bytes bytes(300, 0x41);
  bytes[153] = 0x00;
  const ExactBuffer buffer(bytes);
  for (const ScanKernel* kernel : UsableScanKernels())
    for (int64_t start = 80; start <= 220; ++start)
      for (int64_t budget = 64; budget <= 192; ++budget)
        for (const SearchDirection direction : {SearchDirection::Forward, SearchDirection::Backward}) {
          SearchRun run(buffer.Data(), buffer.Size, pattern, {start, direction}, kernel);
          while (run.Step(budget) == SearchState::Running) {}
          ASSERT_EQ(run.FoundAt(), 146) << kernel->Name << ", start " << start << ", budget " << budget
                                        << (direction == SearchDirection::Forward ? " forward" : " backward");
        }
}

TEST(SearchRun, ProgressCountsTheStartsExamined) {
  const Bytes bytes(1000, 0x00);
  const ExactBuffer buffer(bytes);
  for (const SearchDirection direction : {SearchDirection::Forward, SearchDirection::Backward}) {
    SearchRun run(buffer.Data(), buffer.Size, HexPatternOf("01 02"), {500, direction});
    EXPECT_EQ(run.Progress(), 0.0);
    EXPECT_EQ(run.Step(333), SearchState::Running);
    EXPECT_DOUBLE_EQ(run.Progress(), 333.0 / 999);
    EXPECT_EQ(run.Step(333), SearchState::Running); // across the wrap
    EXPECT_DOUBLE_EQ(run.Progress(), 666.0 / 999);
    EXPECT_EQ(run.Step(333), SearchState::NotFound);
    EXPECT_EQ(run.Progress(), 1.0);
  }
}
