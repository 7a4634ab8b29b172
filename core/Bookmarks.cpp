// Bookmarks that follow their bytes through every step.
#include "Bookmarks.h"

#include <algorithm>
#include <iterator>

namespace {

// Compares stored offsets, so it is only right after Settle, when every stored offset is the real
// one.
auto ByOffset = [](const Bookmark& mark, int64_t offset) { return mark.Offset < offset; };

} // namespace

// Binary search over the real offsets, which ascend across the split, so lookups need not settle
// anything.
size_t Bookmarks::FirstFrom(int64_t offset) const {
  size_t low = 0, high = Marks.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (Real(middle) < offset)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

// Marks passed going right get Owed added and become settled; marks passed going left lose it and
// become owed. For example, with Owed 3, Split 1 and index 3, marks 1 and 2 each gain 3. Once the
// split reaches the end nothing is owed, so Owed returns to 0 and later moves cost nothing.
void Bookmarks::MoveSplit(size_t index) const {
  if (Owed == 0) {
    Split = index;
    return;
  }
  for (; Split < index; ++Split)
    Marks[Split].Offset += Owed;
  for (; Split > index; --Split)
    Marks[Split - 1].Offset -= Owed;
  if (Split == Marks.size())
    Owed = 0;
}

bool Bookmarks::Has(int64_t offset) const {
  const size_t at = FirstFrom(offset);
  return at < Marks.size() && Real(at) == offset;
}

bool Bookmarks::Toggle(int64_t offset) {
  Settle();
  const auto at = std::lower_bound(Marks.begin(), Marks.end(), offset, ByOffset);
  if (at != Marks.end() && at->Offset == offset) {
    Marks.erase(at);
    return false;
  }
  Marks.insert(at, Bookmark{offset, {}});
  return true;
}

void Bookmarks::Set(int64_t offset, std::string name) {
  Settle();
  const auto at = std::lower_bound(Marks.begin(), Marks.end(), offset, ByOffset);
  if (at != Marks.end() && at->Offset == offset)
    at->Name = std::move(name);
  else
    Marks.insert(at, Bookmark{offset, std::move(name)});
}

void Bookmarks::Remove(int64_t offset) {
  Settle();
  const auto at = std::lower_bound(Marks.begin(), Marks.end(), offset, ByOffset);
  if (at != Marks.end() && at->Offset == offset)
    Marks.erase(at);
}

void Bookmarks::Rename(int64_t offset, std::string name) {
  Settle();
  const auto at = std::lower_bound(Marks.begin(), Marks.end(), offset, ByOffset);
  if (at != Marks.end() && at->Offset == offset)
    at->Name = std::move(name);
}

void Bookmarks::Clear() {
  Marks.clear();
  Split = 0;
  Owed = 0;
  TakenBy.clear();
}

std::optional<Bookmarks::Stop> Bookmarks::Next(int64_t byte) const {
  if (Marks.empty())
    return std::nullopt;
  // byte + 1 would overflow at INT64_MAX, and no mark can lie after it, so the search wraps to the
  // first mark.
  const size_t after = byte == INT64_MAX ? Marks.size() : FirstFrom(byte + 1);
  if (after == Marks.size())
    return Stop{Real(0), true};
  return Stop{Real(after), false};
}

std::optional<Bookmarks::Stop> Bookmarks::Previous(int64_t byte) const {
  if (Marks.empty())
    return std::nullopt;
  const size_t at = FirstFrom(byte);
  // No mark lies before byte, so the search wraps to the last one.
  if (at == 0)
    return Stop{Real(Marks.size() - 1), true};
  return Stop{Real(at - 1), false};
}

void Bookmarks::OnPage(int64_t first, int64_t count, std::vector<int>& out) const {
  out.clear();
  for (size_t at = FirstFrom(first); at < Marks.size() && Real(at) < first + count; ++at)
    out.push_back(int(Real(at) - first));
}

int64_t Bookmarks::DropFrom(int64_t length) {
  Settle();
  const auto at = std::lower_bound(Marks.begin(), Marks.end(), length, ByOffset);
  const int64_t dropped = std::distance(at, Marks.end());
  Marks.erase(at, Marks.end());
  return dropped;
}

void Bookmarks::ForgetSteps() {
  TakenBy.clear();
  Done = 0;
}

void Bookmarks::ShiftOnePlace(const Place& place, std::vector<Bookmark>& dropped) {
  // After this, the marks before Split hold real offsets, and every mark from Split on lies at or
  // after place.Offset.
  MoveSplit(FirstFrom(place.Offset));
  // The marks inside the place: overwritten bytes keep theirs, which then
  // stay where they are; the removed bytes' marks go.
  const int64_t kept = std::min(place.Removed, place.Inserted);
  // These are the overwritten bytes' marks. Settling them and moving the split past them keeps the
  // new shift off them.
  while (Split < Marks.size() && Real(Split) < place.Offset + kept)
    Marks[Split++].Offset += Owed;
  size_t end = Split;
  while (end < Marks.size() && Real(end) < place.Offset + place.Removed)
    ++end;
  for (size_t i = Split; i < end; ++i) {
    dropped.push_back(std::move(Marks[i]));
    // A dropped mark keeps its real offset from before the change, which is where its byte is
    // again once the step is reverted.
    dropped.back().Offset += Owed;
  }
  Marks.erase(Marks.begin() + long(Split), Marks.begin() + long(end));
  // The marks still past the split lie at or after the removed bytes. For example, marks at 20 and
  // 30 with place {15, 3, 1} get Owed -2 and read 18 and 28.
  Owed += place.Inserted - place.Removed;
  if (Split == Marks.size())
    Owed = 0;
}

void Bookmarks::Shift(const std::vector<Place>& places, std::vector<Bookmark>& dropped) {
  if (places.empty() || Marks.empty())
    return;
  if (places.size() == 1)
    return ShiftOnePlace(places.front(), dropped);
  Settle();
  // The marks before the first place stay: start there, so that a change at
  // the end costs nothing for the marks before it.
  auto kept = std::lower_bound(Marks.begin(), Marks.end(), places.front().Offset, ByOffset);
  size_t p = 0;
  int64_t delta = 0;
  for (auto mark = kept; mark != Marks.end(); ++mark) {
    const int64_t m = mark->Offset;
    // delta sums inserted minus removed over every place that ends at or before this mark.
    while (p < places.size() && m >= places[p].Offset + places[p].Removed) {
      delta += places[p].Inserted - places[p].Removed;
      ++p;
    }
    // The mark lies past the place's overwritten prefix, so it goes, keeping its offset from
    // before the change.
    if (p < places.size() && m >= places[p].Offset &&
        m - places[p].Offset >= std::min(places[p].Removed, places[p].Inserted)) {
      dropped.push_back(std::move(*mark));
      continue;
    }
    mark->Offset = m + delta;
    // kept trails mark to compact the survivors in place, and the erase below cuts off the tail.
    if (kept != mark)
      *kept = std::move(*mark);
    ++kept;
  }
  Marks.erase(kept, Marks.end());
}

void Bookmarks::PutBack(std::vector<Bookmark>& marks) {
  // Set keeps one mark per byte, so a restored mark on a byte that has one again only renames it.
  for (Bookmark& mark : marks)
    Set(mark.Offset, std::move(mark.Name));
  marks.clear();
}

void Bookmarks::Follow(const HistoryEvent& event) {
  const EditStep& step = event.Step;
  const bool forward = event.Action != HistoryAction::Undo;
  std::vector<Place> places;
  switch (step.Kind) {
  case StepKind::Overwrite: break;
  case StepKind::Append:
  // Undoing an insert removes its byte again and undoing a delete restores it: removed and
  // inserted swap.
  case StepKind::Insert: places.push_back({step.ByteOffset, forward ? 0 : 1, forward ? 1 : 0}); break;
  case StepKind::Delete: places.push_back({step.ByteOffset, forward ? 1 : 0, forward ? 0 : 1}); break;
  case StepKind::Range:
    if (const RangeChange* change = event.Range.get()) {
      places.reserve(size_t(change->Places()));
      const int64_t removed = change->RemovedLength, inserted = change->InsertedLength();
      for (int64_t i = 0; i < change->Places(); ++i)
        places.push_back(forward ? Place{change->Offsets[size_t(i)], removed, inserted}
                                 : Place{change->OffsetAfter(i), inserted, removed});
    }
    break;
  }
  std::vector<Bookmark> dropped;
  // Shift runs before PutBack. Put-back marks already carry offsets for the document after this
  // event, so restoring them first would shift them a second time.
  Shift(places, dropped);
  switch (event.Action) {
  case HistoryAction::Edit: {
    TakenBy.erase(TakenBy.lower_bound(Done), TakenBy.end()); // the steps that could be redone are gone
    if (!dropped.empty())
      TakenBy[Done].ByApply = std::move(dropped);
    ++Done;
    break;
  }
  case HistoryAction::Redo: {
    // operator[] creates an empty entry when this step took nothing on undo; putting back an empty
    // list does nothing.
    Taken& taken = TakenBy[Done];
    PutBack(taken.ByRevert);
    taken.ByApply = std::move(dropped);
    if (taken.ByApply.empty())
      TakenBy.erase(Done);
    ++Done;
    break;
  }
  case HistoryAction::Undo: {
    // Undo reverts the step before Done, so the count drops first, and that step's ByApply marks
    // come back.
    --Done;
    Taken& taken = TakenBy[Done];
    PutBack(taken.ByApply);
    taken.ByRevert = std::move(dropped);
    if (taken.ByRevert.empty())
      TakenBy.erase(Done);
    break;
  }
  }
}
