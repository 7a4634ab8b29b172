#pragma once
// Replays what happened to a document, event by event, onto the bytes it
// started from, rebuilding its undo history on the way: the history then
// holds the same steps, in the same places relative to the saved state, as
// the one the events were taken from.
//
// Each event carries its whole step, so an undo of a step from before the
// first event still replays: the step is reverted and becomes the first
// step of the history, to be redone, one step before the saved state. No
// event is applied that does not fit the bytes as they are (an offset past
// the end, an old byte that is not the one there, an undo of another step
// than the last done): the replay stops before it.
//
// The bytes a step takes out of the document are read from the document as
// it stands, not taken from the event: a journal keeps only the bytes each
// event puts in (a Range step's inserted bytes, or its removed ones for an
// undo), and the other side of its change may be left unset. An undo or a
// redo of a step the rebuilt history holds may come without any bytes: its
// change is then the history's own, which holds both sides.

#include "ByteArray.h"
#include "EditHistory.h"
#include "EditStep.h"
#include "PieceTable.h"

#include <cstdint>

enum class ReplayOutcome { Applied, DoesNotFit, OutOfMemory };

class StepReplayer {
public:
  // buffer holds the bytes the events start from, which are the saved state;
  // the history is cleared. Until Finish the buffer's bytes are not the
  // document's.
  StepReplayer(ByteArray& buffer, EditHistory& history);

  // Applies one event to bytes and history, or, when it does not fit or the
  // memory for it cannot be had, neither. bytesFromHistory: a Range undo or
  // redo whose change holds only its places, to be matched with the step
  // the history undoes or redoes, whose change it takes.
  ReplayOutcome Replay(const HistoryEvent& event, bool bytesFromHistory = false);

  // The cursor the last applied event left: before its step for an undo,
  // after it otherwise; 0 before any.
  int64_t Cursor() const { return CursorNow; }
  int64_t Length() const { return Pieces.Length(); }
  unsigned char ByteAt(int64_t offset) const { return Pieces.ByteAt(offset); }
  void Read(int64_t offset, int64_t n, unsigned char* out) const { Pieces.Read(offset, n, out); }

  // Writes the document into the buffer. Also done on destruction.
  void Finish() noexcept { Pieces.Materialize(); }

private:
  bool Fits(const EditStep& step, const RangeChange* range, bool revert) const;
  // The event's change made whole: the bytes it takes out, read from the
  // document. Throws std::bad_alloc.
  std::shared_ptr<const RangeChange> Completed(const RangeChange& given, bool revert) const;
  // The change of the step the history undoes or redoes next, when it is
  // the event's: same step, same places. Null otherwise.
  std::shared_ptr<const RangeChange> HeldChange(const HistoryEvent& event, bool revert) const;
  void Change(const EditStep& step, const RangeChange* range, bool revert);

  EditHistory& History;
  PieceTable Pieces;
  int64_t CursorNow = 0;
};
