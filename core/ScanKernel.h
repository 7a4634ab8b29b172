#pragma once
// The inner loops of Find. Each looks through a range of match starts for the
// first (or, backward, the last) start where the pattern matches, testing
// two chosen pattern bytes at many starts at once and checking the whole
// pattern only where both agree.
//
// The loops come in a portable form and in SSE2 and AVX2 forms; the SIMD
// forms are built only on x86-64, and AVX2 is used only where the processor
// reports it.

#include "SearchPattern.h"

#include <cstdint>
#include <vector>

// A pattern prepared for the loops: plain pointers and numbers, so that the
// loops built for other instruction sets call no library code.
struct ScanPlan {
  const unsigned char* Values = nullptr; // PatternLength bytes each
  const unsigned char* Masks = nullptr;
  int64_t PatternLength = 0;
  // Pattern positions tested first at every start: never wildcards, the
  // rarest-looking bytes of the pattern, as far apart as rarity allows.
  int64_t FilterA = 0;
  int64_t FilterB = 0;
};

// Chooses the filter positions for pattern, which must hold at least one
// byte that is not a wildcard. The plan points into pattern.
ScanPlan PlanFor(const SearchPattern& pattern);

// Where a scan stopped. Found: Next is the match start. Otherwise Next is the
// first start not yet examined: last + 1 (forward) or first - 1 (backward)
// once the range is done, another start if the work ran out.
struct ScanStop {
  bool Found = false;
  int64_t Next = 0;
};

// Scans the starts first..last of data (first <= last; every byte of a match
// at last lies inside data). Each full check of the pattern at a start costs
// its length from workLeft; the scan stops after the check that uses the
// last of it, having always examined at least one start. That bounds the
// time of a scan in a document full of near-matches.
using ScanFunction = ScanStop (*)(const ScanPlan& plan, const unsigned char* data, int64_t first, int64_t last,
                                  int64_t& workLeft);

struct ScanKernel {
  const char* Name;
  ScanFunction Forward;
  ScanFunction Backward;
};

// The fastest kernel this processor runs.
const ScanKernel& BestScanKernel();
// Every kernel this processor runs, portable first; for tests and benchmarks.
std::vector<const ScanKernel*> UsableScanKernels();

// The kernels themselves, each defined in a file of its own.
extern const ScanKernel PortableScanKernel;
#if defined(__x86_64__)
extern const ScanKernel Sse2ScanKernel;
extern const ScanKernel Avx2ScanKernel;
#endif
