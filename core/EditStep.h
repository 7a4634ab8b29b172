#pragma once
// One change to the document's bytes, as the undo history keeps it: enough
// to apply it again and to revert it, with no copy of the document.
//
// A step is what one key made: a nibble typed over a byte (Overwrite), a
// digit typed at the end (Append: the new zero byte and its first digit
// together), or a byte removed by Delete or Backspace (Delete, which keeps
// the byte's value so that it can be put back).
//
// A step that joins the previous one belongs to the same user step: undo
// and redo take such a run back, and do it again, as one. Writing a value
// is such a run, one Overwrite or Append for each of its bytes.

#include "AutoList.h"

#include <cstdint>
#include <optional>
#include <vector>

enum class StepKind : uint8_t { Overwrite = 1, Append = 2, Delete = 3 };

struct EditStep {
  int64_t CursorBefore = 0; // nibbles, where the cursor stood before the key
  int64_t CursorAfter = 0;  // and where the key left it
  int32_t ByteOffset = 0;   // the byte changed; for Append the old length
  StepKind Kind = StepKind::Overwrite;
  unsigned char OldByte = 0;  // Overwrite: the byte before; Delete: the byte removed
  unsigned char NewByte = 0;  // Overwrite: the byte after; Append: the byte appended
  bool JoinsPrevious = false; // undone and redone together with the step before
  bool operator==(const EditStep&) const = default;
};
static_assert(sizeof(EditStep) <= 32, "the history promises at most 32 bytes a step");

// What happened to a step: it was made, undone or redone. The journal keeps
// these, each with its whole step, so that any one of them can be replayed
// without the steps that came before it.
enum class HistoryAction : uint8_t { Edit = 1, Undo = 2, Redo = 3 };

struct HistoryEvent {
  HistoryAction Action = HistoryAction::Edit;
  EditStep Step;
  bool operator==(const HistoryEvent&) const = default;
};

// The step a hex digit (0 ... 15) typed with the cursor at cursor makes, by
// the editor's rules: at the append position a zero byte is appended and
// takes the digit as its high nibble; before it the nibble under the cursor
// is replaced. The cursor moves on by one nibble. Nothing when no digit can
// be typed there. A digit equal to the one it replaces gives an Overwrite
// whose old and new bytes are the same (see ChangesBytes).
std::optional<EditStep> NibbleStep(const AutoList& buffer, int64_t cursor, int value);

// The step Delete (backspace false: the byte under the cursor, the cursor
// stays) or Backspace (the byte before it, the cursor moves back one byte)
// makes; nothing when there is no such byte.
std::optional<EditStep> DeleteStep(const AutoList& buffer, int64_t cursor, bool backspace);

// The steps that write count bytes (at most 16) over the document from the
// byte under the cursor on, as typing would: Overwrites, then Appends where
// the bytes reach past the end; every step after the first joins the one
// before it, and all keep the cursor where it is. Nothing when the cursor is
// past the append position or the bytes would take the document past
// MaxCapacity.
std::vector<EditStep> WriteSteps(const AutoList& buffer, int64_t cursor, const unsigned char* bytes, int count);

// False only for an Overwrite that writes the byte already there.
inline bool ChangesBytes(const EditStep& step) {
  return step.Kind != StepKind::Overwrite || step.OldByte != step.NewByte;
}

// Changes the bytes as the step did, or back. Each moves the bytes after
// the step at most once (one memmove). The step must fit the bytes (as it
// does when it was made on them, or reverted to them, along the history).
// Throws std::bad_alloc when an Append or a re-inserted byte needs a larger
// buffer that cannot be had; the buffer is then exactly as before. Reverting
// a step just applied, or applying a step just reverted, never throws.
void ApplyStep(AutoList& buffer, const EditStep& step);
void RevertStep(AutoList& buffer, const EditStep& step);
