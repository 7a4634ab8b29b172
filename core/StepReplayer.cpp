#include "StepReplayer.h"

#include <new>

namespace {

// Any place the editor's cursor can hold: a click below the last line
// leaves it on a line of no byte, however far down the window reaches, and a
// step made from there is as real as any other. Showing it clamps it.
bool CursorFits(int64_t cursor) { return cursor >= 0; }

} // namespace

StepReplayer::StepReplayer(ByteArray& buffer, EditHistory& history) : History(history), Pieces(buffer) {
  History.Clear();
}

// Whether the step can be applied (or reverted) to the bytes as they are,
// and its cursors are places the editor can hold.
namespace {

// A Range change fits when its places lie in order inside the bytes it
// applies to (those before it, or after it for a revert) and both lengths
// stay within MaxCapacity.
bool RangeFits(const RangeChange& change, int64_t length, bool revert) {
  if (change.Offsets.empty() || change.RemovedLength < 0 ||
      int64_t(change.Removed.size()) != change.Places() * change.RemovedLength)
    return false;
  int64_t end = 0;
  for (int32_t offset : change.Offsets) {
    if (offset < end)
      return false;
    end = int64_t{offset} + change.RemovedLength;
  }
  const int64_t before = revert ? length - change.Growth() : length;
  const int64_t after = before + change.Growth();
  return end <= before && before >= 0 && before <= MaxCapacity && after >= 0 && after <= MaxCapacity;
}

} // namespace

bool StepReplayer::Fits(const EditStep& step, const RangeChange* range, bool revert) const {
  const int64_t length = Pieces.Length();
  const int64_t offset = step.ByteOffset;
  switch (step.Kind) {
  case StepKind::Overwrite:
    if (offset < 0 || offset >= length || Pieces.ByteAt(offset) != (revert ? step.NewByte : step.OldByte))
      return false;
    break;
  case StepKind::Append:
    if (revert ? length == 0 || offset != length - 1 || Pieces.ByteAt(offset) != step.NewByte
               : offset != length || length >= MaxCapacity)
      return false;
    break;
  case StepKind::Delete:
    if (revert ? offset < 0 || offset > length || length >= MaxCapacity
               : offset < 0 || offset >= length || Pieces.ByteAt(offset) != step.OldByte)
      return false;
    break;
  case StepKind::Insert:
    if (revert ? offset < 0 || offset >= length || Pieces.ByteAt(offset) != step.NewByte
               : offset < 0 || offset > length || length >= MaxCapacity)
      return false;
    break;
  case StepKind::Range:
    if (!range || !RangeFits(*range, length, revert))
      return false;
    break;
  default: return false;
  }
  return CursorFits(step.CursorBefore) && CursorFits(step.CursorAfter);
}

std::shared_ptr<const RangeChange> StepReplayer::Completed(const RangeChange& given, bool revert) const {
  auto change = std::make_shared<RangeChange>();
  change->Offsets = given.Offsets;
  change->RemovedLength = given.RemovedLength;
  if (revert) {
    change->Removed = given.Removed;
    change->Inserted.resize(size_t(given.InsertedLength()));
    Pieces.Read(given.OffsetAfter(0), given.InsertedLength(), change->Inserted.data());
  } else {
    change->Inserted = given.Inserted;
    change->RepeatedTo = given.RepeatedTo;
    change->Removed.resize(given.Removed.size());
    for (int64_t i = 0; i < given.Places(); ++i)
      Pieces.Read(given.Offsets[size_t(i)], given.RemovedLength, change->Removed.data() + i * given.RemovedLength);
  }
  return change;
}

std::shared_ptr<const RangeChange> StepReplayer::HeldChange(const HistoryEvent& event, bool revert) const {
  const RangeChange* given = event.Range.get();
  if (event.Step.Kind != StepKind::Range || !given || event.Action == HistoryAction::Edit)
    return nullptr;
  if (revert ? !History.CanUndo() : !History.CanRedo())
    return nullptr;
  const int64_t index = revert ? History.DoneSteps() - 1 : History.DoneSteps();
  const std::shared_ptr<const RangeChange>& held = History.RangeAt(index);
  if (!held || !(History.StepAt(index) == event.Step) || held->Offsets != given->Offsets ||
      held->RemovedLength != given->RemovedLength)
    return nullptr;
  return held;
}

void StepReplayer::Change(const EditStep& step, const RangeChange* range, bool revert) {
  switch (step.Kind) {
  case StepKind::Overwrite: Pieces.SetByteAt(step.ByteOffset, revert ? step.OldByte : step.NewByte); return;
  case StepKind::Append:
    if (revert)
      Pieces.Erase(Pieces.Length() - 1);
    else
      Pieces.Insert(Pieces.Length(), step.NewByte);
    return;
  case StepKind::Delete:
    if (revert)
      Pieces.Insert(step.ByteOffset, step.OldByte);
    else
      Pieces.Erase(step.ByteOffset);
    return;
  case StepKind::Insert:
    if (revert)
      Pieces.Erase(step.ByteOffset);
    else
      Pieces.Insert(step.ByteOffset, step.NewByte);
    return;
  case StepKind::Range: {
    // From the last place to the first, so the places before stay where they were.
    const RangeChange& change = *range;
    const int64_t inserted = change.InsertedLength();
    const int64_t removed = change.RemovedLength;
    if (!revert) {
      for (int64_t i = change.Places() - 1; i >= 0; --i) {
        Pieces.Erase(change.Offsets[size_t(i)], removed);
        const uint32_t kept = change.RepeatedTo
                                  ? Pieces.AddRepeated(change.Inserted.data(), change.Inserted.size(), inserted)
                                  : Pieces.AddBytes(change.Inserted.data(), inserted);
        Pieces.InsertRun(change.Offsets[size_t(i)], kept, inserted);
      }
      return;
    }
    for (int64_t i = change.Places() - 1; i >= 0; --i) {
      const int64_t at = change.OffsetAfter(i);
      Pieces.Erase(at, inserted);
      Pieces.InsertRun(at, Pieces.AddBytes(change.Removed.data() + i * removed, removed), removed);
    }
    return;
  }
  }
}

ReplayOutcome StepReplayer::Replay(const HistoryEvent& event, bool bytesFromHistory) {
  const EditStep& step = event.Step;
  const bool revert = event.Action == HistoryAction::Undo;
  if (event.Action != HistoryAction::Edit && event.Action != HistoryAction::Undo && event.Action != HistoryAction::Redo)
    return ReplayOutcome::DoesNotFit;
  const bool isRange = step.Kind == StepKind::Range;
  std::shared_ptr<const RangeChange> range;
  if (bytesFromHistory) {
    range = HeldChange(event, revert);
    if (!range)
      return ReplayOutcome::DoesNotFit;
  }
  if (!Fits(step, range ? range.get() : event.Range.get(), revert))
    return ReplayOutcome::DoesNotFit;
  try {
    if (isRange && !range)
      range = Completed(*event.Range, revert);
  } catch (const std::bad_alloc&) {
    return ReplayOutcome::OutOfMemory;
  }
  // The step the history holds there must be this one, bytes and all.
  auto same = [&](int64_t index) {
    return History.StepAt(index) == step && HistoryEvent::SameRange(History.RangeAt(index).get(), range.get());
  };
  enum class Entry { Record, Back, Forward, Prepend } entry;
  switch (event.Action) {
  case HistoryAction::Undo:
    if (History.CanUndo() && !same(History.DoneSteps() - 1))
      return ReplayOutcome::DoesNotFit;
    entry = History.CanUndo() ? Entry::Back : Entry::Prepend;
    break;
  case HistoryAction::Redo:
    if (History.CanRedo() && !same(History.DoneSteps()))
      return ReplayOutcome::DoesNotFit;
    // A redo of a step the history never held is a step done anew.
    entry = History.CanRedo() ? Entry::Forward : Entry::Record;
    break;
  default: entry = Entry::Record; break;
  }

  try {
    if (isRange) {
      const int64_t growth = revert ? -range->Growth() : range->Growth();
      // Each place keeps its own inserted bytes, and the removed ones come back on failure.
      Pieces.Reserve(growth, range->Places() * range->InsertedLength() + int64_t(range->Removed.size()),
                     range->Places());
    } else {
      const bool inserts =
          revert ? step.Kind == StepKind::Delete : step.Kind == StepKind::Append || step.Kind == StepKind::Insert;
      Pieces.Reserve(inserts ? 1 : 0);
    }
  } catch (const std::bad_alloc&) {
    return ReplayOutcome::OutOfMemory;
  }
  Change(step, range.get(), revert); // cannot fail now, nor can its inverse
  try {
    switch (entry) {
    case Entry::Record: History.Record(step, range); break;
    case Entry::Prepend: History.PrependUndone(step, range); break;
    case Entry::Back: History.StepBack(); break;
    case Entry::Forward: History.StepForward(); break;
    }
  } catch (const std::bad_alloc&) {
    Change(step, range.get(), !revert);
    return ReplayOutcome::OutOfMemory;
  }
  CursorNow = revert ? step.CursorBefore : step.CursorAfter;
  return ReplayOutcome::Applied;
}
