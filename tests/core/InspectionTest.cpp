// The data inspector's readings against exact texts worked out by hand (the
// float texts by an exact rational search, outside this program), in both
// byte orders.
#include "Inspection.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// What the window shows for a reading that has no text, here only as the
// tables' notation.
constexpr const char* Cut = "—";
constexpr const char* Bad = "無効";

std::vector<unsigned char> Bytes(const char* hex) {
  std::vector<unsigned char> bytes;
  for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
    bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(hex + i, 2), nullptr, 16)));
  return bytes;
}

std::string Shown(const Reading& reading) {
  switch (reading.State) {
  case ReadingState::CutShort: return Cut;
  case ReadingState::Invalid: return Bad;
  case ReadingState::Shown: break;
  }
  return reading.ByteCount ? reading.Text + " (" + std::to_string(reading.ByteCount) + ")" : reading.Text;
}

struct Case {
  InspectorRow Row;
  const char* Hex; // the document's bytes from the cursor; nothing after them
  const char* Little;
  const char* Big; // nullptr: the same as Little
};

std::string Read(InspectorRow row, const std::vector<unsigned char>& bytes, ByteOrder order,
                 CharEncoding encoding = CharEncoding::Ascii) {
  // Canary bytes after the document's end: a reading must never show them.
  std::array<unsigned char, InspectedBytes> buffer;
  buffer.fill(0xA5);
  if (!bytes.empty())
    std::memcpy(buffer.data(), bytes.data(), std::min(bytes.size(), buffer.size()));
  const auto converter = CharConverter(encoding);
  const ReadingChoices choices{'.', encoding, converter.get()};
  const int available = int(std::min<size_t>(bytes.size(), InspectedBytes));
  const std::string text = Shown(ReadRow(row, buffer.data(), available, order, choices));
  buffer.fill(0x5A);
  if (!bytes.empty())
    std::memcpy(buffer.data(), bytes.data(), std::min(bytes.size(), buffer.size()));
  EXPECT_EQ(Shown(ReadRow(row, buffer.data(), available, order, choices)), text) << "read past the end";
  return text;
}

void Check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Hex) + " as row " + std::to_string(int(c.Row)));
    EXPECT_EQ(Read(c.Row, Bytes(c.Hex), ByteOrder::LittleEndian), c.Little);
    EXPECT_EQ(Read(c.Row, Bytes(c.Hex), ByteOrder::BigEndian), c.Big ? c.Big : c.Little);
  }
}

} // namespace

TEST(Inspection, IntegersAtTheExtremesOfEveryWidth) {
  using enum InspectorRow;
  Check({
      {UInt8, "7F", "127", nullptr},
      {UInt8, "FF", "255", nullptr},
      {Int8, "7F", "127", nullptr},
      {Int8, "80", "-128", nullptr},
      {Int8, "FF", "-1", nullptr},
      {UInt16, "FF7F", "32767", "65407"},
      {Int16, "FF7F", "32767", "-129"},
      {Int16, "0080", "-32768", "128"},
      {UInt16, "FFFF", "65535", nullptr},
      {UInt32, "FFFFFF7F", "2147483647", "4294967167"},
      {Int32, "00000080", "-2147483648", "128"},
      {Int32, "FFFFFFFF", "-1", nullptr},
      {UInt32, "FFFFFFFF", "4294967295", nullptr},
      {UInt64, "FFFFFFFFFFFFFFFF", "18446744073709551615", nullptr},
      {Int64, "FFFFFFFFFFFFFF7F", "9223372036854775807", "-129"},
      {Int64, "0000000000000080", "-9223372036854775808", "128"},
      {UInt64, "0000000000000080", "9223372036854775808", "128"},
  });
}

TEST(Inspection, FloatsInTheShortestTextThatReadsBack) {
  using enum InspectorRow;
  Check({
      // Half: subnormals, the largest finite value, infinities, NaNs.
      {Float16, "0100", "6e-08", "1.526e-05"},
      {Float16, "0180", "-6e-08", "2.29e-05"},
      {Float16, "FF03", "6.1e-05", "nan"}, // a NaN of either sign and payload is nan
      {Float16, "0004", "6.104e-05", "2.4e-07"},
      {Float16, "FF7B", "65504", "nan"}, // "65500" reads back too, but is farther
      {Float16, "667C", "nan", "1660"},
      {Float16, "007C", "inf", "7.4e-06"},
      {Float16, "00FC", "-inf", "1.5e-05"},
      {Float16, "662E", "0.1", "1582"},
      {Float16, "0080", "-0", "7.6e-06"},
      // Single: 0.1, nine digits, powers of two, the extremes.
      {Float32, "CDCCCC3D", "0.1", "-429492128"}, // the nearest text that long
      {Float32, "ABAAAA3E", "0.33333334", "-1.2126478e-12"},
      {Float32, "01000000", "1e-45", "2.3509887e-38"},
      {Float32, "0000007F", "1.7014118e+38", "1.78e-43"},
      {Float32, "0000804B", "16777216", "4.6023e-41"},
      {Float32, "FFFF7F7F", "3.4028235e+38", "nan"},
      {Float32, "0000807F", "inf", "4.6096e-41"},
      // Double: 17 digits, powers of two, to_chars' choice of notation.
      {Float64, "9A9999999999B93F", "0.1", "-1.5423487136675799e-180"},
      {Float64, "343333333333D33F", "0.30000000000000004", "3.0587364693974976e-57"},
      {Float64, "0100000000000000", "5e-324", "7.291122019556398e-304"},
      {Float64, "000000000000E07F", "8.98846567431158e+307", "2.83944e-319"},
      {Float64, "0080E03779C34143", "1e+16", "3.004000389388245e-306"},
      {Float64, "0000000000003043", "4503599627370496", "6.104e-320"},
      {Float64, "FFFFFFFFFFFFEF7F", "1.7976931348623157e+308", "nan"},
  });
}

TEST(Inspection, TenByteFloatsExactly) {
  using enum InspectorRow;
  // Written big-endian, as the bits read; the little-endian column reads them reversed.
  const struct {
    const char* BigEndianHex;
    const char* Text;
  } cases[] = {
      {"3FFBCCCCCCCCCCCCCCCD", "0.1"},
      {"3FFF8000000000000000", "1"},
      {"80000000000000000000", "-0"},
      {"BFFF8000000000000001", "-1.0000000000000000001"},
      {"3FFDAAAAAAAAAAAAAAAB", "0.33333333333333333334"},
      {"403E8000000000000000", "9223372036854775808"},
      {"4034B5E620F480000000", "1.28e+16"},
      {"00000000000000000001", "4e-4951"},
      {"7FFE8000000000000000", "5.9486574767861588254e+4931"},
      {"7FFEFFFFFFFFFFFFFFFF", "1.189731495357231765e+4932"},
      {"00018000000000000000", "3.3621031431120935063e-4932"},
      // A pseudo-denormal is the same value as the normal one above.
      {"00008000000000000000", "3.3621031431120935063e-4932"},
      {"7FFF8000000000000000", "inf"},
      {"FFFF8000000000000000", "-inf"},
      {"7FFFC000000000000000", "nan"},
      // Unnormal, pseudo-infinity, pseudo-NaN: no processor takes them.
      {"3FFF4000000000000000", Bad},
      {"7FFF0000000000000000", Bad},
      {"7FFF4000000000000000", Bad},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.BigEndianHex);
    std::vector<unsigned char> bytes = Bytes(c.BigEndianHex);
    EXPECT_EQ(Read(InspectorRow::Float80, bytes, ByteOrder::BigEndian), c.Text);
    std::reverse(bytes.begin(), bytes.end());
    EXPECT_EQ(Read(InspectorRow::Float80, bytes, ByteOrder::LittleEndian), c.Text);
  }
}

// The exact shortest search the half and 10-byte floats use, against
// std::to_chars on doubles: every power of two (where the gap below is half
// the gap above) and random bit patterns.
TEST(Inspection, ExactShortestSearchAgreesWithToChars) {
  std::mt19937_64 random(27);
  std::vector<uint64_t> patterns;
  for (uint64_t exponent = 0; exponent < 2047; ++exponent)
    patterns.push_back(exponent << 52);
  for (int i = 0; i < 3000; ++i) {
    patterns.push_back(random());
    // Near 1, where to_chars often chooses fixed notation.
    patterns.push_back((random() & 0x800FFFFFFFFFFFFF) | uint64_t(1023 - 20 + i % 80) << 52);
  }
  for (const uint64_t bits : patterns) {
    const double value = std::bit_cast<double>(bits);
    if (!std::isfinite(value))
      continue;
    char buffer[64];
    const std::string expected(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    unsigned char bytes[8];
    std::memcpy(bytes, &bits, 8);
    const auto digits =
        ShortestDigits(bytes, ValueType::Float64,
                       std::endian::native == std::endian::little ? ByteOrder::LittleEndian : ByteOrder::BigEndian);
    ASSERT_TRUE(digits);
    ASSERT_EQ(ShortestNotation(*digits), expected) << std::hex << bits;
  }
}

// The 10-byte reading, which takes the library's shortest digits where long
// double is that format, against the exact search the value writing uses:
// normal numbers near 1 and anywhere, denormals and pseudo-denormals, few
// and many significant bits, with a decimal comma.
TEST(Inspection, TenByteReadingsAgreeWithTheExactSearch) {
  std::mt19937_64 random(80);
  for (int i = 0; i < 10000; ++i) {
    uint64_t significand = random();
    uint16_t top = uint16_t(random());
    if (i % 4 == 1)
      top = uint16_t((top & 0x8000) | (16383 - 80 + int(random() % 160)));
    if (i % 7 == 0)
      top &= 0x8000; // denormal, or pseudo-denormal with the integer bit set
    if (i % 11 == 0)
      significand &= 0xFFFF;
    if (i % 13 == 0)
      significand |= uint64_t{1} << 63;
    unsigned char little[10];
    for (int b = 0; b < 8; ++b)
      little[b] = static_cast<unsigned char>(significand >> (8 * b));
    little[8] = static_cast<unsigned char>(top);
    little[9] = static_cast<unsigned char>(top >> 8);
    const auto digits = ShortestDigits(little, ValueType::Float80, ByteOrder::LittleEndian);
    if (!digits || (top & 0x7FFF) == 0x7FFF)
      continue; // unnormals, infinities and NaNs have texts of their own
    const std::vector<unsigned char> bytes(little, little + 10);
    const ReadingChoices choices{',', CharEncoding::Ascii, nullptr};
    const Reading reading = ReadRow(InspectorRow::Float80, bytes.data(), 10, ByteOrder::LittleEndian, choices);
    ASSERT_EQ(reading.Text, ShortestNotation(*digits, ',')) << std::hex << top << " " << significand;
  }
}

TEST(Inspection, TimeStampsAndDates) {
  using enum InspectorRow;
  Check({
      {UnixTime32, "00000000", "1970-01-01T00:00:00Z", nullptr},
      {UnixTime32, "FFFFFFFF", "1969-12-31T23:59:59Z", nullptr},
      {UnixTime32, "00000080", "1901-12-13T20:45:52Z", "1970-01-01T00:02:08Z"},
      {UnixTime32, "FFFFFF7F", "2038-01-19T03:14:07Z", "1969-12-31T23:57:51Z"},
      // Past 2038 in 64 bits; beyond the year 9999 is invalid.
      {UnixTime64, "005786F400000000", "2100-01-01T00:00:00Z", Bad},
      {UnixTime64, "FFFFFFFFFFFFFFFF", "1969-12-31T23:59:59Z", nullptr},
      {UnixTime64, "FFFFFFFFFFFFFF7F", Bad, "1969-12-31T23:57:51Z"},
      {FileTime, "0000000000000000", "1601-01-01T00:00:00.0000000Z", nullptr},
      {FileTime, "07697F26849FDA01", "2024-05-06T07:08:09.1234567Z", "3293-06-27T18:57:03.0667777Z"},
      {FileTime, "FF3FC0D15E5AC824", "9999-12-31T23:59:59.9999999Z", Bad},
      {FileTime, "0040C0D15E5AC824", Bad, "1658-10-04T08:59:57.3187620Z"},
      {FileTime, "FFFFFFFFFFFFFFFF", Bad, nullptr},
      // MS-DOS: the time in the low half, the date in the high.
      {DosDateTime, "0539A658", "2024-05-06T07:08:10", "1982-09-25T20:50:48"},
      {DosDateTime, "00002100", "1980-01-01T00:00:00", Bad}, // day 0 the other way
      {DosDateTime, "00000000", Bad, nullptr},               // month 0
      {DosDateTime, "00005E00", Bad, Bad},                   // February 30
      {DosDateTime, "00C02100", Bad, Bad},                   // hour 24
      {DosDateTime, "7DBF9FFF", "2107-12-31T23:59:58", Bad},
  });
}

TEST(Inspection, GuidBinaryCharacterAndLeb128) {
  using enum InspectorRow;
  Check({
      {Guid, "00112233445566778899AABBCCDDEEFF", "{33221100-5544-7766-8899-AABBCCDDEEFF}",
       "{00112233-4455-6677-8899-AABBCCDDEEFF}"},
      {Binary, "A5", "10100101", nullptr},
      {Character, "41", "A U+0041", nullptr},
      {Character, "0A", "U+000A", nullptr},
      {Character, "80", Bad, nullptr},
      {UnsignedLeb128, "00", "0 (1)", nullptr},
      {SignedLeb128, "7F", "-1 (1)", nullptr},
      {UnsignedLeb128, "E58E26", "624485 (3)", nullptr},
      {SignedLeb128, "C0BB78", "-123456 (3)", nullptr},
      {UnsignedLeb128, "C0BB78", "1973696 (3)", nullptr},
      {UnsignedLeb128, "FFFFFFFFFFFFFFFFFF01", "18446744073709551615 (10)", nullptr},
      {UnsignedLeb128, "FFFFFFFFFFFFFFFFFF02", Bad, nullptr},
      {SignedLeb128, "FFFFFFFFFFFFFFFFFF01", Bad, nullptr},
      {SignedLeb128, "8080808080808080807F", "-9223372036854775808 (10)", nullptr},
      {SignedLeb128, "FFFFFFFFFFFFFFFFFF00", "9223372036854775807 (10)", nullptr},
      {UnsignedLeb128, "8080808080808080808000", Bad, nullptr}, // ten bytes do not end it
      {UnsignedLeb128, "8080", Cut, nullptr},
  });
  const std::vector<unsigned char> a = Bytes("E38182"), cut = Bytes("E381"), sjis = Bytes("82A0");
  EXPECT_EQ(Read(Character, a, ByteOrder::LittleEndian, CharEncoding::Utf8), "あ U+3042");
  EXPECT_EQ(Read(Character, cut, ByteOrder::LittleEndian, CharEncoding::Utf8), Cut);
  EXPECT_EQ(Read(Character, Bytes("FF41"), ByteOrder::LittleEndian, CharEncoding::Utf8), Bad);
  EXPECT_EQ(Read(Character, sjis, ByteOrder::LittleEndian, CharEncoding::ShiftJis), "あ U+3042");
  EXPECT_EQ(Read(Character, Bytes("82"), ByteOrder::LittleEndian, CharEncoding::ShiftJis), Cut);
  EXPECT_EQ(Read(Character, Bytes("A4A2"), ByteOrder::LittleEndian, CharEncoding::EucJp), "あ U+3042");
}

// Every reading that needs more bytes than the document has left is cut
// short, and never shows the bytes past the end (Read checks the canaries).
TEST(Inspection, ReadingsNeedingMoreBytesThanRemainAreCutShort) {
  const int needs[InspectorRowCount] = {1, 1, 2, 2, 4, 4, 8, 8, 2, 4, 8, 10, 1, 1, 4, 8, 8, 4, 16, 1, 1};
  const std::vector<unsigned char> all = Bytes("0102030405060708090A0B0C0D0E0F10");
  for (int row = 0; row < InspectorRowCount; ++row) {
    for (int available = 0; available <= InspectedBytes; ++available) {
      SCOPED_TRACE("row " + std::to_string(row) + " with " + std::to_string(available) + " bytes");
      const std::vector<unsigned char> bytes(all.begin(), all.begin() + available);
      for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        const std::string text = Read(InspectorRow(row), bytes, order);
        EXPECT_EQ(text == Cut, available < needs[row]);
      }
    }
  }
}

// What a cell shows is what Enter in it writes back: every shown reading of
// random bytes parses to the same bytes, so an edit that keeps the text
// changes nothing. NaNs with a payload are the one exception ("nan" writes
// the quiet NaN), and a 10-byte pseudo-denormal (written as its normal form).
TEST(Inspection, EveryShownTextWritesBackTheSameBytes) {
  std::mt19937 random(2700);
  for (int round = 0; round < 2000; ++round) {
    std::array<unsigned char, InspectedBytes> bytes;
    for (auto& b : bytes)
      b = static_cast<unsigned char>(random());
    if (round % 3 == 0) // plenty of plausible times and small numbers too
      std::fill(bytes.begin() + 3 + round % 5, bytes.end(), 0);
    for (int row = 0; row < InspectorRowCount; ++row) {
      const std::optional<ValueType> type = WrittenAs(InspectorRow(row));
      for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        const Reading reading = ReadRow(InspectorRow(row), bytes.data(), InspectedBytes, order, {});
        if (!type || reading.State != ReadingState::Shown || reading.Text == "nan" ||
            (*type == ValueType::Float80 && (bytes[order == ByteOrder::BigEndian ? 1 : 8] & 0xFF) == 0 &&
             (bytes[order == ByteOrder::BigEndian ? 0 : 9] & 0x7F) == 0))
          continue;
        const ValueBytes written = ParseValue(reading.Text, *type, order);
        ASSERT_TRUE(written.IsValid()) << reading.Text << " row " << row;
        ASSERT_TRUE(std::equal(bytes.begin(), bytes.begin() + written.Size, written.Bytes.begin()))
            << reading.Text << " row " << row;
      }
    }
  }
}
