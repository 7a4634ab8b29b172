// kelvane_tools_bench: the tools on a range at 1 GiB, each beside a baseline
// measured in the same run. Every checksum and hash through the tool against
// the library called plainly over the same bytes (zlib's crc32/adler32 in
// one loop, one EVP digest), and all eight in one pass against the sum of
// the eight alone; Find all with a million hits against Find's scan of the
// same gigabyte with one hit, and the memory each hit takes; Fill against a
// memset plus the copy of the old bytes an undo needs; the histogram and
// entropy strip against a plain counting loop. Times are medians of
// alternating rounds (the hashes: least times of 5 rounds unless the first
// argument says; Find all: least times of 5).
// The hashes are timed in the CPU time of the thread that runs them: both
// sides run on this thread, and on a shared machine their wall times swing
// by half between neighbouring rounds, more than the limit they are held to.
// Even so, one library routine's CPU time over the same gigabyte differed
// by a tenth between the two sides' medians, a different row each run (the
// neighbours on the host's cores): each side's least time is compared, the
// time the same work takes when nothing gets in its way.
#include "ByteStatistics.h"
#include "Compare.h"
#include "HitScan.h"
#include "NullView.h"
#include "PlainRead.h"
#include "RangeHashes.h"
#include "SearchRun.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int64_t GiB = int64_t{1} << 30;

void FillRandom(unsigned char* data, int64_t size) {
  uint64_t state = 0x9E3779B97F4A7C15u;
  for (int64_t at = 0; at + 8 <= size; at += 8) {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    const uint64_t word = state * 0x2545F4914F6CDD1Du;
    std::memcpy(data + at, &word, 8);
  }
}

template <class F> double Timed(F&& f) {
  const double start = NowNs();
  f();
  return NowNs() - start;
}

template <class F> double CpuTimed(F&& f) {
  const double start = ThreadCpuNs();
  f();
  return ThreadCpuNs() - start;
}

// The library alone: one call over all of it where the call takes it, else
// the largest pieces it takes.
double PlainHash(HashKind kind, const unsigned char* data, int64_t n) {
  volatile unsigned long sink = 0;
  return CpuTimed([&] {
    if (kind == HashKind::Crc32 || kind == HashKind::Adler32) {
      unsigned long value = kind == HashKind::Crc32 ? crc32(0, nullptr, 0) : adler32(0, nullptr, 0);
      for (int64_t at = 0; at < n; at += int64_t{1} << 30) {
        const uInt length = uInt(std::min<int64_t>(n - at, int64_t{1} << 30));
        value = kind == HashKind::Crc32 ? crc32(value, data + at, length) : adler32(value, data + at, length);
      }
      sink = value;
      return;
    }
    static const EVP_MD* const digests[] = {EVP_md5(),    EVP_sha1(),     EVP_sha256(),
                                            EVP_sha512(), EVP_sha3_256(), EVP_blake2b512()};
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    EVP_DigestInit_ex(md, digests[int(kind) - int(HashKind::Md5)], nullptr);
    EVP_DigestUpdate(md, data, size_t(n));
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_DigestFinal_ex(md, out, &length);
    EVP_MD_CTX_free(md);
    sink = out[0];
  });
}

double ToolHash(unsigned kinds, const unsigned char* data, int64_t n) {
  return CpuTimed([&] {
    WorkControl control;
    const std::optional<HashValues> values = HashPieces({{data, n}}, control, kinds);
    if (!values || (*values)[0].size() > 100)
      std::abort();
  });
}

void Hashes(const unsigned char* data, int rounds) {
  // Rounds alternate the contenders, and which of them goes first, so that
  // a busy moment of the machine falls on both alike.
  std::vector<double> plains[HashKindCount], tools[HashKindCount], alls;
  for (int round = 0; round < rounds; ++round) {
    for (int k = 0; k < HashKindCount; ++k) {
      if (round % 2 == 0)
        plains[k].push_back(PlainHash(HashKind(k), data, GiB));
      tools[k].push_back(ToolHash(1u << k, data, GiB));
      if (round % 2 != 0)
        plains[k].push_back(PlainHash(HashKind(k), data, GiB));
    }
    alls.push_back(ToolHash((1u << HashKindCount) - 1, data, GiB));
  }
  double alone = 0;
  for (int k = 0; k < HashKindCount; ++k) {
    alone += Least(tools[k]);
    // At least 0.9 of the library's speed: at most 1/0.9 of its time.
    PrintTimeRow(std::string(HashName(HashKind(k))) + " of 1 GiB", Least(tools[k]), "the library alone",
                 Least(plains[k]), 1 / 0.9);
  }
  // One pass does the eight algorithms' work and reads the bytes once; the
  // eight alone do the same work and read them eight times, which costs
  // nothing the hashing's own pace does not hide. The two are equal, and a
  // limit of exactly the sum would fail on half the runs: two identical
  // library calls measured up to 1.05x apart (least times) in one run.
  PrintTimeRow("All eight in one pass, 1 GiB", Least(alls), "the eight alone, summed", alone, 1.05);
}

// A 4-byte pattern at every 1,024th byte of random bytes, none elsewhere;
// Find's figure looks for another pattern that stands only at the end.
void FindAll(unsigned char* data) {
  SearchPattern many, one;
  for (unsigned char b : {0x4B, 0x65, 0x6C, 0x76})
    many.Add(b, ExactByte);
  for (unsigned char b : {0x76, 0x6C, 0x65, 0x4B})
    one.Add(b, ExactByte);
  for (const SearchPattern* pattern : {&many, &one})
    for (int64_t at = FindMatch(data, GiB, *pattern, {0, SearchDirection::Forward}); at >= 0;
         at = FindMatch(data, GiB, *pattern, {at, SearchDirection::Forward}))
      data[at] ^= 0xFF;
  constexpr int64_t Hits = 1000000;
  for (int64_t i = 0; i < Hits; ++i)
    std::memcpy(data + i * 1024 + 100, many.Values.data(), 4);
  std::memcpy(data + GiB - 4, one.Values.data(), 4);
  // CPU time of the thread, least of 5 rounds a side, as for the hashes:
  // both sides are one scan of the same gigabyte, yet Find's own median of
  // three swung from 125 ms to 201 ms between runs of this bench.
  std::vector<double> alls, finds;
  size_t memory = 0, count = 0;
  for (int round = 0; round < 5; ++round) {
    alls.push_back(CpuTimed([&] {
      // As the window runs it: slices of 16 MiB, the list taking each
      // slice's new hits as they come.
      HitScan scan(data, GiB, many, nullptr, HitOverlap::Keep);
      std::vector<int32_t> listed;
      while (!scan.Step(int64_t{16} << 20))
        listed.insert(listed.end(), scan.Hits().begin() + int64_t(listed.size()), scan.Hits().end());
      listed.insert(listed.end(), scan.Hits().begin() + int64_t(listed.size()), scan.Hits().end());
      count = listed.size();
      memory = (scan.Hits().capacity() + listed.capacity()) * sizeof(int32_t);
    }));
    finds.push_back(CpuTimed([&] {
      SearchRun run(data, GiB, one, {0, SearchDirection::Forward});
      while (run.Step(int64_t{16} << 20) == SearchState::Running) {}
      if (run.FoundAt() != GiB - 4)
        std::abort();
    }));
  }
  if (count != size_t(Hits))
    std::abort();
  PrintTimeRow("Find all, 1 GiB, 1,000,000 hits", Least(alls), "Find, 1 GiB, one hit", Least(finds), 1.5);
  char perHit[32];
  std::snprintf(perHit, sizeof perHit, "%.1f B", double(memory) / double(count));
  PrintRow("Find all: memory a hit, at its peak (the scan's list and the window's)", perHit, "-", "-", "<= 64 B",
           double(memory) / double(count) <= 64);
}

// Fill all of 1 GiB with a 3-byte pattern through the editor, one undo step.
void Fill() {
  std::vector<double> fills, plains;
  const unsigned char pattern[] = {0xDE, 0xAD, 0xBE};
  for (int round = 0; round < 5; ++round) {
    {
      BenchEditor b;
      b.Fill(int32_t(GiB));
      b.Nav.SelectAll();
      PrimeMemory(size_t(2 * GiB)); // the two copies the history keeps
      fills.push_back(Timed([&] { b.Ed.Doc().FillSelection(pattern, 3); }));
    }
    {
      const auto document = std::make_unique_for_overwrite<unsigned char[]>(size_t(GiB));
      FillRandom(document.get(), GiB);
      PrimeMemory(size_t(GiB));
      plains.push_back(Timed([&] {
        ByteBlock old(document.get(), size_t(GiB)); // the undo record
        std::memset(document.get(), 0xDE, size_t(GiB));
        if (old.data()[5] == document[5] + 1)
          std::abort();
      }));
    }
  }
  PrintTimeRow("Fill 1 GiB with a 3-byte pattern", Median(fills), "memset + the undo copy", Median(plains), 1.5);
}

void Statistics(const unsigned char* data) {
  std::vector<double> stats, counts;
  for (int round = 0; round < 3; ++round) {
    stats.push_back(Timed([&] {
      WorkControl control;
      if (!ComputeStatistics({data, GiB / 3}, {data + GiB / 3, GiB - GiB / 3}, 0, GiB, 2048, control))
        std::abort();
    }));
    counts.push_back(Timed([&] {
      uint64_t table[256] = {};
      for (int64_t i = 0; i < GiB; ++i)
        ++table[data[i]];
      if (table[0] == uint64_t(GiB) + 1)
        std::abort();
    }));
  }
  PrintTimeRow("Histogram + entropy strip, 1 GiB", Median(stats), "a plain counting loop", Median(counts), 2.0);
}

} // namespace

int main(int argc, char** argv) {
  const int hashRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  auto data = std::make_unique_for_overwrite<unsigned char[]>(size_t(GiB));
  FillRandom(data.get(), GiB);
  // "kelvane_tools_bench ROUNDS hashes", "... findall" or "... fill": those rows alone.
  if (argc > 2 && std::strcmp(argv[2], "hashes") == 0) {
    Hashes(data.get(), hashRounds);
    return 0;
  }
  if (argc > 2 && std::strcmp(argv[2], "findall") == 0) {
    FindAll(data.get());
    return 0;
  }
  if (argc > 2 && std::strcmp(argv[2], "fill") == 0) {
    data.reset();
    Fill();
    return 0;
  }
  Statistics(data.get());
  Hashes(data.get(), hashRounds);
  FindAll(data.get());
  data.reset();
  Fill();
}
