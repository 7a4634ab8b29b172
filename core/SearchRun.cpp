/*
 * Splits the possible match starts into two segments around the start byte and hands each Step's
 * budget to the kernel, moving the segment's near end past whatever the kernel examined.
 */
#include "SearchRun.h"

#include <algorithm>
#include <utility>

SearchStart StartFor(FindCommand command, int64_t cursorByte) {
  switch (command) {
  case FindCommand::FromCursor: return {cursorByte, SearchDirection::Forward};
  case FindCommand::Next: return {cursorByte + 1, SearchDirection::Forward};
  case FindCommand::Previous: return {cursorByte - 1, SearchDirection::Backward};
  }
  // Reached only for a command value outside the enumeration.
  return {cursorByte, SearchDirection::Forward};
}

// Plan is built from the member Pattern, which is declared before it, so the plan points into the
// run's own copy.
SearchRun::SearchRun(const unsigned char* data, int64_t length, SearchPattern pattern, SearchStart start,
                     const ScanKernel* kernel)
    : Data(data), Pattern(std::move(pattern)), Plan(PlanFor(Pattern)), Kernel(kernel ? *kernel : BestScanKernel()),
      Direction(start.Direction) {
  const int64_t patternLength = Pattern.Length();
  // An empty pattern, or one longer than the document, leaves no starts. Example: length 100 and a
  // pattern of 4 give lastStart 96, so a forward run from 50 scans 50..96, then 0..49.
  const int64_t lastStart = patternLength == 0 ? -1 : length - patternLength;
  TotalStarts = std::max<int64_t>(lastStart + 1, 0);
  const int64_t s = start.StartByte;
  if (Direction == SearchDirection::Forward) {
    Segments[0] = {std::max<int64_t>(s, 0), lastStart};
    Segments[1] = {0, std::min(s - 1, lastStart)};
  } else {
    Segments[0] = {0, std::min(s, lastStart)};
    Segments[1] = {std::max<int64_t>(s + 1, 0), lastStart};
  }
  SkipFinishedSegments();
}

void SearchRun::SkipFinishedSegments() {
  while (SegmentIndex < 2 && Segments[SegmentIndex].IsEmpty())
    ++SegmentIndex;
  if (SegmentIndex == 2 && Current == SearchState::Running)
    Current = SearchState::NotFound;
}

SearchState SearchRun::Step(int64_t budgetBytes) {
  int64_t budget = std::max<int64_t>(budgetBytes, 1);
  int64_t workLeft = budget;
  while (Current == SearchState::Running && budget > 0) {
    Segment& segment = Segments[SegmentIndex];
    const int64_t count = std::min(budget, segment.Size());
    int64_t examined = 0;
    ScanStop stop;
    if (Direction == SearchDirection::Forward) {
      stop = Kernel.Forward(Plan, Data, segment.Low, segment.Low + count - 1, workLeft);
      // The match start counts as examined, so next moves one past it in the scan's direction.
      const int64_t next = stop.Found ? stop.Next + 1 : stop.Next;
      examined = next - segment.Low;
      segment.Low = next;
    } else {
      stop = Kernel.Backward(Plan, Data, segment.High - count + 1, segment.High, workLeft);
      const int64_t next = stop.Found ? stop.Next - 1 : stop.Next;
      examined = segment.High - next;
      segment.High = next;
    }
    Examined += examined;
    budget -= examined;
    if (stop.Found) {
      Match = stop.Next;
      Current = SearchState::Found;
      break;
    }
    SkipFinishedSegments();
    // workLeft spans the whole step, so near-matches in one segment also cut the next one short.
    if (workLeft <= 0)
      break;
  }
  return Current;
}

SearchState SearchRun::Finish() {
  // A step may end early when workLeft runs out, so this loops until the state leaves Running.
  while (Step(int64_t{1} << 40) == SearchState::Running) {}
  return Current;
}

double SearchRun::Progress() const {
  if (Current != SearchState::Running || TotalStarts == 0)
    return 1;
  return double(Examined) / double(TotalStarts);
}

int64_t FindMatch(const unsigned char* data, int64_t length, const SearchPattern& pattern, SearchStart start) {
  SearchRun run(data, length, pattern, start);
  return run.Finish() == SearchState::Found ? run.FoundAt() : -1;
}
