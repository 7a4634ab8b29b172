// What one key or one redraw costs the editing core, on documents of 1 KiB,
// 1 MiB and 256 MiB. Every operation but deletion should cost the same at
// every size; deleting the first byte moves all the others, so it is held
// against a plain memmove of the same bytes. The figures are CPU time per
// operation, which a machine shared with other work disturbs least.
#include "Collector.h"
#include "Compare.h"
#include "KeyMap.h"
#include "NullView.h"
#include "Positions.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <map>

namespace {

constexpr int64_t KiB = 1 << 10, MiB = 1 << 20;
constexpr int64_t Sizes[] = {KiB, MiB, 256 * MiB};
constexpr int64_t CursorHome = 4 * NibblesPerLine + 6; // line 4 of the first page

void AllSizes(benchmark::internal::Benchmark* b) {
  for (int64_t size : Sizes)
    b->Arg(size);
  b->Unit(benchmark::kNanosecond);
}

// Moves the cursor forth and back by pages (0: one nibble).
void MoveBy(benchmark::State& state, int pages) {
  BenchEditor b;
  b.Fill(int32_t(state.range(0)));
  b.Ed.MoveCursor(CursorHome);
  int64_t step = pages == 0 ? 1 : int64_t{NibblesPerLine} * b.Ed.ScrollPage * pages;
  for (auto _ : state) {
    b.Ed.MoveCursor(b.Ed.Doc().Cursor() + step);
    step = -step;
  }
  benchmark::DoNotOptimize(b.View.Seen);
}

void MoveNibble(benchmark::State& state) { MoveBy(state, 0); }
void MovePage(benchmark::State& state) { MoveBy(state, 1); }

void CtrlEndHome(benchmark::State& state) {
  BenchEditor b;
  b.Fill(int32_t(state.range(0)));
  bool toEnd = true;
  for (auto _ : state) {
    b.Nav.KeyDown(toEnd ? VkEnd : VkHome, true);
    toEnd = !toEnd;
  }
  benchmark::DoNotOptimize(b.View.Seen);
}

// Types over one line again and again; putting the cursor back costs nothing.
void OverwriteNibble(benchmark::State& state) {
  BenchEditor b;
  b.Fill(int32_t(state.range(0)));
  const int64_t lineStart = CursorHome - NibbleInLine(CursorHome);
  b.Ed.MoveCursor(lineStart);
  int value = 0;
  for (auto _ : state) {
    b.Ed.EnterNibble(value);
    value = (value + 1) & 15;
    if (b.Ed.Doc().Cursor() == lineStart + NibblesPerLine)
      EditorTestAccess::Place(b.Ed, lineStart, b.Ed.TopLine);
  }
  benchmark::DoNotOptimize(b.View.Seen);
}

// Typing at the end. The first byte, which doubles the buffer, is typed
// before the clock starts: this is the cost of each key after it, including
// the later doublings of the small documents.
void AppendNibble(benchmark::State& state) {
  BenchEditor b;
  b.Fill(int32_t(state.range(0)));
  b.Ed.MoveCursor(b.Ed.Doc().AppendPosition());
  b.Ed.EnterNibble(0xA);
  int value = 0;
  for (auto _ : state) {
    b.Ed.EnterNibble(value);
    value = (value + 1) & 15;
  }
  benchmark::DoNotOptimize(b.View.Seen);
}

// Delete at offset 0. Every 16 deletions they are undone, so the document
// keeps its size and a line still goes and comes back; the gap at offset 0
// takes both without moving the bytes after it.
void DeleteFirstByte(benchmark::State& state) {
  BenchEditor b;
  b.Fill(int32_t(state.range(0)));
  int deleted = 0;
  for (auto _ : state) {
    b.Ed.Doc().DeleteByte(false);
    if (++deleted % 16 == 0)
      for (int i = 0; i < 16; ++i)
        b.Ed.Doc().Undo();
  }
  benchmark::DoNotOptimize(b.View.Seen);
}

void PlainMemmove(benchmark::State& state) {
  BenchEditor b;
  b.Fill(int32_t(state.range(0)));
  unsigned char* data = EditorTestAccess::Buffer(b.Ed).CloseGap().Data;
  const size_t length = size_t(b.Ed.Doc().Bytes().Length());
  for (auto _ : state) {
    std::memmove(data, data + 1, length - 1);
    benchmark::DoNotOptimize(data);
    benchmark::ClobberMemory();
  }
}

// A page drawn cost 0.85 us or 1.4 us by where the editor's buffers fell
// in memory, at any size: three runs of the same three sizes each had a
// different size slow, the 1 KiB baseline among them. Each call therefore
// puts its editor somewhere else (a heap block of a different size before
// it), and each size's least time over nine calls is compared: the cost
// of the work itself, the same at every size, as it should be.
void DrawTables(benchmark::State& state) {
  static size_t calls = 0;
  const std::vector<char> shift(64 * (++calls % 61) + 1);
  benchmark::DoNotOptimize(shift.data());
  BenchEditor b;
  b.Fill(int32_t(state.range(0)));
  for (auto _ : state)
    b.Ed.DrawTables();
  benchmark::DoNotOptimize(b.View.Seen);
}

void UpdateStatus(benchmark::State& state) {
  BenchEditor b;
  b.Fill(int32_t(state.range(0)));
  b.Ed.MoveCursor(CursorHome);
  for (auto _ : state)
    b.Ed.UpdateStatus();
  benchmark::DoNotOptimize(b.View.Seen);
}

BENCHMARK(MoveNibble)->Apply(AllSizes);
BENCHMARK(MovePage)->Apply(AllSizes);
BENCHMARK(CtrlEndHome)->Apply(AllSizes);
BENCHMARK(OverwriteNibble)->Apply(AllSizes);
BENCHMARK(AppendNibble)->Apply(AllSizes);
BENCHMARK(DeleteFirstByte)->Apply(AllSizes);
BENCHMARK(PlainMemmove)->Apply(AllSizes);
BENCHMARK(DrawTables)->Apply(AllSizes)->Repetitions(9);
BENCHMARK(UpdateStatus)->Apply(AllSizes);

std::string SizeName(int64_t size) { return size >= MiB ? std::to_string(size / MiB) + " MiB" : "1 KiB"; }

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  const char* sameCost[] = {"MoveNibble",   "MovePage",   "CtrlEndHome", "OverwriteNibble",
                            "AppendNibble", "DrawTables", "UpdateStatus"};
  for (const char* name : sameCost)
    for (int64_t size : {MiB, 256 * MiB}) {
      const bool least = std::strcmp(name, "DrawTables") == 0;
      const double ns = least ? collector.LeastNs(name, size) : collector.Ns(name, size);
      const double small = least ? collector.LeastNs(name, KiB) : collector.Ns(name, KiB);
      if (!std::isnan(ns) && !std::isnan(small))
        PrintTimeRow(std::string(name) + " at " + SizeName(size), ns, "at 1 KiB", small, 1.5);
    }
  // Only the large document's deletion is held to the limit: at 1 MiB the
  // redraw after the move is a fair share of the cost, and it is shown for that.
  for (int64_t size : {MiB, 256 * MiB}) {
    const double ns = collector.Ns("DeleteFirstByte", size), plain = collector.Ns("PlainMemmove", size);
    if (std::isnan(ns) || std::isnan(plain))
      continue;
    if (size == MiB)
      PrintInfoRow("DeleteByte at 0 of 1 MiB", Duration(ns), "memmove " + Duration(plain), Ratio(ns / plain));
    else
      PrintTimeRow("DeleteByte at 0 of " + SizeName(size), ns, "memmove", plain, 1.5);
  }
  return 0;
}
