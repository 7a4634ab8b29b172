// Steps made from keys, checked against what the editor itself does with the
// same keys, and applied and reverted on the bytes.
#include "EditStep.h"
#include "EditorFixture.h"
#include "KeyMap.h"

#include <random>

namespace {

std::vector<unsigned char> BytesOf(const GapBuffer& buffer) {
  std::vector<unsigned char> bytes(size_t(buffer.Length()));
  buffer.Read(0, buffer.Length(), bytes.data());
  return bytes;
}

// Bytes as a file loads them: the capacity exactly their length.
GapBuffer BufferOf(const std::vector<unsigned char>& bytes) {
  ByteArray loaded;
  GrowBuffer(loaded, int64_t(bytes.size()));
  loaded.Length = int32_t(bytes.size());
  if (!bytes.empty())
    std::memcpy(loaded.Data, bytes.data(), bytes.size());
  return GapBuffer(std::move(loaded));
}

// The editor's own key handling is the reference: a step made for the same
// key at the same cursor, applied to the same bytes, must give the bytes
// and the cursor the editor gives, and no step exactly where the editor
// changes nothing.
TEST(EditStep, MatchesTheEditorKeyForKey) {
  const unsigned seed = 4242;
  std::mt19937 rng(seed);
  for (int round = 0; round < 3000; ++round) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
    EditorFixture f;
    f.LoadSize(rng() % 40); // 0 to 39 bytes: empty, partial and full lines
    const int64_t end = f.Ed.Doc().AppendPosition();
    const int64_t cursor = int64_t(rng() % uint32_t(end + 6)) - 2; // a little outside on both sides
    f.Place(cursor);
    const std::vector<unsigned char> original = f.Bytes();
    GapBuffer copy = BufferOf(original);

    const int kind = int(rng() % 3);
    const int value = int(rng() % 16);
    std::optional<EditStep> step;
    if (kind == 0) {
      step = NibbleStep(copy, cursor, value);
      f.Ed.EnterNibble(value);
    } else {
      step = DeleteStep(copy, cursor, kind == 2);
      f.Ed.Doc().DeleteByte(kind == 2);
    }
    const bool editorChanged = f.Ed.Doc().Modified();
    ASSERT_EQ(step.has_value(), editorChanged);
    if (!step)
      continue;
    EXPECT_EQ(step->CursorBefore, cursor);
    EXPECT_EQ(step->CursorAfter, f.Ed.Doc().Cursor());
    ApplyStep(copy, *step);
    ASSERT_EQ(BytesOf(copy), f.Bytes());
    RevertStep(copy, *step);
    ASSERT_EQ(BytesOf(copy), original);
  }
}

TEST(EditStep, KindsAndBytesOfEachKey) {
  const GapBuffer buffer = BufferOf({0x12, 0x34});
  const struct {
    const char* Name;
    std::optional<EditStep> Step;
    EditStep Expected;
  } cases[] = {
      {"high nibble", NibbleStep(buffer, 2, 0xA), {2, 3, 1, StepKind::Overwrite, 0x34, 0xA4}},
      {"low nibble", NibbleStep(buffer, 1, 0xF), {1, 2, 0, StepKind::Overwrite, 0x12, 0x1F}},
      {"same digit", NibbleStep(buffer, 0, 0x1), {0, 1, 0, StepKind::Overwrite, 0x12, 0x12}},
      {"append", NibbleStep(buffer, 4, 0x7), {4, 5, 2, StepKind::Append, 0, 0x70}},
      {"delete", DeleteStep(buffer, 3, false), {3, 3, 1, StepKind::Delete, 0x34, 0}},
      {"backspace at the append position", DeleteStep(buffer, 4, true), {4, 2, 1, StepKind::Delete, 0x34, 0}},
      {"backspace one past it", DeleteStep(buffer, 5, true), {5, 3, 1, StepKind::Delete, 0x34, 0}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.Step.has_value()) << c.Name;
    EXPECT_EQ(*c.Step, c.Expected) << c.Name;
  }
  EXPECT_FALSE(ChangesBytes(*NibbleStep(buffer, 0, 0x1)));
  EXPECT_TRUE(ChangesBytes(*NibbleStep(buffer, 4, 0x0))); // an appended zero is still a new byte
  EXPECT_FALSE(NibbleStep(buffer, 5, 0).has_value());
  EXPECT_FALSE(NibbleStep(buffer, -1, 0).has_value());
  EXPECT_FALSE(DeleteStep(buffer, 4, false).has_value());
  EXPECT_FALSE(DeleteStep(buffer, 1, true).has_value());
  EXPECT_FALSE(DeleteStep(buffer, 6, true).has_value());
}

// Re-inserting a byte into a full buffer grows it as typing at the end would.
TEST(EditStep, RevertingADeleteGrowsAFullBuffer) {
  GapBuffer buffer = BufferOf({1, 3}); // Length == Capacity, as a file loads
  const EditStep removedTwo{2, 2, 1, StepKind::Delete, 0x02, 0};
  RevertStep(buffer, removedTwo);
  EXPECT_EQ(BytesOf(buffer), (std::vector<unsigned char>{1, 2, 3}));
  EXPECT_GE(buffer.Capacity(), 3);
}

} // namespace
