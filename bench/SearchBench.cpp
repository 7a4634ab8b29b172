// kelvane_search_bench: Find on 1 GiB of random bytes held as the editor
// holds a document (huge pages), each figure beside glibc memmem on the same
// buffer in the same run: a 4-byte pattern that is absent, the same with a
// wildcard, an 8-character UTF-16 text, and a match at the end of the first
// MiB against memmem over that MiB. The figures are medians of the CPU time
// per search; a few more figures show the kernels, the slicing and a
// document of UTF-16 Japanese text, where the filter bytes pass more often.
#include "Collector.h"
#include "Compare.h"
#include "HexPattern.h"
#include "PlainRead.h"
#include "SearchRun.h"
#include "TextPattern.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <map>

namespace {

constexpr size_t MiB = size_t{1} << 20, GiB = size_t{1} << 30;
constexpr int64_t StepBudget = 16 << 20; // a slice the window could take between repaints

unsigned char* Document = nullptr;
unsigned char* TextDocument = nullptr; // UTF-16 Japanese text, where filter bytes pass far more often

// Random bytes from xorshift64*, fast enough to fill a gigabyte in a moment.
void FillRandom(unsigned char* data, size_t size) {
  uint64_t state = 0x9E3779B97F4A7C15u;
  for (size_t at = 0; at + 8 <= size; at += 8) {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    const uint64_t word = state * 0x2545F4914F6CDD1Du;
    std::memcpy(data + at, &word, 8);
  }
}

// Repeats a paragraph of UTF-16LE Japanese text over the whole document.
void FillText(unsigned char* data, size_t size) {
  const std::vector<unsigned char> paragraph =
      EncodeTextPattern("検索の速さを測るための文章です。ファイルの中身は十六進数と文字で表示され、"
                        "カーソルの位置から前へも後ろへも探せます。Shift_JIS や EUC-JP の"
                        "ファイルも開けます。数字 0123456789 と ABC も混ぜておきます。\r\n",
                        TextEncoding::Utf16LE, false)
          .Pattern.Values;
  for (size_t at = 0; at < size; at += paragraph.size())
    std::memcpy(data + at, paragraph.data(), std::min(paragraph.size(), size - at));
}

SearchPattern Hex(const char* text) { return ParseHexPattern(text).Pattern; }
SearchPattern Text(const char* text, TextEncoding encoding, bool ignoreCase) {
  return EncodeTextPattern(text, encoding, ignoreCase).Pattern;
}

// Breaks every match of pattern in the document, so that a search reads it all.
void MakeAbsent(const SearchPattern& pattern) {
  for (;;) {
    const int64_t at = FindMatch(Document, int64_t(GiB), pattern, {0, SearchDirection::Forward});
    if (at < 0)
      return;
    for (int64_t i = 0; i < pattern.Length(); ++i)
      if (pattern.Masks[size_t(i)] != AnyByte)
        Document[at + i] = static_cast<unsigned char>(~pattern.Values[size_t(i)]);
  }
}

void SearchWith(benchmark::State& state, const SearchPattern& pattern, size_t size, SearchDirection direction,
                const ScanKernel* kernel, const unsigned char* document) {
  const int64_t start = direction == SearchDirection::Forward ? 0 : int64_t(size);
  int64_t found = 0;
  for (auto _ : state) {
    SearchRun run(document, int64_t(size), pattern, {start, direction}, kernel);
    while (run.Step(StepBudget) == SearchState::Running) {}
    found += run.State() == SearchState::Found ? run.FoundAt() : -1;
  }
  benchmark::DoNotOptimize(found);
}

void Memmem(benchmark::State& state, const SearchPattern& pattern, size_t size, const unsigned char* document) {
  const void* found = nullptr;
  for (auto _ : state) {
    found = memmem(document, size, pattern.Values.data(), pattern.Values.size());
    benchmark::DoNotOptimize(found);
  }
}

// The one-shot search, to show what slicing costs.
void FindInOneGo(benchmark::State& state, const SearchPattern& pattern) {
  int64_t found = 0;
  for (auto _ : state)
    found += FindMatch(Document, int64_t(GiB), pattern, {0, SearchDirection::Forward});
  benchmark::DoNotOptimize(found);
}

std::string Speed(double ns, size_t bytes) {
  char text[48];
  std::snprintf(text, sizeof text, "%s (%.1f GB/s)", Duration(ns).c_str(), double(bytes) / ns);
  return text;
}

// A speed at least minimum times memmem's on the same bytes.
void PrintSpeedRow(const std::string& figure, double ns, double memmemNs, size_t bytes, double minimum) {
  char target[32];
  std::snprintf(target, sizeof target, ">= %.2fx memmem", minimum);
  const double ratio = memmemNs / ns;
  PrintRow(figure, Speed(ns, bytes), "memmem " + Speed(memmemNs, bytes), Ratio(ratio) + " memmem's speed", target,
           ratio >= minimum);
}

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  Document = MapFresh(GiB, Pages::Huge);
  TextDocument = MapFresh(GiB, Pages::Huge);
  if (!Document || !TextDocument) {
    std::fprintf(stderr, "kelvane_search_bench: no memory for 2 GiB\n");
    return 1;
  }
  FillRandom(Document, GiB);
  FillText(TextDocument, GiB);

  const SearchPattern absent = Hex("A7 3C 91 5E");
  const SearchPattern wildcard = Hex("A7 ?? 91 5E");
  const SearchPattern utf16 = Text("十六進数エディタ", TextEncoding::Utf16LE, false);
  const SearchPattern folded = Text("Kelvane!", TextEncoding::Utf16LE, true);
  MakeAbsent(wildcard); // also breaks every match of the exact pattern
  MakeAbsent(utf16);
  MakeAbsent(folded);
  // The one match of the last figure ends on the last byte of the first MiB.
  const SearchPattern early = Hex("5E 91 3C A7");
  MakeAbsent(early);
  std::memcpy(Document + MiB - 4, early.Values.data(), 4);
  SearchPattern utf16Exact = utf16;                                          // memmem's needle for the folded text:
  utf16Exact.Values = Text("Kelvane!", TextEncoding::Utf16LE, false).Values; // its exact bytes

  const auto forward = SearchDirection::Forward, backward = SearchDirection::Backward;
  auto add = [](const std::string& name, auto function, auto... arguments) {
    benchmark::RegisterBenchmark(name.c_str(), function, arguments...)->Unit(benchmark::kMillisecond);
  };
  add("Absent4", SearchWith, absent, GiB, forward, nullptr, Document);
  add("Absent4/memmem", Memmem, absent, GiB, Document);
  add("Wildcard4", SearchWith, wildcard, GiB, forward, nullptr, Document);
  add("Utf16", SearchWith, utf16, GiB, forward, nullptr, Document);
  add("Utf16/memmem", Memmem, utf16, GiB, Document);
  add("Utf16Folded", SearchWith, folded, GiB, forward, nullptr, Document);
  add("Utf16Folded/memmem", Memmem, utf16Exact, GiB, Document);
  add("FirstMiB", SearchWith, early, GiB, forward, nullptr, Document);
  add("FirstMiB/memmem", Memmem, early, MiB, Document);
  add("Utf16InText", SearchWith, utf16, GiB, forward, nullptr, TextDocument);
  add("Utf16InText/memmem", Memmem, utf16, GiB, TextDocument);
  add("Absent4/backward", SearchWith, absent, GiB, backward, nullptr, Document);
  add("Absent4/one go", FindInOneGo, absent);
  const std::vector<const ScanKernel*> kernels = UsableScanKernels();
  for (const ScanKernel* kernel : kernels)
    add(std::string("Absent4/") + kernel->Name, SearchWith, absent, GiB, forward, kernel, Document);

  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  const double memmemNs = collector.Ns("Absent4/memmem");
  PrintSpeedRow("Find 4 bytes, absent from 1 GiB", collector.Ns("Absent4"), memmemNs, GiB, 0.8);
  PrintSpeedRow("Find 4 bytes with one ??, absent from 1 GiB", collector.Ns("Wildcard4"), memmemNs, GiB, 0.5);
  PrintSpeedRow("Find UTF-16 text of 8 characters in 1 GiB", collector.Ns("Utf16"), collector.Ns("Utf16/memmem"), GiB,
                0.8);
  PrintTimeRow("Find a match at the end of the first MiB of 1 GiB", collector.Ns("FirstMiB"), "memmem over 1 MiB",
               collector.Ns("FirstMiB/memmem"), 1.0);
  auto info = [&](const std::string& figure, const std::string& name, double baselineNs, const std::string& baseline) {
    const double ns = collector.Ns(name);
    if (!std::isnan(ns))
      PrintInfoRow(figure, Speed(ns, GiB), baseline + " " + Speed(baselineNs, GiB),
                   Ratio(baselineNs / ns) + " its speed");
  };
  info("Find UTF-16 ASCII text ignoring case", "Utf16Folded", collector.Ns("Utf16Folded/memmem"), "memmem, exact case");
  info("Find UTF-16 text of 8 characters in UTF-16 text", "Utf16InText", collector.Ns("Utf16InText/memmem"), "memmem");
  info("Find 4 bytes backward", "Absent4/backward", memmemNs, "memmem forward");
  info("Find 4 bytes in one go, unsliced", "Absent4/one go", memmemNs, "memmem");
  for (const ScanKernel* kernel : kernels)
    info(std::string("Find 4 bytes, ") + kernel->Name + " kernel", std::string("Absent4/") + kernel->Name, memmemNs,
         "memmem");
  munmap(Document, GiB);
  munmap(TextDocument, GiB);
  return 0;
}
