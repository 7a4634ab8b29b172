#pragma once
// The document's bookmarks: byte offsets, ascending, that move with their
// bytes. Each step the history takes shifts them: bytes inserted or removed
// before a mark move it, a removed byte takes its mark with it, and a byte
// overwritten keeps it. Undo and redo move the marks back with their bytes,
// the removed ones included: what a step took is kept by the step, counted
// from the last time the document was replaced, and given back when the
// step is reverted (and the other way round for redo).
//
// Like the document's own bytes, the marks have a gap of sorts: the marks
// after the place of the last edit hold their offsets less a shift that
// the next edits there add to, so that typing before ten thousand marks
// moves none of them; a later edit elsewhere settles the marks between the
// two places only. Replace All, with its many places, settles them all.

#include "EditHistory.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct Bookmark {
  int64_t Offset = 0;
  std::string Name; // the user's, UTF-8; empty until given
  bool operator==(const Bookmark&) const = default;
};

class Bookmarks {
public:
  // The marks, ascending (settles every shift still owed).
  const std::vector<Bookmark>& All() const {
    Settle();
    return Marks;
  }
  bool Empty() const { return Marks.empty(); }
  int64_t Count() const { return int64_t(Marks.size()); }
  bool Has(int64_t offset) const;

  // Sets a mark on the byte, or takes it off; true when it is now set.
  bool Toggle(int64_t offset);
  void Set(int64_t offset, std::string name = {});
  void Remove(int64_t offset);
  void Rename(int64_t offset, std::string name);
  // Takes every mark off. The steps' memory of removed marks goes too.
  void Clear();

  // The first mark after byte and the last before it, in O(log n), going
  // round the end: wrapped says it did. Nothing without marks.
  struct Stop {
    int64_t Offset;
    bool Wrapped;
  };
  std::optional<Stop> Next(int64_t byte) const;
  std::optional<Stop> Previous(int64_t byte) const;

  // The marks in [first, first + count), counted from first: what a page shows.
  void OnPage(int64_t first, int64_t count, std::vector<int>& out) const;

  // The document took a step (see DocumentListener::StepTaken).
  void Follow(const HistoryEvent& event);
  // The bytes were replaced wholesale: the marks stay as they are (the
  // window decides), but no step can give back what it took any more.
  void ForgetSteps();

  // Marks at length or past it are dropped; how many were.
  int64_t DropFrom(int64_t length);

private:
  struct Place {
    int64_t Offset;
    int64_t Removed;
    int64_t Inserted;
  };
  // Shifts the marks through the places (ascending, in the coordinates
  // before the change): the first min(removed, inserted) bytes of a place
  // are overwritten and keep their marks, the rest of the removed bytes
  // lose theirs, which go to dropped.
  void Shift(const std::vector<Place>& places, std::vector<Bookmark>& dropped);
  void PutBack(std::vector<Bookmark>& marks);
  // One place: only the marks between the last edit's place and this one move.
  void ShiftOnePlace(const Place& place, std::vector<Bookmark>& dropped);
  int64_t Real(size_t i) const { return Marks[i].Offset + (i >= Split ? Owed : 0); }
  // The index of the first mark at offset or after it.
  size_t FirstFrom(int64_t offset) const;
  // Moves the split to index, settling or owing the marks it passes.
  void MoveSplit(size_t index) const;
  void Settle() const { MoveSplit(Marks.size()); }

  // Ascending by offset, one a byte; the marks from Split on are Owed bytes
  // further on than they say.
  mutable std::vector<Bookmark> Marks;
  mutable size_t Split = 0;
  mutable int64_t Owed = 0;
  // By step: the marks it took when made or redone, and when undone.
  struct Taken {
    std::vector<Bookmark> ByApply, ByRevert;
  };
  std::map<int64_t, Taken> TakenBy;
  int64_t Done = 0; // steps done since the document was replaced (negative past it)
};
