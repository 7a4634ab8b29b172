#pragma once
// The document while a journal is replayed onto it. Replaying Delete after
// Delete on a large document would move its tail once a key; instead the
// bytes it was loaded with stay where they lie, and the document is a list
// of pieces: runs of those bytes and runs of bytes inserted since. A byte
// overwritten is changed where it lies. Materialize then moves every run to
// its final place in one pass, so a replay costs about one memmove of the
// document however many bytes it inserts and deletes, and wherever.
//
// The pieces form a treap ordered by position, each node knowing the bytes
// in its subtree, so finding, inserting or erasing a byte is logarithmic.

#include "ByteArray.h"

#include <cstdint>
#include <utility>
#include <vector>

class PieceTable {
public:
  // Takes the buffer's bytes as the document. Until Materialize, the buffer
  // keeps its Length and its bytes stay in their loaded places.
  explicit PieceTable(ByteArray& buffer);
  PieceTable(const PieceTable&) = delete;
  PieceTable& operator=(const PieceTable&) = delete;
  // Materializes what is left, so the buffer never stays half replayed.
  ~PieceTable() { Materialize(); }

  int64_t Length() const { return BytesOf(Root); }
  unsigned char ByteAt(int64_t offset) const;
  void SetByteAt(int64_t offset, unsigned char value);
  void Insert(int64_t offset, unsigned char value);
  void Erase(int64_t offset);
  // Copies n bytes from offset on to out.
  void Read(int64_t offset, int64_t n, unsigned char* out) const;
  void Erase(int64_t offset, int64_t n);
  // Keeps n inserted bytes, for InsertRun; returns where they are kept.
  uint32_t AddBytes(const unsigned char* bytes, int64_t n);
  // The same for pattern[0, period) repeated and cut at n bytes.
  uint32_t AddRepeated(const unsigned char* pattern, int64_t period, int64_t n);
  // Puts the n bytes kept at start (by AddBytes) in before offset. A run
  // goes in at one place only: overwriting a byte changes it where it is kept.
  void InsertRun(int64_t offset, uint32_t start, int64_t n);

  // Makes room for moreBytes more bytes (growing the buffer as typing at
  // the end would), for addedBytes bytes kept by AddBytes or Insert, and
  // for the pieces of edits at places places, so that the next edit and
  // the one that undoes it cannot fail. Throws std::bad_alloc with nothing
  // changed.
  void Reserve(int64_t moreBytes, int64_t addedBytes = 2, int64_t places = 1);

  // Writes the document into the buffer, which then holds it plainly
  // (Length set); the table goes on as one piece of it.
  void Materialize() noexcept;

private:
  struct Node {
    int64_t Bytes = 0;   // in the subtree
    uint32_t Start = 0;  // in the loaded bytes, or in Added
    uint32_t Length = 0; // never 0
    int32_t Left = -1;
    int32_t Right = -1;
    uint32_t Priority = 0;
    bool Added = false;
  };

  int64_t BytesOf(int32_t node) const { return node < 0 ? 0 : Nodes[size_t(node)].Bytes; }
  void Update(int32_t node);
  int32_t NewNode(bool added, uint32_t start, uint32_t length, uint32_t priority);
  uint32_t NextPriority();
  // The node holding offset, which becomes the offset within its piece.
  int32_t Locate(int64_t& offset) const;
  unsigned char& ByteIn(int32_t node, int64_t inPiece);
  std::pair<int32_t, int32_t> Split(int32_t node, int64_t offset);
  int32_t Merge(int32_t left, int32_t right);
  bool ExtendLastAdded(int32_t root, uint32_t addedIndex);
  void StartOver();

  void ReadIn(int32_t node, int64_t offset, int64_t n, unsigned char* out) const;
  template <class Visit> void InOrder(int32_t node, Visit& visit) const;
  template <class Visit> void ReverseOrder(int32_t node, Visit& visit) const;

  ByteArray& Buffer;
  std::vector<Node> Nodes;
  std::vector<int32_t> FreeNodes;
  std::vector<unsigned char> Added;
  int32_t Root = -1;
  uint32_t Random = 0x9E3779B9u;
};
