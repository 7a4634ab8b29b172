/*
 * Checks how ReadValues turns the bytes at an offset into six panel texts: a byte, a word and a
 * double word (each shown unsigned, then signed), then a single, a double and a 10-byte extended
 * float. It also checks FormatGeneral4, which prints a sign, an integer significand and a binary
 * exponent with four significant digits. LittleEndian and Extended lay out exact bit patterns by
 * hand. Most calls go through Read, which also repeats each read with padded buffers, so every
 * test checks bounds as well as the texts. The cases cover integer column alignment, rounding and
 * notation, special floats, which panels fit before the end, panel widths and big-endian reads.
 */
#include "ValueReadings.h"
#include "FloatFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Emits the low count bytes of value, least significant first. For example, LittleEndian(0x1234,
// 2) gives {0x34, 0x12}. Callers here pass a count of at most 8.
Bytes LittleEndian(uint64_t value, int count) {
  Bytes bytes;
  for (int i = 0; i < count; ++i)
    bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
  return bytes;
}

// Lays out the 10-byte extended float: eight significand bytes whose bit 63 is the explicit
// integer bit, then two bytes holding the sign in bit 15 and the 15-bit exponent field. For
// example, 1.0 is Extended(false, 0x3FFF, IntegerBit).
Bytes Extended(bool negative, uint16_t exponentField, uint64_t significand) {
  Bytes bytes = LittleEndian(significand, 8);
  const Bytes top = LittleEndian((negative ? 0x8000u : 0u) | exponentField, 2);
  bytes.insert(bytes.end(), top.begin(), top.end());
  return bytes;
}

// Reads from an exact-size heap copy, so that a read past length trips the
// address sanitizer, and again with canary bytes of two different values
// after length, which must neither change any panel nor be written.
PanelTexts Read(const Bytes& bytes, int64_t offset, char separator = '.', ByteOrder order = ByteOrder::LittleEndian) {
  // The copy's size matches the input's, so the length passed equals the buffer that holds the
  // data.
  const Bytes exact = bytes;
  const PanelTexts texts = ReadValues(exact.data(), int32_t(exact.size()), offset, separator, order);
  // Two canary values are used so that a reader that used even one trailing byte would change some
  // panel's text for at least one of them.
  for (const unsigned char canary : {0x00, 0xFF}) {
    Bytes padded = bytes;
    padded.resize(bytes.size() + 16, canary);
    // The length passed is still the unpadded size, so the canaries lie past the end that
    // ReadValues is told about.
    EXPECT_EQ(ReadValues(padded.data(), int32_t(bytes.size()), offset, separator, order), texts)
        << "canary " << int(canary);
    // Checks that ReadValues wrote nothing into the tail beyond the length it was given.
    EXPECT_TRUE(std::all_of(padded.begin() + ptrdiff_t(bytes.size()), padded.end(),
                            [canary](unsigned char b) { return b == canary; }));
  }
  return texts;
}

// The explicit integer bit of an extended significand; the extended rows below show that a nonzero
// exponent field needs it set to give text.
constexpr uint64_t IntegerBit = uint64_t{1} << 63;

} // namespace

// Each row is read as four little-endian bytes. Each integer panel right-aligns its unsigned
// value, then its signed value, in fixed columns: 3+4 characters for a byte, 5+6 for a word and
// 10+11 for a double word. For example, 0x80 reads as byte 128 and -128, while as a word, 0x0080
// is positive either way. For 0x1234127F, the word is 0x127F = 4735.
TEST(ValueReadings, IntegerPanelsAlignUnsignedThenSigned) {
  struct Row {
    uint32_t bits;
    const char *byte, *word, *doubleWord;
  };
  const Row rows[] = {
      {0x00000000, "  0   0", "    0     0", "         0          0"},
      {0x000000FF, "255  -1", "  255   255", "       255        255"},
      {0x00000080, "128-128", "  128   128", "       128        128"},
      {0x0000007F, "127 127", "  127   127", "       127        127"},
      {0x00008000, "  0   0", "32768-32768", "     32768      32768"},
      {0x1234127F, "127 127", " 4735  4735", " 305402495  305402495"},
      {0xFFFFFFFF, "255  -1", "65535    -1", "4294967295         -1"},
      {0x7FFFFFFF, "255  -1", "65535    -1", "2147483647 2147483647"},
      {0x80000000, "  0   0", "    0     0", "2147483648-2147483648"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bits);
    const PanelTexts texts = Read(LittleEndian(row.bits, 4), 0);
    EXPECT_EQ(texts[0], row.byte);
    EXPECT_EQ(texts[1], row.word);
    EXPECT_EQ(texts[2], row.doubleWord);
  }
}

// FormatGeneral4 prints (negative ? -1 : 1) × significand × 2^exponent to four significant digits
// and drops trailing zeros. It switches to E notation once the rounded value reaches 1E4 or falls
// below 1E-4, so 1.221E-4 prints as 0.0001221 but 2^-14 prints as 6.104E-5. Zero prints as "0"
// whatever its sign or exponent. For example, 99995 rounds its fifth digit up to 100000 and prints
// as "1E5".
TEST(FloatFormat, RoundsHalvesAwayFromZeroOnTheExactValue) {
  struct Row {
    bool negative;
    uint64_t significand;
    int32_t exponent;
    const char* text;
  };
  // The last two rows reach the extended float's extremes. 1×2^-16445 is its smallest denormal,
  // and (2^64-1)×2^16320 is its largest finite value, so the formatter must work far beyond a
  // double's exponent range.
  const Row rows[] = {
      {false, 0, 0, "0"},
      {true, 0, 7, "0"},
      {false, 1, 0, "1"},
      {false, 100, 0, "100"},
      {false, 1, -1, "0.5"},
      {false, 9999, 0, "9999"},
      {false, 19999, -1, "1E4"}, // 9999.5: the rounded value decides the notation
      {false, 10000, 0, "1E4"},
      {false, 12344, 0, "1.234E4"},
      {false, 12345, 0, "1.235E4"},
      {true, 12345, 0, "-1.235E4"},
      {false, 99994, 0, "9.999E4"},
      {false, 99995, 0, "1E5"},
      {false, 2469, -1, "1235"}, // 1234.5
      {false, 33, -4, "2.063"},  // 2.0625
      {true, 33, -4, "-2.063"},
      {false, 5, -5, "0.1563"}, // 0.15625
      {false, 1, -13, "0.0001221"},
      {false, 1, -14, "6.104E-5"},
      {false, 1, 20, "1.049E6"},
      {false, 999999999999999999, 0, "1E18"},
      {false, 1000000000000000000, 0, "1E18"},
      {false, ~uint64_t{0}, 0, "1.845E19"},
      {false, 1, -16445, "3.645E-4951"},
      {false, ~uint64_t{0}, 16320, "1.19E4932"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // The separator is fixed at '.' here; the panel tests vary it.
    EXPECT_EQ(FormatGeneral4(row.negative, row.significand, row.exponent, '.'), row.text);
  }
}

// Panel 4 reads eight bytes as a double. Infinities and NaN leave it empty, and negative zero
// prints as "0". The separator replaces the point in both plain and E forms. Rounding comes before
// the choice of notation. For example, 9.9996 becomes 10.00, which prints as "10". Likewise
// 0.000099996 becomes 0.0001 and so stays plain, while 0.00009999 is below 1E-4 and prints as
// 9.999E-5.
TEST(ValueReadings, DoublePanel) {
  struct Row {
    double value;
    char separator;
    const char* text;
  };
  const double infinity = std::numeric_limits<double>::infinity();
  const Row rows[] = {
      {3.14159, '.', "3.142"},
      {3.14159, ',', "3,142"},
      {2.0 / 3.0, '.', "0.6667"},
      {-123.456, '.', "-123.5"},
      {-123.456, ',', "-123,5"},
      {9999, '.', "9999"},
      {12345, '.', "1.235E4"},
      {2.0625, '.', "2.063"},
      {1e300, '.', "1E300"},
      {0.00001234, '.', "1.234E-5"},
      {0.00001234, ',', "1,234E-5"},
      {1.0, ',', "1"},
      {100, '.', "100"},
      {0.5, '.', "0.5"},
      {9999.5, '.', "1E4"},
      {9.9996, '.', "10"},
      {0.0001, '.', "0.0001"},
      {0.00009999, '.', "9.999E-5"},
      {0.000099996, '.', "0.0001"},
      {99995, '.', "1E5"},
      {0.0, '.', "0"},
      {-0.0, '.', "0"},
      {std::numeric_limits<double>::max(), '.', "1.798E308"},
      {-std::numeric_limits<double>::max(), '.', "-1.798E308"},
      {std::numeric_limits<double>::min(), '.', "2.225E-308"},
      {std::numeric_limits<double>::denorm_min(), '.', "4.941E-324"},
      {infinity, '.', ""},
      {-infinity, '.', ""},
      {std::numeric_limits<double>::quiet_NaN(), '.', ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // bit_cast lays the double's own bits out little-endian, matching Read's default byte order.
    EXPECT_EQ(Read(LittleEndian(std::bit_cast<uint64_t>(row.value), 8), 0, row.separator)[4], row.text);
  }
}

// Panel 3 reads four bytes as a single. 0x00000001 and 0x007FFFFF are the smallest and largest
// subnormals. An all-ones exponent, whether infinity or any NaN, leaves the panel empty.
TEST(ValueReadings, SinglePanel) {
  const std::pair<uint32_t, const char*> rows[] = {
      {0x3F800000, "1"},        {0x80000000, "0"},     {0x00000001, "1.401E-45"}, {0x007FFFFF, "1.175E-38"},
      {0x7F7FFFFF, "3.403E38"}, {0x40490FD0, "3.142"}, {0xC0200000, "-2.5"},      {0x7F800000, ""},
      {0xFF800000, ""},         {0x7FC00000, ""},      {0xFFFFFFFF, ""},
  };
  for (const auto& [bits, text] : rows) {
    SCOPED_TRACE(bits);
    EXPECT_EQ(Read(LittleEndian(bits, 4), 0)[3], text);
  }
}

// Panel 5 reads ten bytes as an extended float. A nonzero exponent field below 0x7FFF shows only
// with the integer bit set; for example, 0x4000 with 0xA000000000000000 is 1.25×2^1 = 2.5. A zero
// exponent field shows "0" when the integer bit is set, even with low bits present. It shows
// nothing when that bit is clear, as it is for all-zero bytes and denormals. Unnormals and the
// 0x7FFF field give empty text too.
TEST(ValueReadings, ExtendedPanel) {
  struct Row {
    bool negative;
    uint16_t exponentField;
    uint64_t significand;
    const char* text;
  };
  const Row rows[] = {
      {false, 0x3FFF, IntegerBit, "1"},
      {true, 0x4000, 0xA000000000000000, "-2.5"},
      {false, 0x4000, 0xC90FDAA22168C235, "3.142"},
      {false, 0x400C, uint64_t{12345} << 50, "1.235E4"},
      {false, 0x7FFE, ~uint64_t{0}, "1.19E4932"},
      {true, 0x7FFE, ~uint64_t{0}, "-1.19E4932"},
      {false, 0x0001, IntegerBit, "3.362E-4932"},
      {false, 0x0000, IntegerBit, "0"}, // integer bit with a zero exponent field
      {true, 0x0000, IntegerBit | 1, "0"},
      {false, 0x0000, 0, ""},           // zero bytes: integer bit clear
      {false, 0x0000, 1, ""},           // denormal
      {false, 0x3FFF, ~IntegerBit, ""}, // unnormal
      {false, 0x7FFF, IntegerBit, ""},  // infinity
      {true, 0x7FFF, 0xC000000000000000, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.exponentField << ' ' << row.significand);
    EXPECT_EQ(Read(Extended(row.negative, row.exponentField, row.significand), 0)[5], row.text);
  }
}

// With ten zero bytes, the single and double read as zero and print "0". The extended panel stays
// empty because its integer bit is clear; setting only that bit turns it into "0".
TEST(ValueReadings, ZeroBytesShowZeroExceptTheExtendedFloat) {
  const PanelTexts texts = Read(Bytes(10, 0), 0);
  EXPECT_EQ(texts[3], "0");
  EXPECT_EQ(texts[4], "0");
  EXPECT_EQ(texts[5], "");
  EXPECT_EQ(Read(Extended(false, 0, IntegerBit), 0)[5], "0");
}

// The panels take 1, 2, 4, 4, 8 and 10 bytes, and a panel fills only when offset plus its size is
// at most the length of 10. For example, at offset 3, 3+4 = 7 fits but 3+8 = 11 does not, so four
// panels fill. At offset 7, 7+2 = 9 fits and 7+4 does not, leaving two.
TEST(ValueReadings, OnlyPanelsThatFitBeforeTheEndAreFilled) {
  // Every panel is showable at every offset: zeros, then the 10-byte 1.0.
  const Bytes bytes = Extended(false, 0x3FFF, IntegerBit);
  const std::pair<int64_t, int> rows[] = {{0, 6}, {1, 5}, {2, 5},  {3, 4},  {6, 4},   {7, 2},
                                          {8, 2}, {9, 1}, {10, 0}, {11, 0}, {1000, 0}};
  for (const auto& [offset, filled] : rows) {
    SCOPED_TRACE(offset);
    const PanelTexts texts = Read(bytes, offset);
    for (int i = 0; i < PanelCount; ++i)
      EXPECT_EQ(texts[size_t(i)].empty(), i >= filled) << "panel " << i;
  }
  EXPECT_EQ(Read(bytes, 0)[5], "1");
  // A null buffer with zero length gives all-empty texts without reading anything.
  EXPECT_EQ(ReadValues(nullptr, 0, 0, '.'), PanelTexts{});
}

// Each pattern is the widest text of some panel: the most negative signed integers, and the
// negative smallest normals of each float width with their longest exponents. Each text must fit
// its width in PanelWidthChars.
TEST(ValueReadings, TextsFitTheirPanels) {
  const Bytes widest[] = {LittleEndian(0x80000000, 4), LittleEndian(0x80800000, 4), LittleEndian(0x8010000000000000, 8),
                          Extended(true, 1, IntegerBit)};
  for (const Bytes& bytes : widest) {
    const PanelTexts texts = Read(bytes, 0);
    for (int i = 0; i < PanelCount; ++i)
      EXPECT_LE(int(texts[size_t(i)].size()), PanelWidthChars[size_t(i)]);
  }
  EXPECT_EQ(Read(LittleEndian(0x80800000, 4), 0)[3], "-1.175E-38");
  EXPECT_EQ(Read(LittleEndian(0x8010000000000000, 8), 0)[4], "-2.225E-308");
  EXPECT_EQ(Read(Extended(true, 1, IntegerBit), 0)[5], "-3.362E-4932");
}

// In big-endian order each panel reads its own bytes most significant first. For example, 3F F0 as
// a word is 0x3FF0 = 16368, and as a double word 0x3FF00000 = 1072693248, which as a single is
// 1.875.
TEST(ValueReadings, BigEndianReadsEachPanelMostSignificantFirst) {
  struct Row {
    Bytes bytes;
    PanelTexts texts;
  };
  const Row rows[] = {
      // The double 1.0 as stored big-endian; as a 10-byte float its integer bit is clear.
      {{0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0, 0}, {" 63  63", "16368 16368", "1072693248 1072693248", "1.875", "1", ""}},
      // The 10-byte 1.0 as stored big-endian.
      {{0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0},
       {" 63  63", "16383 16383", "1073709056 1073709056", "1.996", "1.969", "1"}},
      {{0xC0, 0x00, 0xA0, 0, 0, 0, 0, 0, 0, 0},
       {"192 -64", "49152-16384", "3221266432-1073700864", "-2.01", "-2.078", "-2.5"}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       {"  1   1", "  258   258", "  16909060   16909060", "2.388E-38", "8.208E-304", ""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << int(row.bytes[0]) << ' ' << int(row.bytes[1]));
    EXPECT_EQ(Read(row.bytes, 0, '.', ByteOrder::BigEndian), row.texts);
  }
  // Little-endian reads of the same bytes differ, so every row shows the order
  // reaching the panels (the 10-byte panel through the second row).
  const PanelTexts little = Read(rows[3].bytes, 0);
  for (int i = 1; i < 5; ++i)
    EXPECT_NE(little[size_t(i)], rows[3].texts[size_t(i)]) << "panel " << i;
  EXPECT_EQ(Read(rows[1].bytes, 0)[5], "");
}

TEST(ValueReadings, BigEndianFillsOnlyPanelsThatFit) {
  // Near the end each panel reverses only its own bytes: the word at offset 8
  // of 1..10 is 09 0A, never a byte from past the end.
  const Bytes bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // At offset 8 only two bytes remain: the byte reads 9, and the word 0x090A reads 2314.
  const PanelTexts texts = Read(bytes, 8, '.', ByteOrder::BigEndian);
  EXPECT_EQ(texts[0], "  9   9");
  EXPECT_EQ(texts[1], " 2314  2314");
  for (int i = 2; i < PanelCount; ++i)
    EXPECT_EQ(texts[size_t(i)], "") << "panel " << i;
  EXPECT_EQ(Read(bytes, 6, '.', ByteOrder::BigEndian)[2], " 117967114  117967114"); // 07 08 09 0A
  // An offset equal to the length leaves every panel empty.
  EXPECT_EQ(Read(bytes, 10, '.', ByteOrder::BigEndian), PanelTexts{});
  EXPECT_EQ(ReadValues(nullptr, 0, 0, '.', ByteOrder::BigEndian), PanelTexts{});
}
