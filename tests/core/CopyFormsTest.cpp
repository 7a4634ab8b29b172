/*
 * Tests three formatters that turn bytes into text, a decoder that turns bytes into text in a
 * chosen character encoding, and a checker for Base64 text. The helpers below size each output
 * buffer with FormattedLength and let FormatBytes fill it, so a formatter that writes a different
 * number of characters from its stated length fails here.
 */
#include "CopyForms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The string starts as FormattedLength copies of '?', so any position FormatBytes leaves unwritten
// still holds a '?' afterwards.
std::string Formatted(CopyForm form, const std::vector<unsigned char>& bytes) {
  std::string out(FormattedLength(form, bytes.size()), '?');
  FormatBytes(form, bytes.data(), bytes.size(), out.data());
  return out;
}

// Returns the bytes 0, 1, ..., n-1, each cast to unsigned char, so for n = 1000 the values wrap
// back to 0 after 255.
std::vector<unsigned char> Count(int n) {
  std::vector<unsigned char> bytes;
  for (int i = 0; i < n; ++i)
    bytes.push_back(static_cast<unsigned char>(i));
  return bytes;
}

// The chars are reinterpreted as unsigned bytes, so \x escapes above 0x7F in the row literals
// reach DecodeBytes as the values 128 to 255.
std::string Decoded(const std::string& bytes, CharEncoding encoding) {
  return DecodeBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), encoding);
}

} // namespace

TEST(CopyForms, EachFormWritesExactlyItsLength) {
  const std::vector<unsigned char> kel = {0x4B, 0x65, 0x6C};
  EXPECT_EQ(Formatted(CopyForm::Hex, kel), "4B656C");
  EXPECT_EQ(Formatted(CopyForm::CArray, kel), "{ 0x4B, 0x65, 0x6C }");
  EXPECT_EQ(Formatted(CopyForm::PythonBytes, kel), "b'\\x4b\\x65\\x6c'");
  EXPECT_EQ(Formatted(CopyForm::Hex, {0x00, 0xFF}), "00FF");
  EXPECT_EQ(Formatted(CopyForm::PythonBytes, {0x27, 0x5C}), "b'\\x27\\x5c'"); // a quote and a backslash stay escaped
  // Sixteen a line: the line breaks come after the 16th and the 32nd, never at the end.
  EXPECT_EQ(Formatted(CopyForm::CArray, Count(16)),
            "{ 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F }");
  // At 17 bytes the line break follows the comma after 0x0F, and the 17th byte opens a second line
  // indented by two spaces.
  EXPECT_EQ(Formatted(CopyForm::CArray, Count(17)),
            "{ 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,\n"
            "  0x10 }");
  // The sizes sit on either side of the 16-byte and 32-byte line breaks, plus one long input.
  for (const CopyForm form : {CopyForm::Hex, CopyForm::CArray, CopyForm::PythonBytes})
    for (const int n : {1, 15, 16, 17, 32, 33, 1000}) {
      const std::string out = Formatted(form, Count(n));
      EXPECT_EQ(out.find('?'), std::string::npos) << int(form) << " " << n; // every character written
    }
}

TEST(CopyForms, TextDecodesInThePanesEncodingWithReplacementCharacters) {
  struct Row {
    std::string bytes;
    CharEncoding encoding;
    std::string text;
  };
  // Each invalid or unfinished sequence yields U+FFFD. In the UTF-8 row, the two leading bytes of
  // an unfinished sequence give two replacement characters before '!', one for each byte.
  const Row rows[] = {
      {"Kel\tvane\n", CharEncoding::Ascii, "Kel\tvane\n"},
      {"A\x80Z", CharEncoding::Ascii, "A\uFFFDZ"},
      {"\x8A\xBF\xB1", CharEncoding::ShiftJis, "漢ｱ"},
      {"a\x80\x62", CharEncoding::ShiftJis, "a\uFFFDb"},
      {"a\x8A", CharEncoding::ShiftJis, "a\uFFFD"}, // cut by the end of the selection
      {"\xB4\xC1\x8F\xB0\xA1", CharEncoding::EucJp, "漢丂"},
      {"\xE6\xBC\xA2\xF0\x9F\x98\x80", CharEncoding::Utf8, "漢😀"},
      {"\xE6\xBC!", CharEncoding::Utf8, "\uFFFD\uFFFD!"},
      {"\xFF\xFE", CharEncoding::Utf8, "\uFFFD\uFFFD"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Decoded(row.bytes, row.encoding), row.text) << CharEncodingName(row.encoding);
}

TEST(CopyForms, Base64TextIsCheckedCharacterByCharacter) {
  struct Row {
    const char* text;
    Base64Check::Problem error;
    const char* digitsOrRefused;
  };
  using P = Base64Check::Problem;
  // Spaces, CR, LF and tab are dropped from Digits. On a bad character, Refused holds that
  // character. On a length or padding problem Refused is empty, for example with "S2Vsd", whose
  // five digits are not a multiple of four.
  const Row rows[] = {
      {"S2Vs", P::None, "S2Vs"},
      {"S2Vsdg==", P::None, "S2Vsdg=="},
      {" S2Vs\r\ndmFu\tZQ==\n", P::None, "S2VsdmFuZQ=="},
      {"", P::None, ""},
      {"S2V*", P::BadCharacter, "*"},
      {"S2V-", P::BadCharacter, "-"}, // the URL alphabet is another form
      {"S2Vs漢", P::BadCharacter, "漢"},
      {"S2Vsd", P::BadLength, ""},
      {"S2V", P::BadLength, ""},
      {"S2==S2==", P::BadPadding, ""},
      {"S===", P::BadPadding, ""},
      {"S2=s", P::BadPadding, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const Base64Check check = CheckBase64Text(row.text);
    EXPECT_EQ(check.Error, row.error);
    // A passing row compares the cleaned digits, and a failing row compares the refused text.
    EXPECT_EQ(row.error == P::None ? check.Digits : check.Refused, row.digitsOrRefused);
  }
}
