#pragma once
// The document against a reference file, byte for byte at the same offset
// (no alignment of inserted or deleted runs). Where one is longer, its extra
// bytes differ, and they run on from a differing run just before them.
//
// Nothing is kept of earlier answers: each question reads the document as it
// stands, so edits, undo and redo never leave a stale list behind. The
// document is read in place, on both sides of its gap, never moving it. Long
// stretches are compared with memcmp, and a block is only looked into where
// memcmp says it differs, so walking to a difference runs at memcmp's speed.

#include "ByteArray.h"
#include "EditorView.h"
#include "GapBuffer.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class Comparison {
public:
  explicit Comparison(ByteArray&& reference) : Reference(std::move(reference)) {}

  int64_t ReferenceLength() const { return Reference.Length; }
  const unsigned char* ReferenceBytes() const { return Reference.Data; }

  // The run of differing bytes that starts after byte (the next run, when
  // byte lies in one), or nothing. A run may go on past the document's end
  // when the reference is longer: its Last is then the reference's.
  std::optional<ByteRange> NextRun(const GapBuffer& document, int64_t byte) const;
  // The run that starts before byte (the one byte lies in, when it does not
  // start there), or nothing.
  std::optional<ByteRange> PreviousRun(const GapBuffer& document, int64_t byte) const;

  // The differing bytes among count page bytes at first (copied out of the
  // document by whoever draws them), as runs (first, count) counted from the
  // page's first byte. Costs the page's bytes only.
  void PageRuns(const unsigned char* pageBytes, int64_t first, int64_t count,
                std::vector<std::pair<int, int>>& runs) const;

  // Whether byte differs, for tests and the page's edges.
  bool Differs(const GapBuffer& document, int64_t byte) const;

  // The blocks memcmp compares at a time. Large enough that each block's
  // call and the prefetcher's start on a new stretch cost nothing beside the
  // bytes: a walk backward, block after block toward the start, ran 1.2x
  // memcmp's time with blocks of 16 KiB and runs at its speed with these.
  // Small enough that looking into a differing block with words is cheap
  // (tens of microseconds).
  static constexpr int64_t BlockBytes = 256 * 1024;

private:
  friend class DifferenceCount;
  // In [from, document and reference's longer end): the first differing
  // (equal) byte, or that end.
  int64_t FirstDiffering(const GapBuffer& document, int64_t from) const;
  int64_t FirstEqual(const GapBuffer& document, int64_t from) const;
  // In [0, to): the last differing (equal) byte, or -1.
  int64_t LastDiffering(const GapBuffer& document, int64_t to) const;
  int64_t LastEqual(const GapBuffer& document, int64_t to) const;

  ByteArray Reference;
};

// Counting every differing byte and run, a slice at a time so that the
// window can show progress and take キャンセル between slices. The document
// must not change while a count runs.
class DifferenceCount {
public:
  DifferenceCount(const Comparison& comparison, const GapBuffer& document);

  // Compares up to sliceBytes more bytes; true once the count is complete.
  bool Step(int64_t sliceBytes);
  double Progress() const { return Common == 0 ? 1.0 : double(Position) / double(Common); }
  int64_t Bytes() const { return Bytes_; }
  int64_t Runs() const { return Runs_; }

private:
  const unsigned char* Reference;
  DocumentPieces Pieces;
  int64_t Common = 0; // bytes both have
  int64_t Extra = 0;  // bytes the longer one has past them
  int64_t Position = 0;
  bool LastDiffered = false;
  bool Done = false;
  int64_t Bytes_ = 0;
  int64_t Runs_ = 0;
};

// The kernels on two plain arrays of n bytes, for the benchmarks too: the
// first (last) differing or equal byte, n or -1 when there is none.
int64_t FirstDifferingByte(const unsigned char* a, const unsigned char* b, int64_t n);
int64_t LastDifferingByte(const unsigned char* a, const unsigned char* b, int64_t n);
int64_t FirstEqualByte(const unsigned char* a, const unsigned char* b, int64_t n);
int64_t LastEqualByte(const unsigned char* a, const unsigned char* b, int64_t n);
// Adds the differing bytes of n and the runs that start among them;
// lastDiffered says whether the byte before a differed, and is then set for
// the last of these.
void CountDifferences(const unsigned char* a, const unsigned char* b, int64_t n, bool& lastDiffered, int64_t& bytes,
                      int64_t& runs);
