/*
 * Tests how EncodeText turns text into the bytes of a pane's encoding, both when typed and when
 * pasted. Printable text must give the same bytes either way. Text that cannot be converted
 * reports the first character refused and gives no bytes. Control characters are refused when
 * typed but kept when pasted, and an empty typed text reports Empty.
 */
#include "TextEntry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Short names for the four encodings the rows use.
constexpr CharEncoding Ascii = CharEncoding::Ascii, Sjis = CharEncoding::ShiftJis, Euc = CharEncoding::EucJp,
                       Utf8 = CharEncoding::Utf8;

// Formats bytes as upper-case hex pairs separated by single spaces, the form the expected bytes
// take in the rows; no bytes gives "".
std::string Hex(const std::vector<unsigned char>& bytes) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text;
  for (const unsigned char b : bytes) {
    // A space goes only between bytes, never before the first or after the last.
    if (!text.empty())
      text += ' ';
    // High nibble, then low nibble: 0xBF gives 0xBF >> 4 = 11, which is 'B', and 0xBF & 15 = 15,
    // which is 'F'.
    text += Digits[b >> 4];
    text += Digits[b & 15];
  }
  return text;
}

} // namespace

TEST(TextEntry, TypedCharactersBecomeTheBytesOfThePanesEncoding) {
  struct Row {
    const char* text;
    CharEncoding encoding;
    const char* bytes;
  };
  const Row rows[] = {
      {"xyz", Ascii, "78 79 7A"},
      {" ~", Ascii, "20 7E"},
      {"xyz", Sjis, "78 79 7A"},
      {"漢", Sjis, "8A BF"},
      {"ｱ", Sjis, "B1"},     // half-width katakana: one byte
      {"表", Sjis, "95 5C"}, // its second byte is the code of '\'
      {"～", Sjis, "81 60"}, // the Windows wave dash, as a Windows program writes it
      {"①", Sjis, "87 40"},
      {"漢", Euc, "B4 C1"},
      {"ｱ", Euc, "8E B1"},
      {"丂", Euc, "8F B0 A1"}, // JIS X 0212: three bytes
      {"A", Utf8, "41"},
      {"é", Utf8, "C3 A9"},
      {"漢", Utf8, "E6 BC A2"},
      {"😀", Utf8, "F0 9F 98 80"},
      {"aア漢", Utf8, "61 E3 82 A2 E6 BC A2"}, // an input method's phrase: one piece
      {"aア漢", Sjis, "61 83 41 8A BF"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.text << " in " << CharEncodingName(row.encoding));
    // Typed and pasted printable text must give identical bytes, so both uses are checked against
    // the same row.
    const EncodedText typed = EncodeText(row.text, row.encoding, TextUse::Typed);
    ASSERT_EQ(typed.Error, EncodedText::Problem::None);
    EXPECT_EQ(Hex(typed.Bytes), row.bytes);
    EXPECT_EQ(Hex(EncodeText(row.text, row.encoding, TextUse::Pasted).Bytes), row.bytes);
  }
}

TEST(TextEntry, AnUnrepresentableCharacterIsNamedAndNothingIsWritten) {
  struct Row {
    const char* text;
    CharEncoding encoding;
    const char* refused;
  };
  const Row rows[] = {
      {"é", Ascii, "é"},
      {"ab漢c", Ascii, "漢"},
      {"a€b", Sjis, "€"},
      {"😀", Sjis, "😀"},
      {"x€", Euc, "€"},
      {"é", Sjis, "é"},
      {"ok\xFFok", Utf8, "\xFF"},     // not UTF-8 at all
      {"\xED\xA0\x80", Utf8, "\xED"}, // a surrogate
      {"\xC0\xAF", Sjis, "\xC0"},     // an overlong '/'
  };
  for (const Row& row : rows) {
    // Refusal must be the same whether the text is typed or pasted.
    for (const TextUse use : {TextUse::Typed, TextUse::Pasted}) {
      SCOPED_TRACE(testing::Message() << row.text << " in " << CharEncodingName(row.encoding) << " use " << int(use));
      const EncodedText result = EncodeText(row.text, row.encoding, use);
      EXPECT_EQ(result.Error, EncodedText::Problem::NotConvertible);
      EXPECT_EQ(result.Refused, row.refused);
      // Nothing is written even when characters before the refused one convert, as "ab" does in
      // "ab漢c".
      EXPECT_TRUE(result.Bytes.empty());
    }
  }
}

// Typed control characters (Enter, Tab, Escape, DEL, C1) type nothing and
// are no refusal; pasted text keeps its tabs and line breaks.
TEST(TextEntry, ControlCharactersTypeNothingButPasteAsText) {
  for (const CharEncoding encoding : {Ascii, Sjis, Euc, Utf8}) {
    SCOPED_TRACE(CharEncodingName(encoding));
    // "a\nb" checks that one control character among printable ones still refuses the whole typed
    // text.
    for (const char* control : {"\r", "\t", "\x1B", "\x7F", "\xC2\x85", "a\nb"})
      EXPECT_EQ(EncodeText(control, encoding, TextUse::Typed).Error, EncodedText::Problem::Control) << control;
    EXPECT_EQ(Hex(EncodeText("a\tb\r\n", encoding, TextUse::Pasted).Bytes), "61 09 62 0D 0A");
    // The explicit length keeps the NUL byte, which a plain C string would end at.
    EXPECT_EQ(Hex(EncodeText(std::string("\0", 1), encoding, TextUse::Pasted).Bytes), "00");
    EXPECT_EQ(EncodeText("", encoding, TextUse::Typed).Error, EncodedText::Problem::Empty);
  }
}
