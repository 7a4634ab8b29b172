// Checksums and hashes against the standards' known answers, of ranges that
// cross the buffer's gap, and stopped part-way.
#include "RangeHashes.h"
#include "EditorFixture.h"

#include <thread>

namespace {

// One row of the known-answer table: a label for the trace, the input, and the expected values in
// the order HashValues holds them, which the per-kind loop below indexes by kind number.
struct Known {
  const char* Name;
  std::string Input;
  HashValues Values;
};

// A function-local static, so the table and its million-byte input are built once, on the first
// call, however many tests read it.
const std::vector<Known>& KnownAnswers() {
  static const std::vector<Known> table = {
      {"empty",
       "",
       {"00000000", "00000001", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
        "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
        "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a"
        "8"
        "1a538327af927da3e",
        "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a",
        "786a02f742015903c6c6fd852552d272912f4740e15847618a86e217f71f5419d25e1031afee585313896444934eb04b903a685b1448b7"
        "5"
        "5d56f701afe9be2ce"}},
      {"abc",
       "abc",
       {"352441c2", "024d0127", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d",
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
        "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce8"
        "0"
        "e2a9ac94fa54ca49f",
        "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532",
        "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d17d87c5392aab792dc252d5de4533cc9518d38aa8dbf192"
        "5"
        "ab92386edd4009923"}},
      {"a million a",
       std::string(1000000, 'a'),
       {"dc25bfbc", "15d870f9", "7707d6ae4e027c70eea2a935c2296f21", "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
        "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0",
        "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa"
        "2"
        "e4eadb217ad8cc09b",
        "5c8875ae474a3634ba4fd55ec85bffd661f32aca75c6d699d0cdcb6c115891c1",
        "98fb3efb7206fd19ebf69b6f312cf7b64e3b94dbe1a17107913975a793f177e1d077609d7fba363cbba00d05f7aa4e4fa8715d6428104c"
        "0"
        "a75643b0ff3fd3eaf"}},
  };
  return table;
}

// Views a string's characters as unsigned bytes in place, so a BytePiece can point into the known
// input without a copy.
const unsigned char* Raw(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

TEST(RangeHashes, KnownAnswersInOnePassAndInOddPieces) {
  for (const Known& known : KnownAnswers()) {
    SCOPED_TRACE(known.Name);
    WorkControl control;
    // Whole, and cut in pieces that fall across the slices' borders.
    EXPECT_EQ(HashPieces({{Raw(known.Input), int64_t(known.Input.size())}}, control), known.Values);
    std::vector<BytePiece> pieces;
    // Piece lengths grow by step = step * 3 + 1, giving 1, 4, 13, 40, 121…, so the cuts fall at
    // uneven places; the last piece is clipped to what is left, e.g. "abc" becomes 1 byte then
    // min(4, 2) = 2 bytes. The empty input makes no pieces at all and must still give the empty
    // row's values.
    for (size_t at = 0, step = 1; at < known.Input.size(); at += step, step = step * 3 + 1)
      pieces.push_back({Raw(known.Input) + at, int64_t(std::min(step, known.Input.size() - at))});
    EXPECT_EQ(HashPieces(pieces, control), known.Values);
    // Each algorithm alone gives its own value and leaves the others empty.
    for (int k = 0; k < HashKindCount; ++k) {
      // The third argument is a mask with bit k choosing kind k; the dereference relies on control
      // never being cancelled in this test.
      const HashValues alone = *HashPieces({{Raw(known.Input), int64_t(known.Input.size())}}, control, 1u << k);
      for (int other = 0; other < HashKindCount; ++other)
        EXPECT_EQ(alone[size_t(other)], other == k ? known.Values[size_t(k)] : "") << HashName(HashKind(other));
    }
  }
}

// A range across the gap, walked in place: the same values as the bytes
// copied out, and the gap stays where the edit left it.
TEST(RangeHashes, ARangeAcrossTheGapHashesAsItsBytes) {
  EditorFixture f;
  f.LoadSize(300000);
  // Cursor positions count two per byte, as the tests elsewhere compare Cursor() with byte * 2, so
  // this stands on byte 100000.
  f.Place(2 * 100000);
  f.Ed.Doc().ToggleInsertMode();
  f.Type("AB"); // opens the gap at byte 100000
  ASSERT_GT(f.Ed.Doc().Bytes().GapBytes(), 0);
  const int64_t gapAt = f.Ed.Doc().Bytes().GapOffset();
  for (const auto& [first, length] :
       std::vector<std::pair<int64_t, int64_t>>{{0, 300001}, {99990, 20}, {100001, 5000}, {0, 100001}, {5, 0}}) {
    SCOPED_TRACE(std::to_string(first) + "+" + std::to_string(length));
    // Pieces splits the range at the gap into the bytes before it and the bytes after; either part
    // may be empty.
    const auto [before, after] = f.Ed.Doc().Bytes().Pieces(first, length);
    WorkControl control;
    const HashValues inPlace = *HashPieces({before, after}, control);
    const std::vector<unsigned char> all = f.Bytes();
    const HashValues copied = *HashPieces({{all.data() + first, length}}, control);
    EXPECT_EQ(inPlace, copied);
    // Twice the length, because the same control is shared by both HashPieces calls and each adds
    // the bytes it walked.
    EXPECT_EQ(control.BytesDone.load(), 2 * length);
  }
  // Hashing through Pieces only reads, so the gap must not have been closed or moved.
  EXPECT_EQ(f.Ed.Doc().Bytes().GapOffset(), gapAt);
}

TEST(RangeHashes, AStopPartWayEndsTheWorkWithNoValues) {
  // 64 MiB of one byte, large enough that the worker is still running when the stop arrives.
  std::vector<unsigned char> bytes(size_t(64) << 20, 0x5A);
  WorkControl control;
  // Starts non-empty, so the EXPECT_FALSE below shows that HashPieces returned an empty optional
  // rather than that the worker never assigned it.
  std::optional<HashValues> values = HashValues{};
  std::thread worker([&] { values = HashPieces({{bytes.data(), int64_t(bytes.size())}}, control); });
  // Waiting for the first progress makes the stop land part-way, not before the work begins.
  while (control.BytesDone.load() == 0)
    std::this_thread::yield();
  control.Cancel = true;
  worker.join();
  EXPECT_FALSE(values);
  EXPECT_LT(control.BytesDone.load(), int64_t(bytes.size()));
}

TEST(RangeHashes, TypedValuesMatchWithoutCaseOrBlanks) {
  const std::string value = "352441c2";
  EXPECT_TRUE(HashMatches("352441C2", value));
  EXPECT_TRUE(HashMatches(" 35 24 41 c2\n", value));
  EXPECT_TRUE(HashMatches("3524\xE3\x80\x80"
                          "41c2",
                          value)); // an ideographic space
  EXPECT_FALSE(HashMatches("352441c", value));
  EXPECT_FALSE(HashMatches("0x352441c2", value));
  // Two empty strings do not match, so a blank entry never confirms a value.
  EXPECT_FALSE(HashMatches("", ""));
  EXPECT_FALSE(HashMatches("  ", value));
}

} // namespace
