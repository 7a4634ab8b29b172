#include "HitScan.h"

#include <algorithm>
#include <utility>

HitScan::HitScan(const unsigned char* data, int64_t length, SearchPattern pattern, const ScanKernel* kernel,
                 HitOverlap overlap)
    : Data(data), Pattern(std::move(pattern)), Plan(PlanFor(Pattern)), Kernel(kernel ? *kernel : BestScanKernel()),
      LastStart(Pattern.Length() == 0 ? -1 : length - Pattern.Length()),
      Stride(overlap == HitOverlap::Keep ? 1 : Pattern.Length()) {}

bool HitScan::Step(int64_t budgetBytes) {
  int64_t workLeft = std::max<int64_t>(budgetBytes, 1);
  while (!Done() && workLeft > 0) {
    // The kernel counts only full checks of the pattern against the budget;
    // the starts it passes are counted here, so that a slice stays bounded
    // in a document without near-matches too.
    const int64_t last = std::min(LastStart, Next + workLeft - 1);
    int64_t checks = workLeft;
    const ScanStop stop = Kernel.Forward(Plan, Data, Next, last, checks);
    workLeft -= std::max<int64_t>((stop.Found ? stop.Next + 1 : stop.Next) - Next, 1);
    workLeft = std::min(workLeft, checks);
    if (stop.Found) {
      Found.push_back(int32_t(stop.Next));
      Next = stop.Next + Stride;
    } else {
      Next = stop.Next;
    }
  }
  return Done();
}

double HitScan::Progress() const {
  if (Done() || LastStart < 0)
    return 1.0;
  return double(Next) / double(LastStart + 1);
}

std::vector<int32_t> FindAllHits(const unsigned char* data, int64_t length, const SearchPattern& pattern) {
  HitScan scan(data, length, pattern);
  scan.Finish();
  return scan.TakeHits();
}
