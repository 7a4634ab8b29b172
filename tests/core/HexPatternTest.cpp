#include "HexPattern.h"
#include "SearchHelpers.h"

TEST(HexPattern, AcceptedTexts) {
  struct Row {
    const char* text;
    Bytes values, masks;
  };
  // "? ?4B" shows that blank-dropping also joins a split wildcard pair.
  const Row rows[] = {
      {"4B", {0x4B}, {0xFF}},
      {"4b 65", {0x4B, 0x65}, {0xFF, 0xFF}},
      {"00fF", {0x00, 0xFF}, {0xFF, 0xFF}},
      {"  4B\t65  ", {0x4B, 0x65}, {0xFF, 0xFF}},
      {"4 B6 5", {0x4B, 0x65}, {0xFF, 0xFF}}, // blanks are ignored even inside a pair
      {"4B\xE3\x80\x80"
       "65",
       {0x4B, 0x65},
       {0xFF, 0xFF}}, // the ideographic space is a blank too
      {"?? 4B", {0x00, 0x4B}, {0x00, 0xFF}},
      {"4B ??", {0x4B, 0x00}, {0xFF, 0x00}},
      {"4B ?? ?? 65", {0x4B, 0, 0, 0x65}, {0xFF, 0, 0, 0xFF}},
      {"4B??65", {0x4B, 0, 0x65}, {0xFF, 0, 0xFF}},
      {"? ?4B", {0x00, 0x4B}, {0x00, 0xFF}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const PatternResult result = ParseHexPattern(row.text);
    ASSERT_EQ(result.Error, PatternError::None);
    EXPECT_EQ(result.Pattern.Values, row.values);
    EXPECT_EQ(result.Pattern.Masks, row.masks);
  }
}

TEST(HexPattern, RefusedTexts) {
  struct Row {
    const char* text;
    PatternError error;
    size_t at;
  };
  const Row rows[] = {
      {"", PatternError::Empty, 0},
      {"   \t", PatternError::Empty, 0},
      {"\xE3\x80\x80", PatternError::Empty, 0},
      {"4", PatternError::OddDigits, 0},
      {"4B 6", PatternError::OddDigits, 3},
      {"4B ?", PatternError::OddDigits, 3},
      {"???", PatternError::OddDigits, 2},
      {"4G", PatternError::BadCharacter, 1},
      {"0x4B", PatternError::BadCharacter, 1},
      {"4B,65", PatternError::BadCharacter, 2},
      {"4B *", PatternError::BadCharacter, 3},
      {"4B \xEF\xBC\x91", PatternError::BadCharacter, 3}, // a full-width digit
      {"4?", PatternError::HalfWildcard, 0},
      {"4B ?6", PatternError::HalfWildcard, 3},
      {"??", PatternError::OnlyWildcards, 0},
      {"?? ?? ??", PatternError::OnlyWildcards, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const PatternResult result = ParseHexPattern(row.text);
    EXPECT_EQ(result.Error, row.error);
    EXPECT_EQ(result.ErrorAt, row.at);
    // A refused text never yields a partial pattern.
    EXPECT_EQ(result.Pattern.Length(), 0);
  }
}
