#pragma once
// The document's bytes, held so that edits repeated at one place cost what
// they touch: the bytes lie in one ByteArray with a gap of free room at the
// place of the last insert or delete. Inserting there fills the gap,
// deleting there widens it; only an edit somewhere else moves the gap, by a
// memmove of the bytes between the two places.
//
//   Store: [ bytes before the gap | gap | bytes after the gap | free capacity ]
//
// Readers of a page (drawing, the value panels, the clipboard) copy through
// Read, which never moves anything. Readers that need the whole document in
// one piece (Find, save, the journal's hash) call Contiguous, which closes
// the gap first: one memmove of the bytes after it, and nothing while it is
// closed. A closed gap is a plain ByteArray: its free capacity is the room
// that typing at the end grows into, by ByteArray's rules.

#include "ByteArray.h"

#include <cstdint>
#include <memory>
#include <utility>

// Bytes lying in place in the buffer: one side of its gap, or part of one.
struct BytePiece {
  const unsigned char* Data = nullptr;
  int64_t Length = 0;
};
// A run of the document as it lies: the part before the gap, then the part after it.
using DocumentPieces = std::pair<BytePiece, BytePiece>;

class GapBuffer {
public:
  GapBuffer() = default;
  // The loaded bytes become the document, with no gap.
  explicit GapBuffer(ByteArray&& bytes) : Store(std::move(bytes)) {}

  int32_t Length() const { return Store.Length - GapLength; }
  // The length the document may grow to without taking more memory.
  int32_t Capacity() const { return Store.Capacity - GapLength; }
  // Whether memory has been taken (an empty loaded file takes none).
  bool HoldsMemory() const { return Store.Data != nullptr; }

  unsigned char At(int64_t offset) const { return Store.Data[offset < GapStart ? offset : offset + GapLength]; }
  // Copies n bytes from offset on (all inside the document) to out.
  void Read(int64_t offset, int64_t n, unsigned char* out) const;

  // The n bytes from offset on (all inside the document) as they lie: the
  // part before the gap and the part after it, either possibly empty.
  // Nothing moves, so a reader on another thread may walk them while the
  // window waits for it and nothing edits; valid until the next edit.
  DocumentPieces Pieces(int64_t offset, int64_t n) const;

  // The whole document in one piece, valid until the next edit. Closes the
  // gap when it is open.
  const unsigned char* Contiguous();
  // Closes the gap and hands over the plain array, for whole-document work
  // (a journal replayed onto the loaded bytes, tests that set up a size).
  ByteArray& CloseGap();

  void Release();

  // Makes room for moreBytes more bytes, so that edits that grow the
  // document by that much cannot fail. Throws std::bad_alloc with the bytes
  // unchanged when the memory cannot be had or the document would pass
  // MaxCapacity.
  void Reserve(int64_t moreBytes);

  void Set(int64_t offset, unsigned char value) { Store.Data[offset < GapStart ? offset : offset + GapLength] = value; }
  // Overwrites n bytes from offset on (all inside the document); nothing moves.
  void Write(int64_t offset, const unsigned char* bytes, int64_t n);
  // The same with pattern[0, period) repeated from offset on, cut at n bytes.
  void WriteRepeated(int64_t offset, const unsigned char* pattern, int64_t period, int64_t n);
  // Replaces removeCount bytes at offset by the n bytes at bytes (which must
  // not point into this buffer). Throws std::bad_alloc, unchanged, only when
  // it grows the document and Reserve was not called for it.
  void Replace(int64_t offset, int64_t removeCount, const unsigned char* bytes, int64_t n);
  void Insert(int64_t offset, const unsigned char* bytes, int64_t n) { Replace(offset, 0, bytes, n); }
  void Erase(int64_t offset, int64_t n) { Replace(offset, n, nullptr, 0); }

  // Puts a gap of at least n bytes at offset, for edits that then work
  // leftward from there without widening it again (a change at many
  // places). Reserve must have made room for n more bytes.
  void OpenGap(int64_t offset, int64_t n) {
    MoveGapTo(offset);
    WidenGap(n);
  }

  // A run this long, or longer, that leaves at most a sixteenth of it
  // behind is taken out of the document by handing over the memory it lies
  // in (the undo history keeps it) rather than copied: the document gets
  // fresh memory for the little that remains. Tests lower it to try the
  // handover on small documents.
  static inline int64_t HandOverFrom = int64_t{1} << 20;
  bool WorthHandingOver(int64_t removeCount) const {
    return removeCount >= HandOverFrom && Length() - removeCount <= removeCount / 16;
  }
  // Replaces removeCount bytes at offset by the n bytes at bytes, handing
  // over the memory the removed bytes lie in: it is returned, with them in
  // one piece from at on, and the document's other bytes and the new ones
  // go to fresh memory. Throws std::bad_alloc with the bytes unchanged.
  std::shared_ptr<ByteArray> ReplaceHandingOver(int64_t offset, int64_t removeCount, const unsigned char* bytes,
                                                int64_t n, int64_t& at);
  // The other way: the document being as ReplaceHandingOver left it, the n
  // bytes put in at offset give way to the removeCount bytes that lie at
  // at in store, which becomes the document's memory again; the document's
  // other bytes are copied around them. Never fails. Returns where the
  // restored bytes are, valid until the next edit.
  const unsigned char* TakeBack(int64_t offset, int64_t n, ByteArray&& store, int64_t at, int64_t removeCount);

  // Where the gap stands and how wide it is, for tests of its costs.
  int64_t GapOffset() const { return GapStart; }
  int64_t GapBytes() const { return GapLength; }

private:
  void MoveGapTo(int64_t offset);
  // A gap of at least n bytes at the gap's place.
  void WidenGap(int64_t n);

  ByteArray Store; // Length counts the gap too
  int32_t GapStart = 0;
  int32_t GapLength = 0; // 0: closed, the bytes are Store's first Length()
};
