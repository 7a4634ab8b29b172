// The search engine against a naive twin: random documents from a small
// alphabet (so that matches and near-matches abound), random patterns with
// wildcards and either-case letters, random starts in and around the
// document, both directions, every kernel and small random budgets.
#include "SearchHelpers.h"
#include "SearchRun.h"

#include <algorithm>
#include <random>

namespace {

// The first start in the order the search visits them, one byte at a time.
int64_t NaiveFind(const Bytes& bytes, const SearchPattern& pattern, SearchStart start) {
  const int64_t length = int64_t(bytes.size()), lastStart = length - pattern.Length();
  if (pattern.Length() == 0 || lastStart < 0)
    return -1;
  const int64_t count = lastStart + 1;
  const bool forward = start.Direction == SearchDirection::Forward;
  const int64_t from =
      forward ? std::clamp<int64_t>(start.StartByte, 0, count) : std::clamp<int64_t>(start.StartByte, -1, lastStart);
  for (int64_t i = 0; i < count; ++i) {
    const int64_t at = forward ? (from + i) % count : ((from - i) % count + count) % count;
    if (pattern.MatchesAt(bytes.data() + at))
      return at;
  }
  return -1;
}

} // namespace

TEST(RandomizedSearch, AgreesWithANaiveSearch) {
  const uint32_t seed = 20240611;
  std::mt19937 random(seed);
  auto below = [&](int64_t n) { return int64_t(random() % uint64_t(n)); };
  // Two-byte alphabets make near-matches dense: every start passes the
  // filters and the full check decides.
  const std::vector<Bytes> alphabets = {
      {0x00, 0x00, 0x41, 0x61, 0x42, 0x62, 0x01, 0x21, 0xFF, 0xC1}, {0x41, 0x61}, {0x00, 0x01}};
  const std::vector<const ScanKernel*> kernels = UsableScanKernels();

  for (int round = 0; round < 10000; ++round) {
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", round " << round);
    const Bytes& alphabet = alphabets[size_t(below(int64_t(alphabets.size())))];
    auto symbol = [&] { return alphabet[size_t(below(int64_t(alphabet.size())))]; };
    Bytes bytes(size_t(below(4) == 0 ? below(1200) : below(150)));
    for (unsigned char& b : bytes)
      b = below(8) == 0 ? static_cast<unsigned char>(random()) : symbol();

    // Half the patterns are copied from the document, so that they match,
    // and half of those then have one byte changed, so that they nearly do.
    const int64_t patternLength = 1 + below(below(5) == 0 ? 40 : 12);
    const bool copied = below(2) == 0 && int64_t(bytes.size()) >= patternLength;
    const int64_t copyAt = copied ? below(int64_t(bytes.size()) - patternLength + 1) : 0;
    const int64_t changed = copied && below(2) == 0 ? below(patternLength) : -1;
    SearchPattern pattern;
    for (int64_t i = 0; i < patternLength; ++i) {
      const unsigned char b = copied && i != changed ? bytes[size_t(copyAt + i)] : symbol();
      const bool isLetter = (b | 0x20) >= 'a' && (b | 0x20) <= 'z';
      if (below(6) == 0)
        pattern.Add(0, AnyByte);
      else
        pattern.Add(b, isLetter && below(2) == 0 ? EitherCase : ExactByte);
    }
    if (std::all_of(pattern.Masks.begin(), pattern.Masks.end(), [](unsigned char m) { return m == AnyByte; }))
      continue; // refused before any search
    const SearchStart start{below(int64_t(bytes.size()) + 7) - 3,
                            below(2) == 0 ? SearchDirection::Forward : SearchDirection::Backward};
    const int64_t expected = NaiveFind(bytes, pattern, start);

    const ExactBuffer buffer(bytes);
    for (const ScanKernel* kernel : kernels) {
      const int64_t budget = below(3) == 0 ? int64_t{1} << 30 : 1 + below(200);
      SearchRun run(buffer.Data(), buffer.Size, pattern, start, kernel);
      while (run.Step(budget) == SearchState::Running) {}
      const int64_t found = run.State() == SearchState::Found ? run.FoundAt() : -1;
      ASSERT_EQ(found, expected) << kernel->Name << ", budget " << budget << ", start " << start.StartByte
                                 << (start.Direction == SearchDirection::Forward ? " forward" : " backward")
                                 << "\n  pattern " << HexOf(pattern.Values) << " / " << HexOf(pattern.Masks)
                                 << "\n  bytes " << HexOf(bytes);
    }
  }
}
