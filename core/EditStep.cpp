/*
 * Turns one key at a nibble cursor into an undo step, and plays a step forwards or backwards on
 * the gap buffer. Cursor 2k is byte k's high nibble and 2k+1 its low one. The step makers only
 * read the buffer. ApplyStep and RevertStep undo each other kind by kind, and hand Range steps to
 * ApplyRange and RevertRange with the RangeChange passed beside them.
 */
#include "EditStep.h"

std::optional<EditStep> NibbleStep(const GapBuffer& buffer, int64_t cursor, int value) {
  // The append position in nibbles, widened before doubling: 3 bytes give 6, where a digit appends
  // a byte.
  const int64_t end = int64_t{buffer.Length()} * 2;
  if (cursor < 0 || cursor > end || value < 0 || value > 15)
    return std::nullopt;
  EditStep step;
  step.CursorBefore = cursor;
  step.CursorAfter = cursor + 1;
  step.ByteOffset = static_cast<int32_t>(cursor / 2);
  if (cursor == end) {
    step.Kind = StepKind::Append;
    step.NewByte = static_cast<unsigned char>(value << 4); // the append position is always a high nibble
    return step;
  }
  const unsigned char old = buffer.At(step.ByteOffset);
  step.Kind = StepKind::Overwrite;
  step.OldByte = old;
  // Odd cursors replace the low nibble and even ones the high: old 0xAB with value 7 gives 0xA7 at
  // cursor 5 and 0x7B at cursor 4.
  step.NewByte = static_cast<unsigned char>(cursor % 2 ? (old & 0xF0) | value : (old & 0x0F) | (value << 4));
  return step;
}

std::optional<EditStep> InsertNibbleStep(const GapBuffer& buffer, int64_t cursor, int value) {
  // Only an even cursor before the append position inserts; an odd cursor, the append position and
  // bad input go to NibbleStep, which still rejects the invalid ones.
  if (cursor < 0 || cursor % 2 != 0 || cursor >= int64_t{buffer.Length()} * 2 || value < 0 || value > 15)
    return NibbleStep(buffer, cursor, value);
  EditStep step;
  step.CursorBefore = cursor;
  step.CursorAfter = cursor + 1;
  step.ByteOffset = static_cast<int32_t>(cursor / 2);
  step.Kind = StepKind::Insert;
  step.NewByte = static_cast<unsigned char>(value << 4);
  return step;
}

std::optional<EditStep> DeleteStep(const GapBuffer& buffer, int64_t cursor, bool backspace) {
  const int64_t end = int64_t{buffer.Length()} * 2;
  int64_t offset;
  // Backspace takes the byte before the cursor's: with 3 bytes, cursor 5 removes byte 1, and
  // cursor 6, the append position, removes byte 2.
  if (!backspace && cursor >= 0 && cursor < end)
    offset = cursor / 2;
  else if (backspace && cursor >= 2 && cursor < end + 2)
    offset = cursor / 2 - 1;
  else
    return std::nullopt;
  EditStep step;
  step.CursorBefore = cursor;
  step.CursorAfter = backspace ? cursor - 2 : cursor; // Backspace keeps the nibble within the byte
  step.ByteOffset = static_cast<int32_t>(offset);
  step.Kind = StepKind::Delete;
  step.OldByte = buffer.At(offset);
  return step;
}

EditStep RangeStep(const RangeChange& change, int64_t cursorBefore, int64_t cursorAfter) {
  EditStep step;
  step.CursorBefore = cursorBefore;
  step.CursorAfter = cursorAfter;
  step.ByteOffset = change.Offsets.empty() ? 0 : change.Offsets.front();
  step.Kind = StepKind::Range;
  return step;
}

void ApplyStep(GapBuffer& buffer, const EditStep& step, const RangeChange* range) {
  switch (step.Kind) {
  case StepKind::Overwrite: buffer.Set(step.ByteOffset, step.NewByte); return;
  // Append writes at the current length, not at ByteOffset, and its revert erases the last byte,
  // so the buffer must stand as the apply left it.
  case StepKind::Append: buffer.Insert(buffer.Length(), &step.NewByte, 1); return;
  case StepKind::Insert: buffer.Insert(step.ByteOffset, &step.NewByte, 1); return;
  case StepKind::Delete: buffer.Erase(step.ByteOffset, 1); return;
  case StepKind::Range: ApplyRange(buffer, *range); return;
  }
}

void RevertStep(GapBuffer& buffer, const EditStep& step, const RangeChange* range) {
  switch (step.Kind) {
  case StepKind::Overwrite: buffer.Set(step.ByteOffset, step.OldByte); return;
  case StepKind::Append: buffer.Erase(buffer.Length() - 1, 1); return;
  case StepKind::Insert: buffer.Erase(step.ByteOffset, 1); return;
  case StepKind::Delete: buffer.Insert(step.ByteOffset, &step.OldByte, 1); return;
  case StepKind::Range: RevertRange(buffer, *range); return;
  }
}
