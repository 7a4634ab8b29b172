// The kernel for processors without a SIMD form. Where the first filter is
// an exact byte it jumps from one occurrence to the next with memchr and
// memrchr, which the C library writes in the processor's own vectors;
// otherwise it tries one start at a time.
#include "ScanLoop.h"

#include <string.h>

namespace {

// The start whose first filter byte is at byte, from a memchr hit.
int64_t StartOf(const ScanPlan& plan, const unsigned char* data, const void* byte) {
  return static_cast<const unsigned char*>(byte) - data - plan.FilterA;
}

bool SecondFilterPasses(const ScanPlan& plan, const unsigned char* at) {
  return (at[plan.FilterB] & plan.Masks[plan.FilterB]) == plan.Values[plan.FilterB];
}

ScanStop ScanForwardPortable(const ScanPlan& plan, const unsigned char* data, int64_t first, int64_t last,
                             int64_t& workLeft) {
  if (plan.Masks[plan.FilterA] != ExactByte)
    return ScanForwardOneByOne(plan, data, first, last, workLeft);
  const unsigned char value = plan.Values[plan.FilterA];
  for (int64_t start = first; start <= last;) {
    const void* hit = memchr(data + start + plan.FilterA, value, size_t(last - start + 1));
    if (!hit)
      break;
    const int64_t candidate = StartOf(plan, data, hit);
    start = candidate + 1;
    if (!SecondFilterPasses(plan, data + candidate))
      continue;
    if (MatchesAt(plan, data + candidate))
      return {true, candidate};
    workLeft -= plan.PatternLength;
    if (workLeft <= 0)
      return {false, candidate + 1};
  }
  return {false, last + 1};
}

ScanStop ScanBackwardPortable(const ScanPlan& plan, const unsigned char* data, int64_t first, int64_t last,
                              int64_t& workLeft) {
  if (plan.Masks[plan.FilterA] != ExactByte)
    return ScanBackwardOneByOne(plan, data, first, last, workLeft);
  const unsigned char value = plan.Values[plan.FilterA];
  for (int64_t end = last; end >= first;) {
    const void* hit = memrchr(data + first + plan.FilterA, value, size_t(end - first + 1));
    if (!hit)
      break;
    const int64_t candidate = StartOf(plan, data, hit);
    end = candidate - 1;
    if (!SecondFilterPasses(plan, data + candidate))
      continue;
    if (MatchesAt(plan, data + candidate))
      return {true, candidate};
    workLeft -= plan.PatternLength;
    if (workLeft <= 0)
      return {false, candidate - 1};
  }
  return {false, first - 1};
}

} // namespace

const ScanKernel PortableScanKernel{"portable", ScanForwardPortable, ScanBackwardPortable};
