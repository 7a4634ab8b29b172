#include "Document.h"

#include "RangeChange.h"
#include "UndoRedo.h"

#include <algorithm>

// --- cursor, selection and mode ----------------------------------------------

std::optional<ByteRange> Document::Selection() const {
  if (AnchorByte_ < 0)
    return std::nullopt;
  const int64_t cursorByte = Cursor_ / 2;
  if (AwaitingDrag && cursorByte == AnchorByte_)
    return std::nullopt; // a press and release on one byte selects nothing
  const int64_t first = std::min(AnchorByte_, cursorByte);
  const int64_t last = std::max(AnchorByte_, cursorByte);
  // A cursor at the append position or on a line past the end selects up
  // to the last byte; nothing there at all is no selection.
  if (first >= Buffer_.Length())
    return std::nullopt;
  return ByteRange{first, std::min<int64_t>(last, Buffer_.Length() - 1)};
}

void Document::SetAnchor(int64_t byte, bool awaitingDrag) {
  AnchorByte_ = byte;
  AwaitingDrag = awaitingDrag;
}

bool Document::DropAnchor() {
  if (AnchorByte_ < 0)
    return false;
  AnchorByte_ = -1;
  AwaitingDrag = false;
  return true;
}

void Document::ToggleInsertMode() {
  InsertMode_ = !InsertMode_;
  AnnounceState();
}

// --- the document as a whole ---------------------------------------------------

void Document::TakeBytes(ByteArray&& bytes) {
  Buffer_ = GapBuffer(std::move(bytes));
  History.Clear();
  DropAnchor();
  Cursor_ = 0;
  FollowSavedPoint();
  AnnounceReplaced();
}

void Document::Release() {
  if (!HoldsMemory())
    return;
  Buffer_.Release();
  History.Clear();
  DropAnchor();
  FollowSavedPoint();
  AnnounceReplaced();
}

void Document::MarkSaved() {
  History.MarkSaved();
  FollowSavedPoint();
  AnnounceState();
}

void Document::DiscardChanges() {
  History.Clear();
  FollowSavedPoint();
  AnnounceState();
}

void Document::Restore(const std::function<std::optional<int64_t>(ByteArray&, EditHistory&)>& replay) {
  const std::optional<int64_t> cursor = replay(Buffer_.CloseGap(), History);
  FollowSavedPoint();
  DropAnchor();
  if (cursor)
    Cursor_ = *cursor;
  AnnounceReplaced();
}

// --- edits -------------------------------------------------------------------------

bool Document::EnterNibble(int value) {
  const std::optional<EditStep> step =
      InsertMode_ ? InsertNibbleStep(Buffer_, Cursor_, value) : NibbleStep(Buffer_, Cursor_, value);
  if (!step) {
    DropAnchor(); // past the append position nothing can be typed, but the digit ends a selection
    return false;
  }
  Take(*step); // throws with the document unchanged when an append finds no memory
  return true;
}

bool Document::DeleteByte(bool backspace) {
  if (DeleteSelection())
    return true;
  const std::optional<EditStep> step = DeleteStep(Buffer_, Cursor_, backspace);
  if (!step)
    return false;
  Take(*step);
  return true;
}

bool Document::DeleteSelection() {
  const std::optional<ByteRange> selection = Selection();
  if (!selection)
    return false;
  ReplaceBytes(selection->First, selection->Length(), ByteBlock(), selection->First * 2);
  return true;
}

// Written as typing would write them, growing the document at its end: one
// Range step over the bytes from the cursor's on, the cursor staying.
bool Document::WriteBytes(const unsigned char* bytes, int count) {
  const int64_t at = Cursor_ / 2;
  const int64_t length = Buffer_.Length();
  if (count <= 0 || at > length)
    return false; // past the append position nothing can be written
  const int64_t overwritten = std::min<int64_t>(count, length - at);
  if (length - overwritten + count > MaxCapacity)
    return false;
  ReplaceBytes(at, overwritten, ByteBlock(bytes, size_t(count)), Cursor_);
  return true;
}

bool Document::FillSelection(const unsigned char* pattern, int64_t length) {
  const std::optional<ByteRange> selection = Selection();
  if (!selection || length <= 0)
    return false;
  // throws with nothing changed
  MakeRangeStep(FillChange(Buffer_, selection->First, selection->Length(), pattern, length), Cursor_);
  return true;
}

Document::PasteOutcome Document::PastePlace(int64_t n, int64_t& offset, int64_t& removeCount) const {
  if (n <= 0)
    return PasteOutcome::Nothing;
  if (const std::optional<ByteRange> selection = Selection()) {
    offset = selection->First;
    removeCount = selection->Length();
  } else {
    if (Cursor_ > AppendPosition())
      return PasteOutcome::Nothing; // as typing there does nothing
    offset = Cursor_ / 2;
    removeCount = InsertMode_ ? 0 : std::min<int64_t>(n, Buffer_.Length() - offset);
  }
  if (int64_t{Buffer_.Length()} - removeCount + n > MaxCapacity)
    return PasteOutcome::TooLarge;
  return PasteOutcome::Pasted;
}

Document::PasteOutcome Document::Paste(ByteBlock bytes) {
  const int64_t n = int64_t(bytes.size());
  int64_t offset = 0, removeCount = 0;
  const PasteOutcome outcome = PastePlace(n, offset, removeCount);
  if (outcome == PasteOutcome::Pasted)
    ReplaceBytes(offset, removeCount, std::move(bytes), (offset + n) * 2);
  return outcome;
}

// One byte typed without a selection is the step a typed digit makes (an
// Overwrite, an Append or an Insert of the whole byte), which the history
// keeps in the step itself, so that a run of typed text costs the history
// what typed digits cost; anything more is the Range step a paste makes.
Document::PasteOutcome Document::TypeBytes(const unsigned char* bytes, int count) {
  int64_t offset = 0, removeCount = 0;
  const PasteOutcome outcome = PastePlace(count, offset, removeCount);
  if (outcome != PasteOutcome::Pasted)
    return outcome;
  const int64_t cursorAfter = (offset + count) * 2;
  if (count == 1 && !Selection()) {
    EditStep step;
    step.CursorBefore = Cursor_;
    step.CursorAfter = cursorAfter;
    step.ByteOffset = int32_t(offset);
    step.NewByte = bytes[0];
    if (removeCount == 1) {
      step.Kind = StepKind::Overwrite;
      step.OldByte = Buffer_.At(offset);
    } else {
      step.Kind = offset == Buffer_.Length() ? StepKind::Append : StepKind::Insert;
    }
    Take(step); // throws with the document unchanged
  } else {
    MakeRangeStep(OnePlaceChange(Buffer_, offset, removeCount, ByteBlock(bytes, size_t(count))), cursorAfter);
  }
  return outcome;
}

Document::ReplaceOutcome Document::ReplaceAt(std::vector<int32_t> offsets, int64_t removeLength, ByteBlock bytes) {
  if (offsets.empty() || (removeLength == 0 && bytes.empty()))
    return ReplaceOutcome::Nothing;
  const int64_t places = int64_t(offsets.size());
  const int64_t growthEach = int64_t(bytes.size()) - removeLength;
  const int64_t newLength = int64_t{Buffer_.Length()} + places * growthEach;
  if (newLength > MaxCapacity)
    return ReplaceOutcome::TooLarge;
  auto change = std::make_shared<RangeChange>();
  change->RemovedLength = int32_t(removeLength);
  change->Removed.resize(size_t(places * removeLength));
  for (int64_t i = 0; i < places; ++i)
    Buffer_.Read(offsets[size_t(i)], removeLength, change->Removed.data() + i * removeLength);
  change->Inserted = std::move(bytes);
  // The cursor's byte after the change: the places wholly before it moved
  // it; a place it stood in takes it to that place's start.
  const int64_t cursorByte = Cursor_ / 2;
  const auto firstAfter = std::upper_bound(offsets.begin(), offsets.end(), cursorByte);
  int64_t before = firstAfter - offsets.begin();
  int64_t cursorAfter = Cursor_;
  if (before > 0 && cursorByte < int64_t{offsets[size_t(before - 1)]} + removeLength) {
    --before; // inside place before - 1
    cursorAfter = (int64_t{offsets[size_t(before)]} + before * growthEach) * 2;
  } else {
    cursorAfter = Cursor_ + before * growthEach * 2;
  }
  change->Offsets = std::move(offsets);
  MakeRangeStep(std::move(change), std::clamp<int64_t>(cursorAfter, 0, newLength * 2));
  return ReplaceOutcome::Replaced;
}

void Document::ReplaceBytes(int64_t offset, int64_t removeCount, ByteBlock bytes, int64_t cursorAfter) {
  MakeRangeStep(OnePlaceChange(Buffer_, offset, removeCount, std::move(bytes)), cursorAfter);
}

void Document::MakeRangeStep(std::shared_ptr<const RangeChange> change, int64_t cursorAfter) {
  const EditStep step = RangeStep(*change, Cursor_, cursorAfter); // before the change is handed over
  Take(step, std::move(change));
}

void Document::Take(const EditStep& step, std::shared_ptr<const RangeChange> change) {
  BeforeStep();
  DoStep(Buffer_, History, step, change); // throws with the document unchanged
  // The state is whole before anyone hears of it, so that a listener that
  // fails (a redraw short of memory) leaves the document right.
  FollowSavedPoint();
  Cursor_ = step.CursorAfter;
  DropAnchor(); // an anchor a press left must not select from where the bytes moved
  Announce({HistoryAction::Edit, step, std::move(change)});
}

bool Document::Undo() {
  if (!History.CanUndo())
    return false;
  const HistoryEvent event = History.EventAt(HistoryAction::Undo, History.DoneSteps() - 1);
  BeforeStep();
  Cursor_ = *UndoStep(Buffer_, History); // throws with everything unchanged
  FollowSavedPoint();
  DropAnchor();
  Announce(event);
  return true;
}

bool Document::Redo() {
  if (!History.CanRedo())
    return false;
  const HistoryEvent event = History.EventAt(HistoryAction::Redo, History.DoneSteps());
  BeforeStep();
  Cursor_ = *RedoStep(Buffer_, History);
  FollowSavedPoint();
  DropAnchor();
  Announce(event);
  return true;
}

// --- listeners -----------------------------------------------------------------------

void Document::BeforeStep() {
  for (DocumentListener* listener : Listeners)
    listener->BeforeStep();
  if (Viewer)
    Viewer->BeforeStep();
}

void Document::Announce(const HistoryEvent& event) {
  for (DocumentListener* listener : Listeners)
    listener->StepTaken(event);
  if (Viewer)
    Viewer->StepTaken(event);
}

void Document::AnnounceReplaced() {
  for (DocumentListener* listener : Listeners)
    listener->DocumentReplaced();
  if (Viewer)
    Viewer->DocumentReplaced();
}

void Document::AnnounceState() {
  for (DocumentListener* listener : Listeners)
    listener->EditStateChanged();
  if (Viewer)
    Viewer->EditStateChanged();
}

void Document::AnnounceCursorShown() {
  for (DocumentListener* listener : Listeners)
    listener->CursorShown();
}
