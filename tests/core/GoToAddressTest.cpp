/*
 * Tests ParseGoTo, which turns the text typed into a Go to box into a byte offset from the
 * cursor's byte and the document's length. Bare digits are hex, with or without 0x; "#" makes them
 * decimal; "high:low" joins two four-digit hex halves; "+" and "-" count from the cursor. Text
 * that does not fit these forms is NotValid. A target past the append position or below zero is
 * OutOfRange.
 */
#include "GoToAddress.h"

#include <gtest/gtest.h>

namespace {

// Decimal 74565, so "12345", "0001:2345" and "#74565" each land exactly on it.
constexpr int64_t Length = 0x12345; // the append position
// With the cursor on byte 0x100, "-100" reaches byte 0 and "-101" falls below it.
constexpr int64_t CursorByte = 0x100;

} // namespace

TEST(GoToAddress, AcceptedForms) {
  // Each text paired with the byte it must reach; blanks around the text, including the three-byte
  // ideographic space, are trimmed.
  const std::pair<const char*, int64_t> rows[] = {
      {"12345", 0x12345},
      {"0", 0},
      {"abcd", 0xABCD},
      {"AbCd", 0xABCD},
      {"0x12345", 0x12345},
      {"0X1f", 0x1F},
      {"000000000000000000000012", 0x12}, // leading zeros never overflow
      {"0001:2340", 0x12340},
      {"1:2340", 0x12340},
      {"0000:0000", 0},
      {"0:0", 0},
      {"0001:2345", Length},
      {"#74565", 74565},
      {"#0", 0},
      {"+10", CursorByte + 0x10},
      {"+0x10", CursorByte + 0x10},
      {"-FF", CursorByte - 0xFF},
      {"-100", 0},
      {"-0", CursorByte},
      {"+0", CursorByte},
      {"  12 ", 0x12},
      {"\t#18\t", 18},
      {"\xE3\x80\x80"
       "+1\xE3\x80\x80",
       CursorByte + 1},
  };
  for (const auto& [text, target] : rows) {
    SCOPED_TRACE(text);
    const GoToResult result = ParseGoTo(text, CursorByte, Length);
    EXPECT_EQ(result.Error, GoToError::None);
    EXPECT_EQ(result.ByteOffset, target);
  }
  // A cursor past the append position (a click below the last line): a
  // jump counts from the append position.
  EXPECT_EQ(ParseGoTo("-4", Length + 100, Length).ByteOffset, Length - 4);
  // The cursor lies 100 bytes past the end, yet "+0" lands on Length itself.
  EXPECT_EQ(ParseGoTo("+0", Length + 100, Length).ByteOffset, Length);
}

TEST(GoToAddress, RefusedTexts) {
  // NotValid is for text outside the grammar, such as a sign after a prefix, a decimal hex digit,
  // or a half longer than four digits. OutOfRange is for text that parses: "+12246" gives 0x100 +
  // 0x12246 = 0x12346, one past Length, and overlong digit runs must report range rather than
  // wrap.
  const std::pair<const char*, GoToError> rows[] = {
      {"", GoToError::NotValid},
      {"   ", GoToError::NotValid},
      {"0x", GoToError::NotValid},
      {"#", GoToError::NotValid},
      {"+", GoToError::NotValid},
      {"-", GoToError::NotValid},
      {"+0x", GoToError::NotValid},
      {"12G", GoToError::NotValid},
      {"1 2", GoToError::NotValid},
      {"+ 1", GoToError::NotValid},
      {"#1A", GoToError::NotValid},
      {"#-1", GoToError::NotValid},
      {"#0x10", GoToError::NotValid},
      {"++1", GoToError::NotValid},
      {"-+1", GoToError::NotValid},
      {"0x-1", GoToError::NotValid},
      {":2340", GoToError::NotValid},
      {"0001:", GoToError::NotValid},
      {"00001:2340", GoToError::NotValid},
      {"0001:23400", GoToError::NotValid},
      {"0x0001:2340", GoToError::NotValid},
      {"1:2:3", GoToError::NotValid},
      {"+1:0", GoToError::NotValid},
      {"\xEF\xBC\x91", GoToError::NotValid}, // a full-width digit
      {"12346", GoToError::OutOfRange},      // one past the append position
      {"0001:2346", GoToError::OutOfRange},
      {"FFFF:FFFF", GoToError::OutOfRange},
      {"#74566", GoToError::OutOfRange},
      {"-101", GoToError::OutOfRange},
      {"+12246", GoToError::OutOfRange},
      {"FFFFFFFFFFFFFFFFFFFFFFFF", GoToError::OutOfRange},
      {"#99999999999999999999999999", GoToError::OutOfRange},
      {"+FFFFFFFFFFFFFFFFFFFFFFFFFFFF", GoToError::OutOfRange},
      {"-FFFFFFFFFFFFFFFFFFFFFFFFFFFF", GoToError::OutOfRange},
  };
  for (const auto& [text, error] : rows) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseGoTo(text, CursorByte, Length).Error, error);
  }
}

// In an empty document only offset 0, the append position, is reachable.
TEST(GoToAddress, TargetsAtTheEdgesOfTheSmallestAndLargestDocuments) {
  EXPECT_EQ(ParseGoTo("0", 0, 0).Error, GoToError::None);
  EXPECT_EQ(ParseGoTo("-0", 0, 0).Error, GoToError::None);
  EXPECT_EQ(ParseGoTo("1", 0, 0).Error, GoToError::OutOfRange);
  EXPECT_EQ(ParseGoTo("-1", 0, 0).Error, GoToError::OutOfRange);
  // The largest document: its append position is reachable, the byte after is not.
  EXPECT_EQ(ParseGoTo("7FFF:FFFF", 0, INT32_MAX).ByteOffset, INT32_MAX);
  // 0x80000000 is INT32_MAX + 1.
  EXPECT_EQ(ParseGoTo("80000000", 0, INT32_MAX).Error, GoToError::OutOfRange);
}
