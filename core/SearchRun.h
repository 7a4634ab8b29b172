#pragma once
// One Find, run in slices: the window advances it a budget of bytes at a
// time between repaints, shows its progress and drops it to cancel. A match
// is never lost where one slice ends and the next begins, because slices
// divide the match starts, not the bytes a match covers. A run holds no
// global state: a worker thread may step it, one thread at a time.

#include "ScanKernel.h"
#include "SearchPattern.h"

#include <cstdint>

enum class SearchDirection { Forward, Backward };
enum class SearchState { Running, Found, NotFound };

// The three ways Find starts from the cursor: Enter in the dialog from the
// cursor's byte, F3 from the byte after it, Shift+F3 backward from the byte
// before it.
enum class FindCommand { FromCursor, Next, Previous };

struct SearchStart {
  int64_t StartByte = 0;
  SearchDirection Direction = SearchDirection::Forward;
};

SearchStart StartFor(FindCommand command, int64_t cursorByte);

class SearchRun {
public:
  // Looks in data[0, length) for pattern, beginning with a match that starts
  // at startByte and wrapping once: forward startByte, startByte + 1, ... up
  // to the last possible start, then 0 up to startByte - 1; backward
  // startByte down to 0, then the last possible start down to startByte + 1.
  // Every possible start is examined exactly once. A startByte outside the
  // document counts from its nearer end: past the last start, a forward run
  // starts over at 0 and a backward run at the last start; below 0 the
  // reverse. The bytes must not change while the run lives; the run keeps
  // its own copy of the pattern. An empty pattern finds nothing, one of
  // wildcards only matches at every start (the parsers refuse both).
  // kernel null: the fastest this processor runs.
  SearchRun(const unsigned char* data, int64_t length, SearchPattern pattern, SearchStart start,
            const ScanKernel* kernel = nullptr);
  SearchRun(const SearchRun&) = delete;
  SearchRun& operator=(const SearchRun&) = delete;

  // Examines at most budgetBytes starts, and checks the whole pattern at
  // near-matches for at most about budgetBytes bytes, so that the time a
  // step takes stays bounded by its budget; then reports where the run is.
  // A budget below 1 counts as 1. Steps after the end change nothing.
  SearchState Step(int64_t budgetBytes);
  // Steps until the run ends.
  SearchState Finish();

  SearchState State() const { return Current; }
  // The start of the match; only meaningful once State() is Found.
  int64_t FoundAt() const { return Match; }
  // The share of the starts examined, from 0 to 1; 1 once the run has ended.
  double Progress() const;

private:
  // Moves past segments with nothing left; NotFound after the last.
  void SkipFinishedSegments();

  // A stretch of starts examined in one direction; empty when Low > High.
  struct Segment {
    int64_t Low = 0;
    int64_t High = -1;
    bool IsEmpty() const { return Low > High; }
    int64_t Size() const { return IsEmpty() ? 0 : High - Low + 1; }
  };

  const unsigned char* Data;
  SearchPattern Pattern;
  ScanPlan Plan;
  const ScanKernel& Kernel;
  SearchDirection Direction;
  Segment Segments[2];
  int SegmentIndex = 0;
  int64_t TotalStarts = 0;
  int64_t Examined = 0;
  int64_t Match = -1;
  SearchState Current = SearchState::Running;
};

// Finds in one go: the start of the match, or -1 if there is none.
int64_t FindMatch(const unsigned char* data, int64_t length, const SearchPattern& pattern, SearchStart start);
