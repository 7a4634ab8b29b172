#include "EditStep.h"

#include <cstring>

std::optional<EditStep> NibbleStep(const AutoList& buffer, int64_t cursor, int value) {
  const int64_t end = int64_t{buffer.Length} * 2;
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
  const unsigned char old = buffer.Data[step.ByteOffset];
  step.Kind = StepKind::Overwrite;
  step.OldByte = old;
  step.NewByte = static_cast<unsigned char>(cursor % 2 ? (old & 0xF0) | value : (old & 0x0F) | (value << 4));
  return step;
}

std::optional<EditStep> DeleteStep(const AutoList& buffer, int64_t cursor, bool backspace) {
  const int64_t end = int64_t{buffer.Length} * 2;
  int64_t offset;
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
  step.OldByte = buffer.Data[offset];
  return step;
}

std::vector<EditStep> WriteSteps(const AutoList& buffer, int64_t cursor, const unsigned char* bytes, int count) {
  const int64_t start = cursor / 2;
  if (cursor < 0 || start > buffer.Length || count <= 0 || start + count > MaxCapacity)
    return {};
  std::vector<EditStep> steps;
  for (int i = 0; i < count; ++i) {
    EditStep step;
    step.CursorBefore = step.CursorAfter = cursor;
    step.ByteOffset = static_cast<int32_t>(start + i);
    step.NewByte = bytes[i];
    step.JoinsPrevious = i > 0;
    if (step.ByteOffset < buffer.Length) {
      step.Kind = StepKind::Overwrite;
      step.OldByte = buffer.Data[step.ByteOffset];
    } else {
      step.Kind = StepKind::Append;
    }
    steps.push_back(step);
  }
  return steps;
}

namespace {

// Room for one more byte, grown as typing at the end grows it.
void MakeRoomForOne(AutoList& buffer) {
  if (buffer.Length == buffer.Capacity)
    GrowBuffer(buffer, AppendGrowth(buffer.Capacity)); // throws with the buffer unchanged
}

void InsertByte(AutoList& buffer, int32_t offset, unsigned char value) {
  MakeRoomForOne(buffer);
  std::memmove(buffer.Data + offset + 1, buffer.Data + offset, size_t(buffer.Length - offset));
  buffer.Data[offset] = value;
  ++buffer.Length;
}

void RemoveByte(AutoList& buffer, int32_t offset) {
  std::memmove(buffer.Data + offset, buffer.Data + offset + 1, size_t(buffer.Length - offset - 1));
  --buffer.Length;
}

} // namespace

void ApplyStep(AutoList& buffer, const EditStep& step) {
  switch (step.Kind) {
  case StepKind::Overwrite: buffer.Data[step.ByteOffset] = step.NewByte; return;
  case StepKind::Append:
    MakeRoomForOne(buffer);
    buffer.Data[buffer.Length++] = step.NewByte;
    return;
  case StepKind::Delete: RemoveByte(buffer, step.ByteOffset); return;
  }
}

void RevertStep(AutoList& buffer, const EditStep& step) {
  switch (step.Kind) {
  case StepKind::Overwrite: buffer.Data[step.ByteOffset] = step.OldByte; return;
  case StepKind::Append: --buffer.Length; return;
  case StepKind::Delete: InsertByte(buffer, step.ByteOffset, step.OldByte); return;
  }
}
