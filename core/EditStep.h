#pragma once
// One change to the document's bytes, as the undo history keeps it: enough
// to apply it again and to revert it, with no copy of the document.
//
// A step is what one key made: a nibble typed over a byte (Overwrite), a
// digit typed at the end (Append: the new zero byte and its first digit
// together), a byte removed by Delete or Backspace (Delete, which keeps
// the byte's value so that it can be put back), or a digit typed in insert
// mode on a high nibble (Insert: the new byte with the digit). Those fit in
// the step itself. A paste, a cut, a range delete or a Replace All is a
// Range step, whose places and bytes are a RangeChange held beside it.

#include "GapBuffer.h"
#include "RangeChange.h"

#include <cstdint>
#include <memory>
#include <optional>

enum class StepKind : uint8_t { Overwrite = 1, Append = 2, Delete = 3, Insert = 4, Range = 5 };

struct EditStep {
  int64_t CursorBefore = 0; // nibbles, where the cursor stood before the key
  int64_t CursorAfter = 0;  // and where the key left it
  int32_t ByteOffset = 0;   // the byte changed; for Append the old length; for Range its first place
  StepKind Kind = StepKind::Overwrite;
  unsigned char OldByte = 0; // Overwrite: the byte before; Delete: the byte removed
  unsigned char NewByte = 0; // Overwrite: the byte after; Append, Insert: the byte added
  bool operator==(const EditStep&) const = default;
};
static_assert(sizeof(EditStep) <= 32, "the history promises at most 32 bytes a step");

// What happened to a step: it was made, undone or redone. The journal keeps
// these, each with its whole step, so that any one of them can be replayed
// without the steps that came before it.
enum class HistoryAction : uint8_t { Edit = 1, Undo = 2, Redo = 3 };

// A Range step's event carries its change, shared with the history.
struct HistoryEvent {
  HistoryEvent() = default;
  HistoryEvent(HistoryAction action, const EditStep& step, std::shared_ptr<const RangeChange> range = {})
      : Action(action), Step(step), Range(std::move(range)) {}
  HistoryAction Action = HistoryAction::Edit;
  EditStep Step;
  std::shared_ptr<const RangeChange> Range; // for a Range step only
  bool operator==(const HistoryEvent& other) const {
    return Action == other.Action && Step == other.Step && SameRange(Range.get(), other.Range.get());
  }
  static bool SameRange(const RangeChange* a, const RangeChange* b) { return a == b || (a && b && *a == *b); }
};

// The step a hex digit (0 ... 15) typed with the cursor at cursor makes, by
// the editor's rules: at the append position a zero byte is appended and
// takes the digit as its high nibble; before it the nibble under the cursor
// is replaced. The cursor moves on by one nibble. Nothing when no digit can
// be typed there. A digit equal to the one it replaces gives an Overwrite
// whose old and new bytes are the same (see ChangesBytes).
std::optional<EditStep> NibbleStep(const GapBuffer& buffer, int64_t cursor, int value);
// The same in insert mode: on a high nibble before the append position, a
// new byte with the digit as its high nibble goes in before the cursor's
// byte, and the cursor moves to its low nibble; anywhere else as NibbleStep.
std::optional<EditStep> InsertNibbleStep(const GapBuffer& buffer, int64_t cursor, int value);

// The step Delete (backspace false: the byte under the cursor, the cursor
// stays) or Backspace (the byte before it, the cursor moves back one byte)
// makes; nothing when there is no such byte.
std::optional<EditStep> DeleteStep(const GapBuffer& buffer, int64_t cursor, bool backspace);
// The Range step that change makes, with the cursor before and after it.
EditStep RangeStep(const RangeChange& change, int64_t cursorBefore, int64_t cursorAfter);

// False only for an Overwrite that writes the byte already there.
inline bool ChangesBytes(const EditStep& step) {
  return step.Kind != StepKind::Overwrite || step.OldByte != step.NewByte;
}

// Changes the bytes as the step did, or back; range is the change of a
// Range step and ignored for the others. The bytes move at most once (the
// gap's move to the step), and not at all for a step next to the last one.
// The step must fit the bytes (as it does when it was made on them, or
// reverted to them, along the history). Throws std::bad_alloc when the
// document must grow and cannot; the buffer is then exactly as before.
// Reverting a step just applied never throws, nor does applying a step
// just reverted, except a Range step that hands memory over (see
// RangeChange), which takes fresh memory for the rest of the document.
void ApplyStep(GapBuffer& buffer, const EditStep& step, const RangeChange* range = nullptr);
void RevertStep(GapBuffer& buffer, const EditStep& step, const RangeChange* range = nullptr);
