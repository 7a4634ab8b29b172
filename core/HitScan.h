#pragma once
// Replace All's scan: every match from the first byte to the last, left to
// right without overlap (after a match the scan goes on after its last
// byte), collected in slices so that the window can show progress and
// cancel between them. Nothing changes while it runs: the matches become one
// change only once the scan has ended, so a cancel leaves the bytes as they
// were.

#include "ScanKernel.h"
#include "SearchPattern.h"

#include <cstdint>
#include <vector>

// Replace All skips the bytes of a match; Find all keeps every start that
// matches, overlapping ones too, as Find next steps from hit to hit.
enum class HitOverlap { Skip, Keep };

class HitScan {
public:
  // The bytes must not change while the scan lives; it keeps its own copy
  // of the pattern. kernel null: the fastest this processor runs.
  HitScan(const unsigned char* data, int64_t length, SearchPattern pattern, const ScanKernel* kernel = nullptr,
          HitOverlap overlap = HitOverlap::Skip);
  HitScan(const HitScan&) = delete;
  HitScan& operator=(const HitScan&) = delete;

  // Examines about budgetBytes starts (at least one); true once the scan has
  // reached the end. Steps after the end change nothing.
  bool Step(int64_t budgetBytes);
  void Finish() {
    while (!Step(INT64_MAX / 4)) {}
  }
  bool Done() const { return Next > LastStart; }
  // The share of the document examined, from 0 to 1.
  double Progress() const;
  // Where every match found so far starts, ascending. Throws std::bad_alloc
  // from Step when the list finds no memory.
  const std::vector<int32_t>& Hits() const { return Found; }
  std::vector<int32_t> TakeHits() { return std::move(Found); }
  int64_t PatternLength() const { return Pattern.Length(); }

private:
  const unsigned char* Data;
  SearchPattern Pattern;
  ScanPlan Plan;
  const ScanKernel& Kernel;
  int64_t LastStart;
  int64_t Stride;   // from a match to the next start examined
  int64_t Next = 0; // the first start not yet examined
  std::vector<int32_t> Found;
};

// Every match in one go.
std::vector<int32_t> FindAllHits(const unsigned char* data, int64_t length, const SearchPattern& pattern);
