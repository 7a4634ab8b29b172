// The value writer against exact bit patterns written out here, never
// against the platform's own conversion.
#include "ValueWriting.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The bytes as hexadecimal, most significant byte first: big-endian order
// reads as the value's bits.
std::string Hex(const ValueBytes& value) {
  // Indexed by one nibble at a time, high nibble first.
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text;
  // Only the first value.Size bytes are rendered, so buffer bytes beyond the type's width never
  // affect a comparison.
  for (int i = 0; i < value.Size; ++i) {
    text += Digits[value.Bytes[size_t(i)] >> 4];
    text += Digits[value.Bytes[size_t(i)] & 15];
  }
  return text;
}

// A case holds the type to write, the input text, and the expected bits as big-endian hex or one
// of the two sentinels below.
struct Case {
  ValueType Type;
  const char* Text;
  const char* Bits; // most significant first; "range" or "nan?" for the errors
};

// Check tests the sentinels by pointer identity, so a case must use these constants; an equal
// string written in place would be treated as hex bits.
constexpr const char* Range = "range";
constexpr const char* Syntax = "syntax";

// Checks one case in both byte orders: little-endian is the big-endian bytes reversed.
void Check(const Case& c) {
  SCOPED_TRACE(std::string(c.Text) + " as type " + std::to_string(int(c.Type)));
  const ValueBytes big = ParseValue(c.Text, c.Type, ByteOrder::BigEndian);
  const ValueBytes little = ParseValue(c.Text, c.Type, ByteOrder::LittleEndian);
  if (c.Bits == Range || c.Bits == Syntax) {
    // Syntax stands for every error other than range, which ParseValue reports as NotANumber.
    const ValueError expected = c.Bits == Range ? ValueError::OutOfRange : ValueError::NotANumber;
    EXPECT_EQ(big.Error, expected);
    EXPECT_EQ(little.Error, expected);
    return;
  }
  // ASSERT returns from Check only, ending this case before Hex reads an invalid result, and the
  // remaining cases still run.
  ASSERT_TRUE(big.IsValid());
  ASSERT_TRUE(little.IsValid());
  EXPECT_EQ(big.Size, ValueSize(c.Type));
  EXPECT_EQ(Hex(big), c.Bits);
  // Reversing the first Size bytes of the little-endian result must give the big-endian bits,
  // which shows that the two orders differ only by byte reversal.
  ValueBytes reversed = little;
  std::reverse(reversed.Bytes.begin(), reversed.Bytes.begin() + little.Size);
  EXPECT_EQ(Hex(reversed), c.Bits);
}

} // namespace

// One text range covers both signed and unsigned readings: unsigned values up to 2^n-1 and signed
// down to -2^(n-1), so "255" and "-1" both write FF as Int8. A hex prefix in either case may carry
// leading zeros but no sign, so "-0x10" is a syntax error. Surrounding whitespace is trimmed, but
// inner spaces are rejected. A number too large for the width is a range error, while trailing
// junk after an overlong number is still a syntax error.
TEST(ValueWriting, IntegersAtTheEdgesOfEachWidthAndSign) {
  using enum ValueType;
  const Case cases[] = {
      {Int8, "0", "00"},
      {Int8, "127", "7F"},
      {Int8, "128", "80"},
      {Int8, "255", "FF"},
      {Int8, "256", Range},
      {Int8, "-1", "FF"},
      {Int8, "-128", "80"},
      {Int8, "-129", Range},
      {Int8, "+7", "07"},
      {Int8, "-0", "00"},
      {Int8, "0xff", "FF"},
      {Int8, "0X100", Range},
      {Int8, "  42\t", "2A"},
      {Int16, "65535", "FFFF"},
      {Int16, "65536", Range},
      {Int16, "-32768", "8000"},
      {Int16, "-32769", Range},
      {Int16, "0x1234", "1234"},
      {Int32, "99999", "0001869F"},
      {Int32, "4294967295", "FFFFFFFF"},
      {Int32, "4294967296", Range},
      {Int32, "-2147483648", "80000000"},
      {Int32, "-2147483649", Range},
      {Int32, "0xDEADBEEF", "DEADBEEF"},
      {Int32, "0x00000000DEADBEEF", "DEADBEEF"},
      {Int64, "18446744073709551615", "FFFFFFFFFFFFFFFF"},
      {Int64, "18446744073709551616", Range},
      {Int64, "99999999999999999999999", Range},
      {Int64, "9223372036854775807", "7FFFFFFFFFFFFFFF"},
      {Int64, "-9223372036854775808", "8000000000000000"},
      {Int64, "-9223372036854775809", Range},
      {Int64, "-18446744073709551615", Range},
      {Int64, "0xFFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF"},
      {Int64, "0x10000000000000000", Range},
      {Int32, "", Syntax},
      {Int32, "-", Syntax},
      {Int32, "12a", Syntax},
      {Int32, "0x", Syntax},
      {Int32, "0xg", Syntax},
      {Int32, "-0x10", Syntax},
      {Int32, "1.5", Syntax},
      {Int32, "1e3", Syntax},
      {Int32, "--1", Syntax},
      {Int32, "1 2", Syntax},
      {Int64, "99999999999999999999999x", Syntax},
  };
  for (const Case& c : cases)
    Check(c);
}

TEST(ValueWriting, FloatsRoundToNearestTiesToEven) {
  using enum ValueType;
  // Floats are rounded from the exact decimal value, not from a few leading digits. The two long
  // near-half-subnormal strings differ only in their last digits, one sitting on the tie and one
  // just above it, yet they round differently. A value reaching halfway to the next power past the
  // largest finite value is a range error rather than infinity. Only "inf" and "nan" are accepted
  // as names, in any case, so "infinity" is rejected. Hex input and a comma are also rejected
  // under the default separator. Extended results carry the explicit integer bit, as 3FFF8000…
  // does for 1.
  const Case cases[] = {
      // Plain values, signs and zeros.
      {Float32, "1", "3F800000"},
      {Float32, "1.5", "3FC00000"},
      {Float32, "-2", "C0000000"},
      {Float32, "0", "00000000"},
      {Float32, "-0.0", "80000000"},
      {Float32, "0.1", "3DCCCCCD"},
      {Float32, ".5", "3F000000"},
      {Float32, "5.", "40A00000"},
      {Float32, "2.5e-1", "3E800000"},
      {Float32, "25E-2", "3E800000"},
      // 2^24 + 1 lies halfway between two floats: the even one wins.
      {Float32, "16777217", "4B800000"},
      {Float32, "16777219", "4B800002"},
      {Float32, "16777217.000001", "4B800001"},
      // Rounding up into the next binade.
      {Float32, "16777215.5", "4B800000"},
      {Float32, "0.99999999", "3F800000"},
      // Subnormals: the smallest, half of it (a tie to zero), three halves
      // (a tie to two), the largest rounding up into the normal range.
      {Float32, "1.4e-45", "00000001"},
      {Float32,
       "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015625E-46",
       "00000000"},
      {Float32,
       "7.0064923216240853546186479164495806564013097093825788587853414194489554134293030074331909418106079101563E-46",
       "00000001"},
      {Float32,
       "2.101947696487225606385594374934874196920392912814773657635602425834686624028790902229957282543182373046875E-"
       "45",
       "00000002"},
      {Float32,
       "1."
       "175494280757364291727882991035766513322858992758990427682963118425003064965173038558532425668090581893920898437"
       "5E-"
       "38",
       "00800000"},
      {Float32, "1.1754942e-38", "007FFFFF"},
      {Float32, "1e-50", "00000000"},
      {Float32, "-1e-50", "80000000"},
      // The largest finite value; halfway to 2^128 and beyond is too large.
      {Float32, "3.4028235e38", "7F7FFFFF"},
      {Float32, "340282356779733661637539395458142568447", "7F7FFFFF"},
      {Float32, "340282356779733661637539395458142568448", Range},
      {Float32, "-3.5e38", Range},
      {Float32, "1e39", Range},
      {Float32, "inf", "7F800000"},
      {Float32, "-INF", "FF800000"},
      {Float32, "NaN", "7FC00000"},

      {Float64, "1", "3FF0000000000000"},
      {Float64, "0.1", "3FB999999999999A"},
      {Float64, "-1.5", "BFF8000000000000"},
      {Float64, "9007199254740993", "4340000000000000"},
      {Float64, "9007199254740995", "4340000000000002"},
      {Float64, "18014398509481983", "4350000000000000"},
      {Float64, "4.9406564584124654e-324", "0000000000000001"},
      {Float64, "2.4703282292062328e-324", "0000000000000001"},
      {Float64, "2.4703282292062327e-324", "0000000000000000"},
      {Float64, "2.2250738585072014e-308", "0010000000000000"},
      {Float64, "2.2250738585072009e-308", "000FFFFFFFFFFFFF"},
      {Float64, "1.7976931348623157e308", "7FEFFFFFFFFFFFFF"},
      {Float64,
       "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587207096330286416"
       "69288"
       "791094655554785194040263065748867150582068190890200070838367627385484581771153176447573027006985557136695962284"
       "29148"
       "19860834936475292719074168444365510704342711559699508093042880177904174497791",
       "7FEFFFFFFFFFFFFF"},
      {Float64,
       "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587207096330286416"
       "69288"
       "791094655554785194040263065748867150582068190890200070838367627385484581771153176447573027006985557136695962284"
       "29148"
       "19860834936475292719074168444365510704342711559699508093042880177904174497792",
       Range},
      {Float64, "1e400", Range},
      {Float64, "1e-400", "0000000000000000"},
      {Float64, "-inf", "FFF0000000000000"},
      {Float64, "nan", "7FF8000000000000"},

      {Float80, "1", "3FFF8000000000000000"},
      {Float80, "-2", "C0008000000000000000"},
      {Float80, "0.1", "3FFBCCCCCCCCCCCCCCCD"},
      {Float80, "-0", "80000000000000000000"},
      // 2^64 + 1 and 2^64 + 3 are ties; 2^65 - 1 rounds up into the next binade.
      {Float80, "18446744073709551617", "403F8000000000000000"},
      {Float80, "18446744073709551619", "403F8000000000000002"},
      {Float80, "36893488147419103231", "40408000000000000000"},
      {Float80, "36893488147419103230", "403FFFFFFFFFFFFFFFFF"},
      {Float80, "3.6451995318824746025e-4951", "00000000000000000001"},
      {Float80, "1.8e-4951", "00000000000000000000"},
      {Float80, "1.9e-4951", "00000000000000000001"},
      {Float80, "3.3621031431120935063e-4932", "00018000000000000000"},
      {Float80, "3.3621031431120935062e-4932", "00018000000000000000"},
      {Float80, "3.36210314311209350e-4932", "00007FFFFFFFFFFFFFEF"},
      {Float80, "1.18973149535723176502e4932", "7FFEFFFFFFFFFFFFFFFF"},
      {Float80, "1.18973149535723176505e4932", "7FFEFFFFFFFFFFFFFFFF"},
      {Float80, "1.18973149535723176506e4932", Range},
      {Float80, "1e5000", Range},
      {Float80, "1e-5000", "00000000000000000000"},
      {Float80, "inf", "7FFF8000000000000000"},
      {Float80, "-inf", "FFFF8000000000000000"},
      {Float80, "nan", "7FFFC000000000000000"},

      {Float64, "", Syntax},
      {Float64, ".", Syntax},
      {Float64, "1e", Syntax},
      {Float64, "1e+", Syntax},
      {Float64, "e5", Syntax},
      {Float64, "1.2.3", Syntax},
      {Float64, "0x10", Syntax},
      {Float64, "infinity", Syntax},
      {Float64, "1,5", Syntax},
      {Float64, "- 1", Syntax},
  };
  for (const Case& c : cases)
    Check(c);
}

// The separator argument adds a second decimal mark: with ',' both "1,5" and "1.5" parse to the
// same bits, though the default parser rejects "1,5". ValueText prints using the separator it is
// given.
TEST(ValueWriting, TheLocaleDecimalSeparatorIsTakenBesideThePoint) {
  EXPECT_EQ(Hex(ParseValue("1,5", ValueType::Float32, ByteOrder::BigEndian, ',')), "3FC00000");
  EXPECT_EQ(Hex(ParseValue("1.5", ValueType::Float32, ByteOrder::BigEndian, ',')), "3FC00000");
  EXPECT_EQ(ValueText((const unsigned char*)"\x3F\xC0\x00\x00", 4, ValueType::Float32, ByteOrder::BigEndian, ','),
            "1,5");
}

// For integers, RangeOf pairs the signed minimum with the unsigned maximum; float ranges are
// symmetric. Each range text must parse back as valid, which ties the texts to the parser's own
// limits.
TEST(ValueWriting, RangesNameTheLowestAndHighestValue) {
  const std::pair<ValueType, ValueRange> rows[] = {
      {ValueType::Int8, {"-128", "255"}},
      {ValueType::Int16, {"-32768", "65535"}},
      {ValueType::Int32, {"-2147483648", "4294967295"}},
      {ValueType::Int64, {"-9223372036854775808", "18446744073709551615"}},
      {ValueType::Float32, {"-3.4028235E38", "3.4028235E38"}},
      {ValueType::Float64, {"-1.7976931348623157E308", "1.7976931348623157E308"}},
      {ValueType::Float80, {"-1.189731495357231765E4932", "1.189731495357231765E4932"}},
  };
  for (const auto& [type, range] : rows) {
    EXPECT_EQ(RangeOf(type).Lowest, range.Lowest);
    EXPECT_EQ(RangeOf(type).Highest, range.Highest);
    EXPECT_TRUE(ParseValue(range.Highest, type, ByteOrder::LittleEndian).IsValid());
    EXPECT_TRUE(ParseValue(range.Lowest, type, ByteOrder::LittleEndian).IsValid());
  }
}

// ValueText gives a short text that parses back to the same bytes, such as "0.1" for 3DCCCCCD
// rather than its exact value. Plain and E notation are chosen as with 0.0001 against 1E-5.
// Non-default NaNs, unnormal, pseudo-denormal and pseudo-infinite extended patterns, and a length
// one byte short of the type all give empty text.
TEST(ValueWriting, TheTextOfTheBytesThereIsShortAndGivesThemBack) {
  struct Row {
    ValueType Type;
    const char* BigEndianBits;
    const char* Text;
  };
  using enum ValueType;
  const Row rows[] = {
      {Int8, "FF", "255"},
      {Int32, "0001869F", "99999"},
      {Int64, "FFFFFFFFFFFFFFFF", "18446744073709551615"},
      {Float32, "3F800000", "1"},
      {Float32, "3DCCCCCD", "0.1"},
      {Float32, "80000000", "-0"},
      {Float32, "00000001", "1E-45"},
      {Float32, "7F7FFFFF", "3.4028235E38"},
      {Float32, "4B800001", "16777218"},
      {Float32, "FF800000", "-inf"},
      {Float32, "7FC00000", "nan"},
      {Float32, "7FC00001", ""}, // a NaN "nan" does not write
      {Float32, "FFC00000", ""},
      {Float64, "3FB999999999999A", "0.1"},
      {Float64, "4010000000000000", "4"},
      {Float64, "3F1A36E2EB1C432D", "0.0001"},
      {Float64, "3EE4F8B588E368F1", "1E-5"},
      {Float64, "4341C37937E08000", "1E16"},
      {Float64, "0000000000000001", "5E-324"},
      {Float80, "3FFBCCCCCCCCCCCCCCCD", "0.1"},
      {Float80, "00000000000000000001", "4E-4951"},
      {Float80, "7FFF8000000000000000", "inf"},
      {Float80, "7FFFC000000000000000", "nan"},
      {Float80, "3FFF0000000000000000", ""}, // unnormal
      {Float80, "00008000000000000000", ""}, // pseudo-denormal
      {Float80, "7FFF0000000000000000", ""}, // pseudo-infinity
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.BigEndianBits);
    // Ten bytes hold any of the widths tested; bytes past the type's size stay zero.
    std::array<unsigned char, 10> big{};
    const int size = ValueSize(row.Type);
    for (int i = 0; i < size; ++i)
      big[size_t(i)] = static_cast<unsigned char>(std::stoi(std::string(row.BigEndianBits + 2 * i, 2), nullptr, 16));
    EXPECT_EQ(ValueText(big.data(), size, row.Type, ByteOrder::BigEndian), row.Text);
    std::array<unsigned char, 10> little = big;
    // Reversing the first size bytes gives the same value in little-endian order, which must yield
    // the same text.
    std::reverse(little.begin(), little.begin() + size);
    EXPECT_EQ(ValueText(little.data(), size, row.Type, ByteOrder::LittleEndian), row.Text);
    EXPECT_EQ(ValueText(big.data(), size - 1, row.Type, ByteOrder::BigEndian), "");
  }
}

// Every finite float the bytes can hold comes back from its text: a seeded
// sweep over random bit patterns of all three widths, subnormals and the
// 10-byte denormals included.
TEST(ValueWriting, RandomFloatsComeBackFromTheirText) {
  // A fixed seed makes every run, and so every failure, repeat exactly.
  std::mt19937_64 random(20);
  for (ValueType type : {ValueType::Float32, ValueType::Float64, ValueType::Float80}) {
    const int size = ValueSize(type);
    for (int round = 0; round < 1500; ++round) {
      std::array<unsigned char, 10> bytes{};
      // low fills bytes 0 to 7, and high supplies bytes 8 and 9 of the 10-byte type.
      const uint64_t low = random(), high = random();
      for (int i = 0; i < size; ++i)
        bytes[size_t(i)] = static_cast<unsigned char>(i < 8 ? low >> (8 * i) : high >> (8 * (i - 8)));
      if (round % 3 == 0) // a third of them with a small exponent field
        bytes[size_t(size - 2)] = static_cast<unsigned char>(bytes[size_t(size - 2)] & 0x0F);
      if (round % 3 == 1 && type == ValueType::Float80) // and the rest of the 10-byte ones normal
        bytes[7] |= 0x80;
      const std::string text = ValueText(bytes.data(), size, type, ByteOrder::LittleEndian);
      // Patterns that have no text, such as non-default NaNs and invalid extended encodings, are
      // skipped.
      if (text.empty())
        continue;
      const ValueBytes back = ParseValue(text, type, ByteOrder::LittleEndian);
      ASSERT_TRUE(back.IsValid()) << text;
      if (text == "nan")
        continue; // only the one NaN "nan" writes has a text
      // The written bytes must match the originals byte for byte, including sign, subnormals and
      // the explicit integer bit.
      ASSERT_TRUE(std::equal(bytes.begin(), bytes.begin() + size, back.Bytes.begin()))
          << "type " << int(type) << " text " << text << " round " << round;
    }
  }
}

// The types only the data inspector writes, through the same parser.
TEST(ValueWriting, HalfFloatsBinaryTimesAndGuids) {
  using enum ValueType;
  // The 16-bit float's largest value is 65504, and 65520, halfway to 65536, is already a range
  // error. Binary8 needs exactly eight 0 or 1 digits. Unix times are signed seconds from 1970 and
  // take no fractions. A FILETIME counts from 1601 and takes up to seven fractional digits. DOS
  // times are local, so they take no Z, and they step in two-second units from 1980. Impossible
  // dates and hour 24 are syntax errors.
  const Case cases[] = {
      {Float16, "0.1", "2E66"},
      {Float16, "6e-08", "0001"},
      {Float16, "65504", "7BFF"},
      {Float16, "65519", "7BFF"},
      {Float16, "65520", Range},
      {Float16, "-inf", "FC00"},
      {Binary8, "10100101", "A5"},
      {Binary8, " 00000000 ", "00"},
      {Binary8, "1010010", Syntax},
      {Binary8, "10100102", Syntax},
      {UnixTime32, "1970-01-01T00:00:00Z", "00000000"},
      {UnixTime32, "1969-12-31 23:59:59", "FFFFFFFF"},
      {UnixTime32, "1901-12-13T20:45:52Z", "80000000"},
      {UnixTime32, "1901-12-13T20:45:51Z", Range},
      {UnixTime32, "2038-01-19T03:14:08Z", Range},
      {UnixTime32, "2023-02-29T00:00:00Z", Syntax},
      {UnixTime32, "2024-01-01T24:00:00Z", Syntax},
      {UnixTime32, "1970-01-01T00:00:00.5Z", Syntax},
      {UnixTime32, "1970-01-01", Syntax},
      {UnixTime64, "2100-01-01T00:00:00Z", "00000000F4865700"},
      {UnixTime64, "0001-01-01T00:00:00Z", "FFFFFFF1886E0900"},
      {FileTime, "2024-05-06T07:08:09.1234567Z", "01DA9F84267F6907"},
      {FileTime, "1601-01-01T00:00:00Z", "0000000000000000"},
      {FileTime, "1600-12-31T23:59:59Z", Range},
      {FileTime, "2024-05-06T07:08:09.12345678Z", Syntax},
      {DosDateTime, "2024-05-06T07:08:10", "58A63905"},
      {DosDateTime, "2107-12-31T23:59:58", "FF9FBF7D"},
      {DosDateTime, "2024-05-06T07:08:11", Syntax},  // two-second steps
      {DosDateTime, "2024-05-06T07:08:10Z", Syntax}, // local time
      {DosDateTime, "1979-12-31T23:59:58", Range},
  };
  for (const Case& c : cases)
    Check(c);
  // For the time types, RangeOf gives the extremes as date texts in the same forms the parser
  // accepts.
  const ValueRange unix32 = RangeOf(UnixTime32), dos = RangeOf(DosDateTime);
  EXPECT_EQ(unix32.Lowest, "1901-12-13T20:45:52Z");
  EXPECT_EQ(unix32.Highest, "2038-01-19T03:14:07Z");
  EXPECT_EQ(dos.Lowest, "1980-01-01T00:00:00");
  EXPECT_EQ(dos.Highest, "2107-12-31T23:59:58");

  // A GUID's first three fields follow the byte order; the last eight bytes do not.
  const char* text = "{00112233-4455-6677-8899-aabbccddeeff}";
  // With big-endian order every byte follows the text. With little-endian order the first three
  // fields, of four, two and two bytes, are each reversed, while the last eight bytes keep their
  // text order.
  EXPECT_EQ(Hex(ParseValue(text, Guid, ByteOrder::BigEndian)), "00112233445566778899AABBCCDDEEFF");
  EXPECT_EQ(Hex(ParseValue(text, Guid, ByteOrder::LittleEndian)), "33221100554477668899AABBCCDDEEFF");
  EXPECT_EQ(Hex(ParseValue("00112233-4455-6677-8899-AABBCCDDEEFF", Guid, ByteOrder::BigEndian)),
            "00112233445566778899AABBCCDDEEFF");
  // Rejected here: a short last group, a missing hyphen with an extra digit, a non-hex digit, and
  // a closing brace without an opening one. Each must report NotANumber.
  for (const char* wrong : {"00112233-4455-6677-8899-AABBCCDDEEF", "00112233-4455-6677-8899AABBCCDDEEFF0",
                            "{00112233-4455-6677-8899-AABBCCDDEEFG}", "00112233-4455-6677-8899-AABBCCDDEEFF}"})
    EXPECT_EQ(ParseValue(wrong, Guid, ByteOrder::BigEndian).Error, ValueError::NotANumber) << wrong;
}
