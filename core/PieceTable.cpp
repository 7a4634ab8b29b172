#include "PieceTable.h"

#include "FillPattern.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

PieceTable::PieceTable(ByteArray& buffer) : Buffer(buffer) { StartOver(); }

void PieceTable::StartOver() {
  Nodes.clear(); // keeps the capacity, so this allocates nothing after the first time
  FreeNodes.clear();
  Added.clear();
  Root = -1;
  if (Buffer.Length == 0)
    return;
  if (Nodes.capacity() == 0)
    Nodes.reserve(64); // only the first time: after a Materialize the room is already there
  Root = NewNode(false, 0, uint32_t(Buffer.Length), NextPriority());
}

uint32_t PieceTable::NextPriority() {
  Random ^= Random << 13; // xorshift: the treap needs spread, not quality
  Random ^= Random >> 17;
  Random ^= Random << 5;
  return Random;
}

int32_t PieceTable::NewNode(bool added, uint32_t start, uint32_t length, uint32_t priority) {
  Node node;
  node.Added = added;
  node.Start = start;
  node.Length = length;
  node.Bytes = length;
  node.Priority = priority;
  if (!FreeNodes.empty()) {
    const int32_t index = FreeNodes.back();
    FreeNodes.pop_back();
    Nodes[size_t(index)] = node;
    return index;
  }
  Nodes.push_back(node); // Reserve has made room
  return int32_t(Nodes.size() - 1);
}

void PieceTable::Update(int32_t node) {
  Node& n = Nodes[size_t(node)];
  n.Bytes = BytesOf(n.Left) + n.Length + BytesOf(n.Right);
}

int32_t PieceTable::Locate(int64_t& offset) const {
  int32_t node = Root;
  for (;;) {
    const Node& n = Nodes[size_t(node)];
    const int64_t left = BytesOf(n.Left);
    if (offset < left) {
      node = n.Left;
      continue;
    }
    offset -= left;
    if (offset < n.Length)
      return node;
    offset -= n.Length;
    node = n.Right;
  }
}

unsigned char& PieceTable::ByteIn(int32_t node, int64_t inPiece) {
  const Node& n = Nodes[size_t(node)];
  return n.Added ? Added[n.Start + size_t(inPiece)] : Buffer.Data[n.Start + size_t(inPiece)];
}

unsigned char PieceTable::ByteAt(int64_t offset) const {
  const int32_t node = Locate(offset);
  return const_cast<PieceTable*>(this)->ByteIn(node, offset);
}

void PieceTable::SetByteAt(int64_t offset, unsigned char value) {
  const int32_t node = Locate(offset);
  ByteIn(node, offset) = value;
}

std::pair<int32_t, int32_t> PieceTable::Split(int32_t node, int64_t offset) {
  if (node < 0)
    return {-1, -1};
  const int64_t left = BytesOf(Nodes[size_t(node)].Left);
  const uint32_t length = Nodes[size_t(node)].Length;
  if (offset <= left) {
    const auto [before, from] = Split(Nodes[size_t(node)].Left, offset);
    Nodes[size_t(node)].Left = from;
    Update(node);
    return {before, node};
  }
  if (offset >= left + length) {
    const auto [before, from] = Split(Nodes[size_t(node)].Right, offset - left - length);
    Nodes[size_t(node)].Right = before;
    Update(node);
    return {node, from};
  }
  // The offset falls inside this piece: the part from it on becomes a node
  // of the same priority, which may head everything that was to the right.
  const Node n = Nodes[size_t(node)];
  const uint32_t keep = uint32_t(offset - left);
  const int32_t cut = NewNode(n.Added, n.Start + keep, n.Length - keep, n.Priority);
  Nodes[size_t(cut)].Right = n.Right;
  Nodes[size_t(node)].Right = -1;
  Nodes[size_t(node)].Length = keep;
  Update(cut);
  Update(node);
  return {node, cut};
}

int32_t PieceTable::Merge(int32_t left, int32_t right) {
  if (left < 0)
    return right;
  if (right < 0)
    return left;
  if (Nodes[size_t(left)].Priority >= Nodes[size_t(right)].Priority) {
    const int32_t merged = Merge(Nodes[size_t(left)].Right, right);
    Nodes[size_t(left)].Right = merged;
    Update(left);
    return left;
  }
  const int32_t merged = Merge(left, Nodes[size_t(right)].Left);
  Nodes[size_t(right)].Left = merged;
  Update(right);
  return right;
}

// Typing at the end inserts byte after byte into Added: when the last piece
// of the tree ends just before the new byte there, it grows by one instead
// of a new piece being made.
bool PieceTable::ExtendLastAdded(int32_t root, uint32_t addedIndex) {
  if (root < 0)
    return false;
  int32_t last = root;
  while (Nodes[size_t(last)].Right >= 0)
    last = Nodes[size_t(last)].Right;
  const Node& n = Nodes[size_t(last)];
  if (!n.Added || n.Start + n.Length != addedIndex)
    return false;
  ++Nodes[size_t(last)].Length;
  for (int32_t node = root; node >= 0; node = Nodes[size_t(node)].Right)
    ++Nodes[size_t(node)].Bytes;
  return true;
}

void PieceTable::Insert(int64_t offset, unsigned char value) {
  Added.push_back(value); // Reserve has made room
  const uint32_t index = uint32_t(Added.size() - 1);
  const auto [before, from] = Split(Root, offset);
  if (ExtendLastAdded(before, index)) {
    Root = Merge(before, from);
    return;
  }
  const int32_t node = NewNode(true, index, 1, NextPriority());
  Root = Merge(Merge(before, node), from);
}

void PieceTable::Erase(int64_t offset) {
  const auto [before, from] = Split(Root, offset);
  const auto [gone, after] = Split(from, 1);
  FreeNodes.push_back(gone); // one node of one byte: pieces are never empty
  Root = Merge(before, after);
}

void PieceTable::Reserve(int64_t moreBytes, int64_t addedBytes, int64_t places) {
  if (moreBytes > 0 && Length() + moreBytes > Buffer.Capacity)
    GrowBuffer(Buffer, std::min(std::max(AppendGrowth(Buffer.Capacity), Length() + moreBytes - Buffer.Capacity),
                                MaxCapacity - Buffer.Capacity));
  // An edit and its inverse make at most four pieces a place and free two.
  const size_t nodes = Nodes.size() + size_t(4 * places);
  if (nodes > Nodes.capacity())
    Nodes.reserve(std::max<size_t>(Nodes.capacity() * 2, std::max<size_t>(nodes, 64)));
  const size_t freed = FreeNodes.size() + size_t(2 * places);
  if (freed > FreeNodes.capacity())
    FreeNodes.reserve(std::max<size_t>(FreeNodes.capacity() * 2, std::max<size_t>(freed, 64)));
  const size_t added = Added.size() + size_t(addedBytes);
  if (added > UINT32_MAX)
    throw std::bad_alloc(); // pieces count kept bytes in 32 bits
  if (added > Added.capacity())
    Added.reserve(std::max<size_t>(Added.capacity() * 2, std::max<size_t>(added, 64)));
}

void PieceTable::ReadIn(int32_t node, int64_t offset, int64_t n, unsigned char* out) const {
  while (node >= 0 && n > 0) {
    const Node& piece = Nodes[size_t(node)];
    const int64_t left = BytesOf(piece.Left);
    if (offset < left) {
      const int64_t take = std::min(n, left - offset);
      ReadIn(piece.Left, offset, take, out);
      out += take;
      n -= take;
      offset = left;
    }
    const int64_t inPiece = offset - left;
    if (n > 0 && inPiece < piece.Length) {
      const int64_t take = std::min<int64_t>(n, piece.Length - inPiece);
      const unsigned char* source = piece.Added ? Added.data() : Buffer.Data;
      std::memcpy(out, source + piece.Start + inPiece, size_t(take));
      out += take;
      n -= take;
      offset += take;
    }
    offset -= left + piece.Length;
    node = piece.Right;
  }
}

void PieceTable::Read(int64_t offset, int64_t n, unsigned char* out) const { ReadIn(Root, offset, n, out); }

void PieceTable::Erase(int64_t offset, int64_t n) {
  if (n <= 0)
    return;
  const auto [before, from] = Split(Root, offset);
  const auto [gone, after] = Split(from, n);
  // The pieces taken out are used again where there is room to note them;
  // the others wait for the next Materialize.
  auto free = [&](const Node& piece) {
    if (FreeNodes.size() < FreeNodes.capacity())
      FreeNodes.push_back(int32_t(&piece - Nodes.data()));
  };
  InOrder(gone, free);
  Root = Merge(before, after);
}

uint32_t PieceTable::AddBytes(const unsigned char* bytes, int64_t n) {
  const uint32_t start = uint32_t(Added.size());
  Added.insert(Added.end(), bytes, bytes + n); // Reserve has made room
  return start;
}

uint32_t PieceTable::AddRepeated(const unsigned char* pattern, int64_t period, int64_t n) {
  const uint32_t start = uint32_t(Added.size());
  Added.resize(Added.size() + size_t(n)); // Reserve has made room
  RepeatPattern(Added.data() + start, n, pattern, period);
  return start;
}

void PieceTable::InsertRun(int64_t offset, uint32_t start, int64_t n) {
  if (n <= 0)
    return;
  const auto [before, from] = Split(Root, offset);
  const int32_t node = NewNode(true, start, uint32_t(n), NextPriority());
  Root = Merge(Merge(before, node), from);
}

template <class Visit> void PieceTable::InOrder(int32_t node, Visit& visit) const {
  if (node < 0)
    return;
  const Node& n = Nodes[size_t(node)];
  InOrder(n.Left, visit);
  visit(n);
  InOrder(n.Right, visit);
}

template <class Visit> void PieceTable::ReverseOrder(int32_t node, Visit& visit) const {
  if (node < 0)
    return;
  const Node& n = Nodes[size_t(node)];
  ReverseOrder(n.Right, visit);
  visit(n);
  ReverseOrder(n.Left, visit);
}

// Loaded runs keep their order, so each moves once: those going down are
// moved first, from the front, those going up next, from the back; neither
// pass writes over a run not yet moved. Inserted bytes, which come from
// elsewhere, are copied last into the gaps left for them.
void PieceTable::Materialize() noexcept {
  const int64_t total = Length();
  unsigned char* data = Buffer.Data;
  int64_t target = 0;
  auto moveDown = [&](const Node& n) {
    if (!n.Added && target < n.Start)
      std::memmove(data + target, data + n.Start, n.Length);
    target += n.Length;
  };
  InOrder(Root, moveDown);
  int64_t end = total;
  auto moveUp = [&](const Node& n) {
    end -= n.Length;
    if (!n.Added && end > n.Start)
      std::memmove(data + end, data + n.Start, n.Length);
  };
  ReverseOrder(Root, moveUp);
  target = 0;
  auto copyAdded = [&](const Node& n) {
    if (n.Added)
      std::memcpy(data + target, Added.data() + n.Start, n.Length);
    target += n.Length;
  };
  InOrder(Root, copyAdded);
  Buffer.Length = int32_t(total);
  StartOver();
}
