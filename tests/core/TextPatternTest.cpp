#include "TextPattern.h"
#include "SearchHelpers.h"

#include <cstring>

namespace {

constexpr TextEncoding Utf8 = TextEncoding::Utf8, Sjis = TextEncoding::ShiftJis, Euc = TextEncoding::EucJp,
                       Le = TextEncoding::Utf16LE, Be = TextEncoding::Utf16BE;

} // namespace

TEST(TextPattern, EncodesEachCharacterAsTheChosenEncodingWrites) {
  struct Row {
    const char* text;
    TextEncoding encoding;
    const char* bytes;
  };
  const Row rows[] = {
      {"Kel", Utf8, "4B 65 6C"},
      {"検索", Utf8, "E6 A4 9C E7 B4 A2"},
      {"検索", Sjis, "8C 9F 8D F5"},
      {"検索", Euc, "B8 A1 BA F7"},
      {"検索", Le, "1C 69 22 7D"},
      {"検索", Be, "69 1C 7D 22"},
      {"aア", Sjis, "61 83 41"}, // the second byte of ア is the code of 'A'
      {"aア", Euc, "61 A5 A2"},
      // The wave dash and the minus sign as Linux and as Windows input methods type them.
      {"〜", Sjis, "81 60"},
      {"～", Sjis, "81 60"},
      {"〜", Euc, "A1 C1"},
      {"～", Euc, "A1 C1"},
      {"−", Sjis, "81 7C"},
      {"－", Sjis, "81 7C"},
      {"－", Euc, "A1 DD"},
      {"∥", Sjis, "81 61"},
      // Windows additions: circled numbers, numero sign, IBM kanji.
      {"①", Sjis, "87 40"},
      {"①", Euc, "AD A1"},
      {"№", Sjis, "87 82"},
      {"№", Euc, "AD E2"},
      {"髙", Sjis, "FB FC"},
      {"髙", Euc, "8F F4 FB"},
      // Half-width katakana: one byte in Shift_JIS, two in EUC-JP.
      {"ｱｲ", Sjis, "B1 B2"},
      {"ｱｲ", Euc, "8E B1 8E B2"},
      {"Ａ", Sjis, "82 60"},
      // Beyond the BMP UTF-16 takes a surrogate pair, in the chosen byte order.
      {"𠮷", Le, "42 D8 B7 DF"},
      {"𠮷", Be, "D8 42 DF B7"},
      {"A", Le, "41 00"},
      {"A", Be, "00 41"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.text << " in " << IconvName(row.encoding));
    const PatternResult result = EncodeTextPattern(row.text, row.encoding, false);
    ASSERT_EQ(result.Error, PatternError::None);
    EXPECT_EQ(HexOf(result.Pattern.Values), row.bytes);
    EXPECT_EQ(result.Pattern.Masks, Bytes(result.Pattern.Values.size(), ExactByte));
  }
}

TEST(TextPattern, IgnoreCaseRelaxesOnlyTheBytesOfAsciiLetters) {
  struct Row {
    const char* text;
    TextEncoding encoding;
    const char* values;
    const char* masks;
  };
  const Row rows[] = {
      {"aZ1", Utf8, "41 5A 31", "DF DF FF"},
      {"a-@[", Utf8, "41 2D 40 5B", "DF FF FF FF"}, // '@' and '[' differ from letters in bit 5 only
      {"a", Le, "41 00", "DF FF"},
      {"a", Be, "00 41", "FF DF"},
      {"Ł", Le, "41 01", "FF FF"}, // U+0141 has 0x41 for its low byte but is no ASCII letter
      {"Ł", Be, "01 41", "FF FF"},
      {"aア", Sjis, "41 83 41", "DF FF FF"},
      {"ａＡ", Sjis, "82 81 82 60", "FF FF FF FF"}, // full-width letters are not folded
      {"Éé", Utf8, "C3 89 C3 A9", "FF FF FF FF"},
      {"bア", Euc, "42 A5 A2", "DF FF FF"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.text << " in " << IconvName(row.encoding));
    const PatternResult result = EncodeTextPattern(row.text, row.encoding, true);
    ASSERT_EQ(result.Error, PatternError::None);
    EXPECT_EQ(HexOf(result.Pattern.Values), row.values);
    EXPECT_EQ(HexOf(result.Pattern.Masks), row.masks);
  }
}

TEST(TextPattern, RefusedTexts) {
  struct Row {
    const char* text;
    TextEncoding encoding;
    PatternError error;
    size_t at;
  };
  const Row rows[] = {
      {"", Utf8, PatternError::Empty, 0},
      {"", Le, PatternError::Empty, 0},
      {"€", Sjis, PatternError::NotConvertible, 0},
      {"a€", Sjis, PatternError::NotConvertible, 1},
      {"検€", Euc, PatternError::NotConvertible, 3},
      {"検𠮷", Sjis, PatternError::NotConvertible, 3},
      {"Ł", Sjis, PatternError::NotConvertible, 0},
      {"a\xFF", Utf8, PatternError::InvalidText, 1},
      {"ab\xE3\x80", Le, PatternError::InvalidText, 2},   // cut short
      {"\xED\xA0\x80", Be, PatternError::InvalidText, 0}, // a surrogate written as UTF-8
      {"\xC0\xAF", Utf8, PatternError::InvalidText, 0},   // overlong '/'
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << HexOf(Bytes(row.text, row.text + std::strlen(row.text))) << " in "
                                    << IconvName(row.encoding));
    const PatternResult result = EncodeTextPattern(row.text, row.encoding, true);
    EXPECT_EQ(result.Error, row.error);
    EXPECT_EQ(result.ErrorAt, row.at);
    EXPECT_EQ(result.Pattern.Length(), 0);
  }
}
