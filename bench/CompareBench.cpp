// kelvane_compare_bench: comparing a 1 GiB document with a 1 GiB reference,
// each figure beside memcmp over the same bytes in the same run: F6 from
// offset 0 and Shift+F6 from the last byte when only the last byte
// differs, and the count when every 1,000th byte differs. The document's
// gap stands open in its middle, as after an edit there, so the scans read
// both of its pieces. Then bookmarks: 2,000 digits typed in insert mode at
// offset 0 of a 1 MiB document with 10,000 marks after them, against the
// same keys with no marks; and F2 among a million marks against a scan. Times
// are of alternating rounds: the scans' each side's least (the same bytes
// read every round, at memory speed, which other tenants of a shared host
// slowed by up to half: memcmp itself from 116 to 148 ms between runs, F6
// 1.12x and 1.45x), the rest medians.
#include "Bookmarks.h"
#include "Compare.h"
#include "Comparison.h"
#include "KeyMap.h"
#include "NullView.h"
#include "PlainRead.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

constexpr int64_t GiB = int64_t{1} << 30;

ByteArray Filled(int64_t n) {
  ByteArray bytes;
  GrowBuffer(bytes, n);
  for (int64_t i = 0; i < n; i += 8) {
    const uint64_t word = uint64_t(i) * 0x9E3779B97F4A7C15u;
    std::memcpy(bytes.Data + i, &word, size_t(std::min<int64_t>(8, n - i)));
  }
  bytes.Length = int32_t(n);
  return bytes;
}

struct Follower : DocumentListener {
  Bookmarks Marks;
  void StepTaken(const HistoryEvent& event) override { Marks.Follow(event); }
};

double TimedKeys(bool withMarks) {
  BenchEditor b;
  b.Fill(1 << 20);
  Follower follower;
  if (withMarks) {
    for (int64_t i = 0; i < 10000; ++i)
      follower.Marks.Set(64 + i * 100);
    b.Ed.Doc().AddListener(&follower);
  }
  b.Nav.MoveToByte(0);
  b.Ed.Doc().ToggleInsertMode();
  b.Nav.KeyDown('A', false); // the gap goes to offset 0 before the timing
  b.Nav.KeyDown('A', false);
  const double start = NowNs();
  for (int i = 0; i < 2000; ++i) {
    b.Nav.MoveToByte(0);
    b.Nav.KeyDown('5', false);
  }
  const double elapsed = NowNs() - start;
  benchmark::DoNotOptimize(follower.Marks.Count());
  if (withMarks)
    b.Ed.Doc().RemoveListener(&follower);
  return elapsed;
}

} // namespace

int main() {
  // The document, its gap opened in the middle, and an equal reference.
  GapBuffer document(Filled(GiB));
  document.Reserve(1);
  const unsigned char x = 0;
  document.Insert(GiB / 2, &x, 1);
  document.Erase(GiB / 2, 1);
  ByteArray referenceBytes = Filled(GiB);
  referenceBytes.Data[GiB - 1] ^= 0xFF; // only the last byte differs
  unsigned char* reference = referenceBytes.Data;
  const Comparison comparison(std::move(referenceBytes));
  const auto [front, back] = document.Pieces(0, document.Length());

  // memcmp over the same two pieces against the reference: what reading
  // both at memory speed costs.
  const auto plainCompare = [&] {
    int result = std::memcmp(front.Data, reference, size_t(front.Length));
    result |= std::memcmp(back.Data, reference + front.Length, size_t(back.Length));
    benchmark::DoNotOptimize(result);
  };
  std::vector<double> next, previous, plain;
  for (int round = 0; round < 7; ++round) {
    double start = NowNs();
    plainCompare();
    plain.push_back(NowNs() - start);
    start = NowNs();
    const auto run = comparison.NextRun(document, 0);
    next.push_back(NowNs() - start);
    benchmark::DoNotOptimize(run);
    start = NowNs();
    const auto before = comparison.PreviousRun(document, GiB - 1);
    previous.push_back(NowNs() - start);
    benchmark::DoNotOptimize(before);
    if (!run || run->First != GiB - 1 || before) {
      std::fprintf(stderr, "the comparison found the wrong runs\n");
      return 1;
    }
  }
  PrintTimeRow("F6 from 0, 1 GiB, only the last byte differs", Least(next), "memcmp of 1 GiB", Least(plain), 1.25);
  PrintTimeRow("Shift+F6 from the last byte, 1 GiB", Least(previous), "memcmp of 1 GiB", Least(plain), 1.25);

  // Every 1,000th byte differs for the count; memcmp reads equal bytes.
  const auto flip = [&] {
    for (int64_t at = 0; at < GiB; at += 1000)
      reference[at] ^= 0x55;
  };
  reference[GiB - 1] ^= 0xFF;
  std::vector<double> counts, equal;
  for (int round = 0; round < 7; ++round) {
    double start = NowNs();
    plainCompare();
    equal.push_back(NowNs() - start);
    flip();
    start = NowNs();
    DifferenceCount count(comparison, document);
    while (!count.Step(int64_t{32} << 20)) {}
    counts.push_back(NowNs() - start);
    flip();
    if (count.Bytes() != (GiB + 999) / 1000) {
      std::fprintf(stderr, "the count is wrong: %lld\n", static_cast<long long>(count.Bytes()));
      return 1;
    }
  }
  PrintTimeRow("Count, 1 GiB, every 1,000th byte differs", Least(counts), "memcmp of 1 GiB", Least(equal), 2.0);

  std::vector<double> marked, bare;
  for (int round = 0; round < 9; ++round) {
    if (round % 2 == 0)
      marked.push_back(TimedKeys(true));
    bare.push_back(TimedKeys(false));
    if (round % 2 != 0)
      marked.push_back(TimedKeys(true));
  }
  PrintTimeRow("2,000 digits inserted at 0 before 10,000 bookmarks", Median(marked), "with none", Median(bare), 1.1);

  // F2 is a binary search: against a plain scan of the same offsets for the
  // next one, which is what a list without order would cost.
  Bookmarks many;
  std::vector<int64_t> offsets;
  for (int64_t i = 0; i < 1000000; ++i) {
    many.Set(i * 16);
    offsets.push_back(i * 16);
  }
  std::vector<double> searched, scanned;
  for (int round = 0; round < 7; ++round) {
    int64_t at = 0, found = 0;
    double start = NowNs();
    for (int i = 0; i < 1000; ++i)
      found += many.Next((at += 7919 * 16) % (16 << 20))->Offset;
    searched.push_back((NowNs() - start) / 1000);
    start = NowNs();
    for (int i = 0; i < 1000; ++i) {
      const int64_t from = (at += 7919 * 16) % (16 << 20);
      int64_t best = INT64_MAX;
      for (const int64_t offset : offsets) // unordered: every one is looked at
        if (offset > from && offset < best)
          best = offset;
      found += best;
    }
    scanned.push_back((NowNs() - start) / 1000);
    benchmark::DoNotOptimize(found);
  }
  PrintTimeRow("F2 among 1,000,000 bookmarks", Median(searched), "a scan of them", Median(scanned), 0.01);
  return 0;
}
